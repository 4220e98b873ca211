/*
 * Checks how a block library passes between memory and its comma-separated text file, and how
 * adding, importing and deleting keep its numbers consistent. Where a store is involved, it is
 * filled by hand or from a file, put through an operation, and then its BlockSectionTitles and
 * BlockLibrary are inspected. An entry's SectionNumber is the position of its title, so operations
 * that append or drop titles have to move the section numbers with them; -1 marks a number that
 * was absent or out of range. Text files go into a temporary folder, apart from one hand-edited
 * sample.
 */
#include "tests/editor/library/LibraryFileLines.h"
#include "tests/support/TempAppFolder.h"
#include "editor/library/BlockLibraryStore.h"
#include "editor/library/LibraryFiles.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {

// Block.ItemNumber repeats the library number because ReadBlockLine fills both from the same
// field; without it a built entry would differ from one read back. The area's right and bottom
// edges are exclusive, so the default {0, 0, 3, 2} spans columns 0 to 2 and rows 0 to 1.
blocklibrary Entry(int32_t number, int32_t section, std::string name, std::vector<transpixel> points,
                   arearect area = {0, 0, 3, 2})
{
    blocklibrary e;
    e.LibraryNumber = number;
    e.SectionNumber = section;
    e.Name = std::move(name);
    e.Block.ItemNumber = number;
    e.Block.Area = area;
    e.Block.Points = std::move(points);
    return e;
}

// Gives the shown position and the original position the same coordinates, which is how a point
// looks before a block is turned, mirrored or shifted.
transpixel At(int32_t x, int32_t y, int32_t colour, bool transparent = false)
{
    return {x, y, x, y, colour, transparent};
}

} // namespace

TEST(BlockLibraryFile, BlockLinesReadAlikeWithOrWithoutBracketsAndLastComma)
{
    // The fields after the keyword are number, section, name, blended flag, the four area edges
    // and the point count, then x, y and colour for each point. Here the count 2 is followed by
    // (1,1) and (2,1), both in colour 255.
    const char* variants[] = {
        "block,7,0,Rose 5x4,0,0,0,5,4,2,(1,1,255),(2,1,255),",
        "Block,7,0,Rose 5x4,0,0,0,5,4,2,1,1,255,2,1,255,",
        "BLOCK,7,0,Rose 5x4,0,0,0,5,4,2,(1,1,255),(2,1,255)",
    };
    for (const char* line : variants) {
        SCOPED_TRACE(line);
        const blocklibrary e = BlockLibraryStore::ReadBlockLine(line);
        EXPECT_EQ(e.LibraryNumber, 7);
        EXPECT_EQ(e.SectionNumber, 0);
        EXPECT_EQ(e.Name, "Rose 5x4");
        EXPECT_FALSE(e.UseBlendedColours);
        EXPECT_EQ(e.Block.Area, (arearect{0, 0, 5, 4}));
        EXPECT_EQ(e.Block.Points, (std::vector<transpixel>{At(1, 1, 255), At(2, 1, 255)}));
        EXPECT_EQ(e.Block.ItemNumber, 7);
        // Neither Linked nor Axis is on the line: an entry read from text comes out unlinked and
        // with axis 2, the value that mirrors nothing.
        EXPECT_FALSE(e.Block.Linked);
        EXPECT_EQ(e.Block.Axis, 2);
    }
}

TEST(BlockLibraryFile, ReadsTheLibraryFileSectionsFirstThenBlocksInFileOrder)
{
    BlockLibraryStore store;
    ASSERT_TRUE(store.LoadBlockLibrary(CHART_TEST_DATA "/editor_library/hand_edited_blocks.csv"));
    EXPECT_EQ(store.BlockSectionTitles, (std::vector<std::string>{"Flowers", "Hearts, big"}));
    ASSERT_EQ(store.BlockLibrary.size(), 2u);   // the indented line is no block line
    EXPECT_EQ(store.BlockLibrary[0].LibraryNumber, 7);
    EXPECT_EQ(store.BlockLibrary[0].SectionNumber, 1);
    EXPECT_EQ(store.BlockLibrary[1].Name, "Leaf");
    EXPECT_TRUE(store.BlockLibrary[1].UseBlendedColours);
    EXPECT_EQ(store.BlockLibrary[1].Block.Points, (std::vector<transpixel>{At(0, 0, 32768)}));
    // Find turns a library number into a position in BlockLibrary: number 3 belongs to the second
    // entry, so the answer is 1. A number that is not there gives -1.
    EXPECT_EQ(store.Find(3), 1);
    EXPECT_EQ(store.Find(4), -1);
}

TEST(BlockLibraryFile, SectionLinesGiveTitlesAndDefaultNames)
{
    // The number on a section line is the title's position, and positions skipped before it get
    // default names: "SectionTitle,3,Flowers" alone makes four titles. When a number comes twice
    // the later line wins, -1 and 99999 are ignored, and an unreadable number counts as 0. The
    // title is the rest of the line, so it may hold commas.
    struct Case {
        std::vector<std::string> Lines;
        std::vector<std::string> Titles;
    } cases[] = {
        {{"SectionTitle,3,Flowers"},
         {"Library Category 0", "Library Category 1", "Library Category 2", "Flowers"}},
        {{"SectionTitle,1,Hearts, big"}, {"Library Category 0", "Hearts, big"}},
        {{"sectiontitle,0,Old", "SECTIONTITLE,0,New", "SectionTitle,-1,Never"}, {"New"}},
        {{"SectionTitle,99999,Too far", "SectionTitle,x,Unreadable number"}, {"Unreadable number"}},
    };
    TempAppFolder folder;
    for (const Case& c : cases) {
        QStringList text;
        for (const std::string& line : c.Lines)
            text << QString::fromStdString(line);
        // The same file name is written again for each case, and a new store keeps the titles of
        // the case before from mixing in.
        BlockLibraryStore store;
        store.LoadBlockLibrary(folder.write("BlockLibrary.csv", text));
        EXPECT_EQ(store.BlockSectionTitles, c.Titles) << c.Lines.front();
    }
}

TEST(BlockLibraryFile, WritesWhatItReadsBackAndLeavesHolesOut)
{
    TempAppFolder folder;
    BlockLibraryStore store;
    store.BlockSectionTitles = {"Flowers", "Hearts, big"};
    // Three entries that are easy to lose: one with a transparent point in the middle, one with no
    // name, points or area, and one whose section 5 has no title. They are also out of number
    // order, and the file must keep the order of the store.
    store.BlockLibrary = {Entry(4, 1, "Heart 3x2", {At(0, 0, 255), At(1, 0, 0, true), At(2, 1, 65280)}),
                          Entry(0, 0, "", {}, {0, 0, 0, 0}),
                          Entry(9, 5, "Nowhere", {At(0, 1, 16711680)})};
    store.BlockLibrary[2].UseBlendedColours = true;
    const QString path = folder.file("BlockLibrary.csv");
    store.WriteBlockLibrary(path);

    EXPECT_TRUE(HasLines(path, 16 + 2 + 3,
                         {{0, "# Block Library (Clip-Art) Definitions for the Ostravellinor Chart Creator Program"},
                          {15, "# If there is a gap in the block numbering, it doesn't matter."},
                          {16, "SectionTitle,0,Flowers"},
                          {17, "SectionTitle,1,Hearts, big"},
                          {18, "Block,4,1,Heart 3x2,0,0,0,3,2,2,(0,0,255),(2,1,65280),"},
                          {19, "Block,0,0,,0,0,0,0,0,0,"},
                          {20, "Block,9,5,Nowhere,1,0,0,3,2,1,(0,1,16711680),"}}));

    BlockLibraryStore back;
    ASSERT_TRUE(back.LoadBlockLibrary(path));
    EXPECT_EQ(back.BlockSectionTitles, store.BlockSectionTitles);
    ASSERT_EQ(back.BlockLibrary.size(), 3u);
    // The transparent point did not reach the file, so it is taken out of the source entry before
    // the two are compared whole.
    store.BlockLibrary[0].Block.Points.erase(store.BlockLibrary[0].Block.Points.begin() + 1);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(back.BlockLibrary[i], store.BlockLibrary[i]) << i;   // the empty name stays empty
}

TEST(BlockLibraryFile, NamesLoseCommasAndBracketsWhenEntered)
{
    // The comma separates the fields of a block line and brackets are dropped on reading, so a
    // name keeping either would not come back as it was entered.
    EXPECT_EQ(CleanLibraryName("Rose (red), large"), "Rose red large");
    // A name that holds brackets anyway reads back without them.
    EXPECT_EQ(BlockLibraryStore::ReadBlockLine("Block,1,0,Rose (red),0,0,0,1,1,0,").Name, "Rose red");
}

TEST(BlockLibraryFile, DamagedLinesCannotAskForUnboundedRoom)
{
    // Field by field: the flag "x" reads as false, the width 999999999 becomes 0 while the height
    // 5 stays, and the colour -7 becomes 0. The count of 2000000000 is not believed; the two
    // points really on the line decide the size of the list.
    const blocklibrary e = BlockLibraryStore::ReadBlockLine(
        "Block,2147483647,99999999,Big,x,0,0,999999999,5,2000000000,(1,2,255),(3,4,-7)");
    EXPECT_EQ(e.LibraryNumber, 2147483647);   // bounded when it enters a library (below)
    EXPECT_FALSE(e.UseBlendedColours);
    EXPECT_EQ(e.Block.Area, (arearect{0, 0, 0, 5}));
    EXPECT_EQ(e.Block.Points, (std::vector<transpixel>{At(1, 2, 255), At(3, 4, 0)}));

    TempAppFolder folder;
    BlockLibraryStore store;
    // Loading keeps the entry but turns both numbers into -1. One more than 2147483647 does not
    // fit in int32_t, so no following number could be formed from it.
    store.LoadBlockLibrary(folder.write("BlockLibrary.csv", {"Block,2147483647,99999999,Big,0,0,0,1,1,0,"}));
    ASSERT_EQ(store.BlockLibrary.size(), 1u);
    EXPECT_EQ(store.BlockLibrary[0].LibraryNumber, -1);
    EXPECT_EQ(store.BlockLibrary[0].SectionNumber, -1);
}

TEST(BlockLibraryFile, MissingOrUnreadableFilesLeaveTheLibraryAsItWas)
{
    TempAppFolder folder;
    BlockLibraryStore store;
    // A file that does not exist is an ordinary first start and gives false; one that exists but
    // cannot be opened throws, as the folder below shows.
    EXPECT_FALSE(store.LoadBlockLibrary(folder.file("BlockLibrary.csv")));
    EXPECT_TRUE(store.BlockLibrary.empty());

    store.BlockSectionTitles = {"Kept"};
    store.BlockLibrary = {Entry(0, 0, "Kept", {At(0, 0, 0)})};
    // A folder bearing the file's name exists but can be neither read nor written as a file, which
    // forces the failure without touching access rights.
    QDir(folder.path()).mkdir("folder.csv");
    EXPECT_THROW(store.LoadBlockLibrary(folder.file("folder.csv")), platform::FileError);
    EXPECT_THROW(store.ImportBlockLibrary(folder.file("folder.csv")), platform::FileError);
    EXPECT_THROW(store.WriteBlockLibrary(folder.file("folder.csv")), platform::FileError);
    EXPECT_EQ(store.BlockSectionTitles, (std::vector<std::string>{"Kept"}));
    EXPECT_EQ(store.BlockLibrary.size(), 1u);
}

TEST(BlockLibraryFile, ExportOfChosenBlocksImportsAsOneNewSection)
{
    TempAppFolder folder;
    BlockLibraryStore source;
    source.BlockSectionTitles = {"A"};
    source.BlockLibrary = {Entry(3, 0, "Three", {At(0, 0, 1)}), Entry(12, 0, "Twelve", {At(1, 1, 2)})};
    const QString hearts = folder.file("Hearts.csv");
    // The export follows the order of the chosen numbers, not of the library, and skips 5, which
    // the source does not hold. Numbers start again at 0, so 12 becomes 0 and 3 becomes 1, and the
    // one section is titled after the file instead of "A".
    source.WriteChosenBlocks(hearts, {12, 5, 3});
    EXPECT_TRUE(HasLines(hearts, 10,
                         {{0, "# Block Definitions (Clip-Art) for the Ostravellinor Chart Creator Program"},
                          {1, "# This file may be edited by hand if you are CAREFUL"},
                          {6, "# "},
                          {7, "SectionTitle,0,Hearts"},
                          {8, "Block,0,0,Twelve,0,0,0,3,2,1,(1,1,2),"},
                          {9, "Block,1,0,Three,0,0,0,3,2,1,(0,0,1),"}}));

    BlockLibraryStore target;
    target.BlockSectionTitles = {"S0", "S1", "S2", "S3"};
    target.BlockLibrary = {Entry(20, 0, "Old", {})};
    // Imported numbers are shifted past the ones in use. The highest is 20, so 0 and 1 become 21
    // and 22; four titles exist, so the file's section 0 becomes section 4.
    target.ImportBlockLibrary(hearts);
    EXPECT_EQ(target.BlockSectionTitles.back(), "Hearts");
    ASSERT_EQ(target.BlockLibrary.size(), 3u);
    EXPECT_EQ(target.BlockLibrary[0], Entry(20, 0, "Old", {}));
    EXPECT_EQ(target.BlockLibrary[1].LibraryNumber, 21);
    EXPECT_EQ(target.BlockLibrary[1].Name, "Twelve");
    EXPECT_EQ(target.BlockLibrary[2].LibraryNumber, 22);
    EXPECT_EQ(target.BlockLibrary[2].SectionNumber, 4);
}

TEST(BlockLibraryFile, ImportRenamesClashingTitlesAndNeverTouchesOldOnes)
{
    TempAppFolder folder;
    const QString file = folder.write("in.csv", {"SectionTitle,0, roses ", "SectionTitle,1,Lilies",
                                                 "SectionTitle,-1,Negative", "Block,0,1,Lily,0,0,0,1,1,0,",
                                                 "Block,,,Unnumbered,0,0,0,1,1,0,"});
    BlockLibraryStore store;
    store.BlockSectionTitles = {"Roses", "Roses  (2)", "Tulips"};
    store.BlockLibrary = {Entry(5, 2, "Tulip", {})};
    store.ImportBlockLibrary(file);
    // Titles clash regardless of case and outer spaces. " roses " meets "Roses" and gets " (2)"
    // appended; the result " roses  (2)" meets "Roses  (2)" and gets it once more. "Lilies" is
    // free and stays as it is, and the title numbered -1 is not taken.
    EXPECT_EQ(store.BlockSectionTitles,
              (std::vector<std::string>{"Roses", "Roses  (2)", "Tulips", " roses  (2) (2)", "Lilies"}));
    ASSERT_EQ(store.BlockLibrary.size(), 3u);
    EXPECT_EQ(store.BlockLibrary[0], Entry(5, 2, "Tulip", {}));
    // Number 0 becomes 5 + 1 = 6, and section 1 becomes 3 + 1 = 4, the place of "Lilies" after the
    // three old titles.
    EXPECT_EQ(store.BlockLibrary[1].LibraryNumber, 6);
    EXPECT_EQ(store.BlockLibrary[1].SectionNumber, 4);
    // Missing numbers stay missing: no old number or old section is taken.
    EXPECT_EQ(store.BlockLibrary[2].LibraryNumber, -1);
    EXPECT_EQ(store.BlockLibrary[2].SectionNumber, -1);
    EXPECT_EQ(store.BlockLibrary[2].Name, "Unnumbered");
}

TEST(BlockLibraryFile, DeletingEntriesDropsEverySectionLeftEmpty)
{
    BlockLibraryStore store;
    store.BlockSectionTitles = {"Zero", "One", "Two", "Three (empty)"};
    store.BlockLibrary = {Entry(0, 2, "a", {}), Entry(1, 1, "b", {}), Entry(2, 0, "c", {}), Entry(3, 1, "d", {}),
                          Entry(4, 2, "e", {})};
    // Removing "b" and "d" empties section 1, and section 3 was empty before; both titles go.
    // Section 2 moves down to 1, so "a" and "e" must be renumbered, while "c" stays in section 0.
    store.DeleteEntries({1, 3});
    EXPECT_EQ(store.BlockSectionTitles, (std::vector<std::string>{"Zero", "Two"}));
    ASSERT_EQ(store.BlockLibrary.size(), 3u);
    EXPECT_EQ(store.BlockLibrary[0].SectionNumber, 1);
    EXPECT_EQ(store.BlockLibrary[1].SectionNumber, 0);
    EXPECT_EQ(store.BlockLibrary[2].SectionNumber, 1);
    // The next number is one above the highest left, here 4 + 1; the gaps at 1 and 3 are not
    // filled again.
    EXPECT_EQ(store.NextLibraryNumber(), 5);
    // The arguments are library numbers, not positions: the three entries left sit at positions 0
    // to 2 but are numbered 0, 2 and 4.
    store.DeleteEntries({0, 2, 4});
    EXPECT_TRUE(store.BlockSectionTitles.empty());
    EXPECT_EQ(store.NextLibraryNumber(), 0);
}

TEST(BlockLibraryFile, AddingABlockStoresItAsItLooksNow)
{
    // A block turned by 900 about its corner: the library keeps the turned pattern.
    blockitem source;
    // Deliberately not 7, the number the new entry must get: that one comes from the library's
    // highest number, 6, and not from the chart's block.
    source.ItemNumber = 8;
    source.Area = {10, 10, 13, 11};
    // Each point holds its shown position, then its original one. The shown ones are stored
    // relative to the box's corner (10, 8): (10, 10) becomes (0, 2) and (10, 8) becomes (0, 0),
    // while the transparent point between them is left out.
    source.Points = {{10, 10, 10, 10, 255, false}, {10, 9, 11, 10, 255, true}, {10, 8, 12, 10, 65280, false}};
    const arearect box{10, 8, 11, 11};   // the display box of the turned stitches
    BlockLibraryStore store;
    store.BlockLibrary = {Entry(6, 0, "Old", {})};
    const auto standard = [](int32_t colour) { return colour == 255; };
    const blocklibrary& added = store.AddEntry(1, "Rose 1x3", source, box, standard);
    EXPECT_EQ(added.LibraryNumber, 7);
    EXPECT_EQ(added.SectionNumber, 1);
    EXPECT_EQ(added.Name, "Rose 1x3");
    EXPECT_EQ(added.Block.Area, (arearect{0, 0, 1, 3}));
    EXPECT_EQ(added.Block.Points, (std::vector<transpixel>{At(0, 2, 255), At(0, 0, 65280)}));
    EXPECT_TRUE(added.UseBlendedColours);   // 65280 is no standard thread's colour
    EXPECT_EQ(added.Block.Axis, 2);
    EXPECT_FALSE(added.Block.Linked);

    BlockLibraryStore empty;
    // An empty library starts numbering at 0. With every colour accepted as standard, the same
    // block is no longer marked as blended.
    EXPECT_EQ(empty.AddEntry(-1, "First", source, box, [](int32_t) { return true; }).LibraryNumber, 0);
    EXPECT_FALSE(empty.BlockLibrary[0].UseBlendedColours);
}

TEST(BlockLibraryFile, TitlesFromTheAddDialogReplaceTheLibrarysWhenOneWasAdded)
{
    std::vector<std::string> titles = {"A", "B"};
    // The number of titles decides: with two on both sides the dialog's list is ignored, even
    // though one title differs.
    EXPECT_FALSE(AdoptDialogSectionTitles(titles, {"A", "Changed"}));
    EXPECT_EQ(titles, (std::vector<std::string>{"A", "B"}));
    // A longer list replaces the titles, and a comma in the new one is dropped, unlike in titles
    // read from a file.
    EXPECT_TRUE(AdoptDialogSectionTitles(titles, {"A", "B", "Roses, red"}));
    EXPECT_EQ(titles, (std::vector<std::string>{"A", "B", "Roses red"}));
}
