// The symbol map file: reading its lines into the map, writing the map back,
// and the file shipped beside the program.
#include "symbols/SymbolMapFile.h"
#include "tests/support/TempAppFolder.h"
#include "platform/TextLines.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Follows the symbol map through its three forms: text lines applied to a map of defaults, a map
// turned back into lines, and a file saved and loaded again. Each call here starts from a fresh
// map of 602 entries, where position i shows shape i, so cases cannot affect one another and an
// untouched entry is easy to recognise.
std::vector<symboltoglyphxref> applied(const std::vector<std::string>& lines)
{
    std::vector<symboltoglyphxref> map = DefaultSymbolMap(602);
    ApplySymbolMapLines(lines, map);
    return map;
}

} // namespace

TEST(SymbolMapFile, LinesSetTheEntriesOfTheirPositions)
{
    // A third field makes the entry a font character, even when it is empty as in "7,65,". An
    // unreadable position counts as 0, and an unreadable or absent shape number falls back to the
    // position. The hash sign marks a comment only as the first character, so " #7,12" sets entry
    // 0.
    struct Case {
        std::vector<std::string> lines;
        int position;
        symboltoglyphxref expected;
    } cases[] = {
        {{"7,12"}, 7, {0, 12, ""}},
        {{"7,65,Arial"}, 7, {1, 65, "Arial"}},
        {{"7,65,Arial", "7"}, 7, {0, 7, "Arial"}},   // back to a shape; the font name stays
        {{"7,x"}, 7, {0, 7, ""}},
        {{"7,65,"}, 7, {1, 65, ""}},
        {{"7,65,Courier New,extra"}, 7, {1, 65, "Courier New"}},
        {{""}, 0, {0, 0, ""}},
        {{"3,9", ""}, 0, {0, 0, ""}},
        {{"word,5"}, 0, {0, 5, ""}},
        {{" #7,12"}, 0, {0, 12, ""}},
        {{"5,300", "# 5,1", "5,301"}, 5, {0, 301, ""}},
        {{"9,999", "10,300,Symbol"}, 9, {0, 999, ""}},
        {{"10,300,Symbol"}, 10, {1, 300, "Symbol"}},
    };
    for (const Case& c : cases) {
        const std::vector<symboltoglyphxref> map = applied(c.lines);
        EXPECT_EQ(map[size_t(c.position)], c.expected) << c.lines.front();
    }
}

TEST(SymbolMapFile, LinesOutsideTheMapAndCommentsChangeNothing)
{
    // Positions run from 0 to 601, so 602 is the first one past the end.
    EXPECT_EQ(applied({"700,3", "-1,3", "602,1", "# 4,9", "#"}), DefaultSymbolMap(602));
}

TEST(SymbolMapFile, WritesOnlyEntriesThatDifferFromTheirDefault)
{
    std::vector<symboltoglyphxref> map = DefaultSymbolMap(10);
    // A map of defaults yields only the help lines, which then serve as the prefix of the expected
    // output below.
    const std::vector<std::string> help = SymbolMapLines(map);
    ASSERT_EQ(help.size(), 11u);
    EXPECT_EQ(help[4], "# If a thread number is not referenced in the file below, then it will default to a drawn symbol ");

    map[3] = {1, 65, "Arial"};
    map[5] = {0, 5, "Arial"};   // the default shape again: no line
    map[6] = {2, 9, ""};        // another kind is written as a shape
    map[8] = {0, 1, ""};
    std::vector<std::string> expected = help;
    expected.insert(expected.end(), {"3,65,Arial", "6,9", "8,1"});
    EXPECT_EQ(SymbolMapLines(map), expected);
}

TEST(SymbolMapFile, LengthComesFromTheSettingWithinBounds)
{
    // Zero is a valid length and stays; only a negative setting falls back to 602.
    EXPECT_EQ(SymbolMapLength(602), 602);
    EXPECT_EQ(SymbolMapLength(0), 0);
    EXPECT_EQ(SymbolMapLength(-5), 602);
    EXPECT_EQ(SymbolMapLength(2000000000), LargestSymbolMapLength);
}

TEST(SymbolMapFile, LoadsDefaultsWithoutAFileAndRoundTripsThroughOne)
{
    TempAppFolder folder;
    const QString path = folder.file(SymbolMapFileName);
    // The old content shows that a failed load still replaces the map with defaults.
    std::vector<symboltoglyphxref> map = {{1, 2, "x"}};
    EXPECT_FALSE(LoadSymbolMap(path, 20, map));
    EXPECT_EQ(map, DefaultSymbolMap(20));

    folder.write(SymbolMapFileName, {"# only a comment"});
    EXPECT_TRUE(LoadSymbolMap(path, -3, map));
    EXPECT_EQ(map, DefaultSymbolMap(602));

    std::vector<symboltoglyphxref> changed = DefaultSymbolMap(30);
    // The first and last entries are changed to cover both ends of the map.
    changed[0] = {1, 200, "DejaVu Sans"};
    changed[29] = {0, 450, ""};
    SaveSymbolMap(path, changed);
    // The map still holds 602 entries from the load above and must come back with 30.
    EXPECT_TRUE(LoadSymbolMap(path, 30, map));
    EXPECT_EQ(map, changed);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so the carriage returns are really compared.
    EXPECT_TRUE(file.readAll().endsWith("0,200,DejaVu Sans\r\n29,450\r\n"));
}

TEST(SymbolMapFile, ShippedFileHoldsTheDefaults)
{
    platform::TextLines shipped;
    shipped.LoadFromFile(QString(CHART_RESOURCES) + "/" + SymbolMapFileName);
    // The help text is compared too, so changing it in the writer means updating the shipped file.
    EXPECT_EQ(shipped.Lines, SymbolMapLines(DefaultSymbolMap(602)));
}
