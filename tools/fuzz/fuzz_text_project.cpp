// The text project file: its lines, then the parts applied to the chart
// model (symbol lines, back-stitch threads).
#include "tools/fuzz/FuzzInput.h"
#include "platform/TextLines.h"
#include "project/TextProjectApply.h"
#include "project/TextProjectReader.h"
#include "symbols/SymbolMapFile.h"
#include "threads/FlossRangeFile.h"
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::WriteInput(data, size, ".bs");
    try {
        platform::TextLines text;
        text.LoadFromFile(path);
        TextProjectFile file = ReadTextProjectLines(text.Lines);
        std::vector<symboltoglyphxref> map = DefaultSymbolMap(SymbolMapLength(602));
        int32_t count = 602;
        bool own = false;
        for (const SymbolLine& line : file.Symbols)
            ApplySymbolLine(line, map, count, own);
        std::vector<DMCColourData> used;
        const std::vector<DMCColourData> range = {ReadThreadLine("310,Black,0,0,0,0,")};
        for (BackStitchData& stitch : file.BackStitches)
            AssignBackStitchThread(stitch, used, range);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
