/*
 * Loads the two shipped library files, checks their contents, writes each one back to a temporary
 * folder and compares the bytes. Colours taken from the cotton floss list come first, because each
 * block pixel and stitch segment is looked up in them. A byte difference means that reading and
 * writing no longer agree on the format.
 */
#include "tests/support/TempAppFolder.h"
#include "editor/library/BlockLibraryStore.h"
#include "editor/library/StitchLibraryStore.h"
#include "platform/TextLines.h"
#include <QFile>
#include <gtest/gtest.h>
#include <set>

namespace {

QByteArray Bytes(const QString& path)
{
    // Opened without text mode, so line endings count in the comparison. A file that can't be
    // opened reads as empty.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The colours of the shipped cotton floss range (sixth field of each thread line).
std::set<int32_t> RangeColours()
{
    platform::TextLines range;
    range.LoadFromFile(CHART_RESOURCES "/DMCCottonFloss.csv");
    std::set<int32_t> colours;
    for (const std::string& line : range.Lines) {
        if (line.empty() || line[0] == '#')
            continue;
        size_t pos = 0;
        // Stopping at npos matters: npos + 1 wraps to 0, and the next search would start again at
        // the front of the line.
        for (int field = 0; field < 5 && pos != std::string::npos; ++field)
            pos = line.find(',', pos + 1);
        if (pos != std::string::npos)
            colours.insert(std::stoi(line.substr(pos + 1)));
    }
    return colours;
}

} // namespace

TEST(ShippedLibraries, ReadBackIntoTheSameFilesWithRangeColoursOnly)
{
    const std::set<int32_t> colours = RangeColours();
    // Ends the test here if the colour list didn't load, rather than failing once for each pixel.
    ASSERT_GT(colours.size(), 400u);
    TempAppFolder folder;

    BlockLibraryStore blocks;
    ASSERT_TRUE(blocks.LoadBlockLibrary(CHART_RESOURCES "/BlockLibrary.csv"));
    EXPECT_EQ(blocks.BlockSectionTitles.size(), 3u);
    EXPECT_GE(blocks.BlockLibrary.size(), 5u);
    for (const blocklibrary& e : blocks.BlockLibrary) {
        EXPECT_GE(e.SectionNumber, 0);
        EXPECT_FALSE(e.Block.Points.empty()) << e.Name;
        for (const transpixel& p : e.Block.Points) {
            EXPECT_TRUE(colours.count(p.Colour)) << e.Name;
            // Pixels fill cells, so the far edge is excluded: with Right at 2, X may be 0 or 1.
            EXPECT_TRUE(p.X >= 0 && p.X < e.Block.Area.Right && p.Y >= 0 && p.Y < e.Block.Area.Bottom) << e.Name;
        }
    }
    blocks.WriteBlockLibrary(folder.file("BlockLibrary.csv"));
    EXPECT_EQ(Bytes(folder.file("BlockLibrary.csv")), Bytes(CHART_RESOURCES "/BlockLibrary.csv"));

    StitchLibraryStore stitches;
    ASSERT_TRUE(stitches.LoadSpecialityStitchLibrary(CHART_RESOURCES "/SpecialityStitches.csv"));
    EXPECT_EQ(stitches.StitchSectionTitles.size(), 3u);
    EXPECT_GE(stitches.SpecialityStitchLibrary.size(), 5u);
    for (const librarydata& item : stitches.SpecialityStitchLibrary) {
        // Compares addresses, so a number shared by two items fails here for the one the index
        // doesn't point to.
        EXPECT_EQ(stitches.Item(item.LibraryNumber), &item);
        for (const stitch& s : item.Stitches) {
            EXPECT_TRUE(colours.count(s.StitchColour)) << item.Name;
            // Segments run between grid lines, so an end may lie on the far edge itself: with
            // Right at 2, EndX may be 2.
            EXPECT_TRUE(s.StartX >= 0 && s.EndX <= item.Area.Right && s.StartY >= 0 && s.EndY <= item.Area.Bottom)
                << item.Name;
        }
    }
    stitches.WriteSpecialityStitchLibrary(folder.file("SpecialityStitches.csv"));
    EXPECT_EQ(Bytes(folder.file("SpecialityStitches.csv")), Bytes(CHART_RESOURCES "/SpecialityStitches.csv"));
}
