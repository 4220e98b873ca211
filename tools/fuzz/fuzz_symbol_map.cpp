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
    if (again != window.SymbolMap)
        fuzz::Fail("the symbol map does not read back as it was saved");
    return 0;
}
