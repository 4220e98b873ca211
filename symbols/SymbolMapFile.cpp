/*
 * Turns the symbol map into text lines and back. Loading starts from a map in which every position
 * shows the shape of its own number and lays the file's lines over it; saving therefore writes
 * just the entries that differ from that. The two directions have to agree on both the default and
 * the line layout, or a saved map would not come back as it was.
 */
#include "symbols/SymbolMapFile.h"
#include "platform/InputFile.h"
#include "platform/Numbers.h"
#include "platform/TextLines.h"
#include "threads/TextHelpers.h"

namespace {

const char* const helpLines[] = {
    "# File format. Lines may be in any order.",
    "# Symbol to Glyph XReference file",
    "# May be manually edited",
    "# Do not make two thread numbers reference the same shape",
    "# If a thread number is not referenced in the file below, then it will default to a drawn symbol ",
    "# of the same shape number up to a maximum of 601. With reference numbers higher than 601, a blank symbol is drawn.",
    "# See help file for how to use this file",
    "# Each line must have one of the two formats below:-",
    "# Thread Number, Shape number to be referenced by that thread number (0-601)",
    "#   or",
    "# Thread Number, Font Character Number (0-255), Font Name",
};

bool isDefault(const symboltoglyphxref& entry, size_t position)
{
    return entry.Kind == 0 && entry.Glyph == int64_t(position);
}

} // namespace

int SymbolMapLength(int NumberofSymbols)
{
    if (NumberofSymbols < 0)
        return 602;
    return std::min(NumberofSymbols, LargestSymbolMapLength);
}

std::vector<symboltoglyphxref> DefaultSymbolMap(int length)
{
    // A negative length becomes 0 before the cast, which would otherwise turn it into a huge size.
    std::vector<symboltoglyphxref> map(size_t(std::max(length, 0)));
    for (size_t i = 0; i < map.size(); ++i)
        map[i].Glyph = int32_t(i);
    return map;
}

void ApplySymbolMapLines(const std::vector<std::string>& lines, std::vector<symboltoglyphxref>& map)
{
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '#')
            continue;
        // The added comma ends the last field too, so that what remains after two fields tells the
        // kinds apart: "12,40" leaves nothing and is a shape, "12,65,Arial" leaves "Arial," and is
        // a font character.
        std::string rest = line + ",";
        int position = 0;
        if (!platform::TryStrToInt(FirstField(rest, ","), position))
            position = 0;
        rest = RemoveFirstField(rest, ",");
        int glyph = position;
        if (!platform::TryStrToInt(FirstField(rest, ","), glyph))
            glyph = position;
        rest = RemoveFirstField(rest, ",");
        // Positions beyond the map are dropped rather than growing it, so its length stays as the
        // caller built it. When two lines name one position, the later one wins.
        if (position < 0 || position >= int(map.size()))
            continue;
        symboltoglyphxref& entry = map[size_t(position)];
        entry.Glyph = glyph;
        if (!rest.empty()) {
            entry.Kind = 1;
            entry.FontName = FirstField(rest, ",");
        } else {
            entry.Kind = 0;
        }
    }
}

std::vector<std::string> SymbolMapLines(const std::vector<symboltoglyphxref>& map)
{
    std::vector<std::string> lines(std::begin(helpLines), std::end(helpLines));
    for (size_t position = 0; position < map.size(); ++position) {
        const symboltoglyphxref& entry = map[position];
        if (isDefault(entry, position))
            continue;
        std::string line = std::to_string(position);
        line += ',';
        line += std::to_string(entry.Glyph);
        if (entry.Kind == 1) {
            line += ',';
            line += entry.FontName;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

bool LoadSymbolMap(const QString& path, int NumberofSymbols, std::vector<symboltoglyphxref>& map)
{
    // Done before anything can fail, so the caller never keeps entries of an earlier map, whether
    // the file is absent or unreadable.
    map = DefaultSymbolMap(SymbolMapLength(NumberofSymbols));
    if (!platform::PathExists(path))
        return false;
    platform::TextLines file;
    file.LoadFromFile(path, text_bounds::SymbolMap);
    ApplySymbolMapLines(file.Lines, map);
    return true;
}

void SaveSymbolMap(const QString& path, const std::vector<symboltoglyphxref>& map)
{
    platform::TextLines file;
    file.Lines = SymbolMapLines(map);
    file.SaveToFile(path, text_bounds::SymbolMap);
}
