/*
 * Carries symbol lines and back stitch threads from a text project into the chart's symbol map and
 * key. ApplySymbolLine changes the map, its length and the own-symbols flag in place, so lines
 * must be applied in file order: a count line can cut off entries that earlier lines set.
 * AssignBackStitchThread takes one stitch at a time and lengthens the key when its colour is new.
 */
#include "project/TextProjectApply.h"
#include "symbols/SymbolMapFile.h"

namespace {

void Lengthen(std::vector<symboltoglyphxref>& map, size_t length)
{
    for (size_t i = map.size(); i < length; ++i)
        map.push_back(symboltoglyphxref{0, int32_t(i), {}});
}

} // namespace

void ApplySymbolLine(const SymbolLine& line, std::vector<symboltoglyphxref>& map, int32_t& NumberofSymbols,
                     bool& ChartSymbols)
{
    if (line.SetsCount) {
        const int32_t count = line.Count.value_or(NumberofSymbols);
        if (count < 0 || count > LargestSymbolMapLength)
            return;
        // Only a chart with symbols of its own has the line, even one of none.
        ChartSymbols = true;
        NumberofSymbols = count;
        if (size_t(count) > map.size())
            Lengthen(map, size_t(count));
        else
            map.resize(size_t(count));
        return;
    }
    const int32_t last = int32_t(map.size()) - 1;
    // On an empty map last is -1, so a line without a position is passed over below.
    const int32_t position = line.Position.value_or(last);
    const int32_t code = line.Code.value_or(position);
    if (position < 0)
        return;
    // A character code is no map position: only a shape number lengthens the map.
    const int32_t highest = line.FontName ? position : std::max(position, code);
    // With 10 entries, shape 14 at position 3 lengthens the map to 15; font character 14 at
    // position 3 leaves it at 10.
    if (highest >= LargestSymbolMapLength)
        return;
    ChartSymbols = true;
    if (highest > last) {
        Lengthen(map, size_t(highest) + 1);
        NumberofSymbols = highest + 1;
    }
    // Taken only after lengthening, which may move the entries in memory.
    symboltoglyphxref& entry = map[size_t(position)];
    entry.Glyph = code;
    entry.Kind = line.FontName ? 1 : 0;
    entry.FontName = line.FontName.value_or(std::string());
}

void AssignBackStitchThread(BackStitchData& stitch, std::vector<DMCColourData>& usedThreads,
                            const std::vector<DMCColourData>& rangeThreads)
{
    // Entries are only ever appended here, so indexes given to earlier stitches stay good, and the
    // next stitch of the same new colour finds the entry added for the first.
    for (size_t i = 0; i < usedThreads.size(); ++i)
        if (usedThreads[i].Colour == stitch.Colour) {
            stitch.ThreadIndex = int32_t(i);
            return;
        }
    DMCColourData entry;
    entry.Number = "None";
    entry.Name = "Not Available";
    entry.AnchorNumber = "Not Available";
    entry.Colour = stitch.Colour;
    for (const DMCColourData& t : rangeThreads)
        if (t.Colour == stitch.Colour) {
            entry.Number = t.Number;
            entry.Name = t.Name;
            entry.AnchorNumber = t.AnchorNumber;
            entry.Dark = t.Dark;
            entry.AnchorGroup = t.AnchorGroup;
            entry.AnchorCount = t.AnchorCount;
            break;
        }
    usedThreads.push_back(entry);
    stitch.ThreadIndex = int32_t(usedThreads.size()) - 1;
}
