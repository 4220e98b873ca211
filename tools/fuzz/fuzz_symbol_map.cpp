// The symbol map file as the window loads it, for the built-in number of
// symbols and for a negative setting, drawn in the symbol strip of a chart;
// the map as the symbol dialogs save it must read back as it was.
#include "tools/fuzz/FuzzWindow.h"
#include "symbols/SymbolMapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TPlanForm& window = fuzz::Window();
    fuzz::WriteFile(platform::AppFile(SymbolMapFileName), reinterpret_cast<const char*>(data), size);
    for (const int32_t symbols : {-1, 602}) {
        window.NumberofSymbols = symbols;
        window.LoadSymbolToGlyphXRef();
        window.AfterKeyChanged();
    }
    std::vector<symboltoglyphxref> again = DefaultSymbolMap(int(window.SymbolMap.size()));
    ApplySymbolMapLines(SymbolMapLines(window.SymbolMap), again);
    // A shape keeps the font name of a character it replaced, which the file
    // does not hold: a font name counts for characters only.
    const auto same = [](const symboltoglyphxref& a, const symboltoglyphxref& b) {
        return a.Kind == b.Kind && a.Glyph == b.Glyph && (a.Kind != 1 || a.FontName == b.FontName);
    };
    for (size_t i = 0; i < again.size(); ++i)
        if (!same(again[i], window.SymbolMap[i])) {
            const symboltoglyphxref &saved = window.SymbolMap[i], &read = again[i];
            std::fprintf(stderr, "entry %zu: saved %d,%d,\"%s\", read %d,%d,\"%s\"\n", i, saved.Kind, saved.Glyph,
                         saved.FontName.c_str(), read.Kind, read.Glyph, read.FontName.c_str());
            fuzz::Fail("the symbol map does not read back as it was saved");
        }
    return 0;
}
