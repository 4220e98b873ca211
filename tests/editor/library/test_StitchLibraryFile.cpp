/*
 * Exercises the speciality stitch store through its text file: reading single lines and whole
 * files, writing, exporting a selection, importing, deleting and adding items. The items sit in a
 * vector, and a separate index leads from an item's number to its position there. Tests that fill
 * the vector directly call BuildLibraryIndex before they look up by number, while load, import,
 * delete and add are expected to leave the index ready. Two tests switch the process-wide decimal
 * separator to a comma to show that file and size texts keep the point.
 */
#include "tests/editor/library/LibraryFileLines.h"
#include "tests/support/TempAppFolder.h"
#include "editor/library/StitchLibraryStore.h"
#include "platform/Numbers.h"
#include <gtest/gtest.h>

namespace {

librarydata Item(int32_t number, int32_t section, std::string name, std::vector<stitch> segments = {},
                 floatrect area = {0, 0, 2, 2})
{
    librarydata item;
    item.LibraryNumber = number;
    item.SectionNumber = section;
    item.Name = std::move(name);
    item.Area = area;
    item.Stitches = std::move(segments);
    return item;
}

// Puts the user's decimal separator back when a test ends.
struct SeparatorGuard {
    // Runs even when a failed ASSERT returns early from the test, so a comma can't leak into later
    // tests. It sets a point rather than a remembered value.
    ~SeparatorGuard() { platform::SetDecimalSeparator('.'); }
};

} // namespace

TEST(StitchLibraryFile, StitchLinesReadAlikeWithOrWithoutBracketsAndLastComma)
{
    for (const char* line : {"Stitch,3,0,Star,0,0,0,0,2,2,0,0,2,2,2,255", "stitch,3,0,Star,0,0,0,0,2,2,(0,0,2,2,2,255),"}) {
        SCOPED_TRACE(line);
        const librarydata item = StitchLibraryStore::ReadStitchLine(line);
        EXPECT_EQ(item, Item(3, 0, "Star", {{0, 0, 2, 2, 2, 255}}));
        EXPECT_EQ(item.ColoursOutsidePalette, 1);
    }
    // Fields 1 to 10 only: no segments. Missing or unreadable reals read as 0.
    EXPECT_TRUE(StitchLibraryStore::ReadStitchLine("Stitch,1,0,Bare,0,0,0,0,1,1").Stitches.empty());
    // One damaged line, value by value: the area's right edge x becomes 0, the empty second number
    // of the first segment becomes 0, and 1e999, too large for a real, becomes 0 as well. The
    // fifth number 9 is brought down to 6, and the colour -5 is raised to 0. The rest of the line
    // is still read.
    EXPECT_EQ(StitchLibraryStore::ReadStitchLine("Stitch,1,0,Odd,2,1,0,0,x,1,(0,,1e999,2,9,255),(1,1,2,2,1,-5),"),
              ([] {
                  librarydata i = Item(1, 0, "Odd", {{0, 0, 0, 2, 6, 255}, {1, 1, 2, 2, 1, 0}}, {0, 0, 0, 1});
                  i.HotSpot = QPoint(2, 1);
                  return i;
              }()));
}

TEST(StitchLibraryFile, ReadsTheLibraryFileAndBuildsTheIndex)
{
    StitchLibraryStore store;
    ASSERT_TRUE(store.LoadSpecialityStitchLibrary(CHART_TEST_DATA "/editor_library/hand_edited_stitches.csv"));
    EXPECT_EQ(store.StitchSectionTitles,
              (std::vector<std::string>{"Library Category 0", "Library Category 1", "Borders"}));
    ASSERT_EQ(store.SpecialityStitchLibrary.size(), 3u);
    EXPECT_EQ(store.SpecialityStitchLibrary[1].HotSpot, QPoint(1, 1));
    EXPECT_EQ(store.SpecialityStitchLibrary[1].Stitches.size(), 2u);
    // One slot for each number from 0 to the highest, 5, holding a position in the vector. Unused
    // slots hold 0, which is also a valid position, so Find has to compare the item's own number
    // too.
    EXPECT_EQ(store.LibraryIndex, (std::vector<int32_t>{0, 0, 0, 0, 1, 2}));
    EXPECT_EQ(store.Find(4), 1);
    EXPECT_EQ(store.Find(0), -1);   // its index entry holds 0, but item 0 has another number
    // 6 and -1 lie just outside the six slots on either side, and must give -1 instead of reading
    // past the table.
    EXPECT_EQ(store.Find(6), -1);
    EXPECT_EQ(store.Find(-1), -1);
    EXPECT_EQ(store.Item(5)->Name, "Loose");
}

TEST(StitchLibraryFile, OfTwoItemsWithOneNumberTheLaterIsFound)
{
    StitchLibraryStore store;
    store.SpecialityStitchLibrary = {Item(7, 0, "First"), Item(-3, 0, "Negative"), Item(7, 0, "Second")};
    store.BuildLibraryIndex();
    // The highest number, 7, needs slots 0 to 7. The item numbered -3 gets no slot but stays in
    // the library.
    EXPECT_EQ(store.LibraryIndex.size(), 8u);
    EXPECT_EQ(store.Item(7)->Name, "Second");
    store.SpecialityStitchLibrary = {Item(-1, 0, "Only negative")};
    store.BuildLibraryIndex();
    // Rebuilding must discard the eight earlier slots; a leftover entry could point past the now
    // shorter vector.
    EXPECT_TRUE(store.LibraryIndex.empty());
}

TEST(StitchLibraryFile, WritesRealsWithAPointAndReadsThemBackExactly)
{
    SeparatorGuard guard;
    platform::SetDecimalSeparator(',');
    TempAppFolder folder;
    StitchLibraryStore store;
    store.StitchSectionTitles = {"Stars", "Crosses, large"};
    // The values cover halves, a negative edge and 0.1, which a float can't hold exactly.
    store.SpecialityStitchLibrary = {Item(2, 1, "Cross", {{0, 0, 1.5f, 2, 2, 255}, {1.5f, 0, 0, 2, 1, 65280}},
                                          {0, 0, 1.5f, 2}),
                                     Item(0, 0, "", {}, {0.25f, -0.75f, 0.1f, 3})};
    store.SpecialityStitchLibrary[0].HotSpot = QPoint(1, 2);
    const QString path = folder.file("SpecialityStitches.csv");
    store.WriteSpecialityStitchLibrary(path);

    // Sixteen heading lines, two section titles and two items. A title is the last field of its
    // line, so its comma needs no quoting. 0.1f is written with fifteen significant digits, as
    // 0.100000001490116, which is enough to get the same float back.
    EXPECT_TRUE(HasLines(path, 16 + 2 + 2,
                         {{0, "# Speciality Stitch Definitions for the Ostravellinor Chart Creator Program"},
                          {3, "# "},
                          {15, "# If there is a gap in the speciality stitch numbering, it doesn't matter."},
                          {17, "SectionTitle,1,Crosses, large"},
                          {18, "Stitch,2,1,Cross,1,2,0,0,1.5,2,(0,0,1.5,2,2,255),(1.5,0,0,2,1,65280),"},
                          {19, "Stitch,0,0,,0,0,0.25,-0.75,0.100000001490116,3,"}}));

    StitchLibraryStore back;
    ASSERT_TRUE(back.LoadSpecialityStitchLibrary(path));
    EXPECT_EQ(back.StitchSectionTitles, store.StitchSectionTitles);
    EXPECT_EQ(back.SpecialityStitchLibrary, store.SpecialityStitchLibrary);   // the empty name stays empty
}

TEST(StitchLibraryFile, ExportOfSelectedStitchesHoldsOneSectionNamedAfterTheFile)
{
    TempAppFolder folder;
    StitchLibraryStore store;
    store.StitchSectionTitles = {"A", "B"};
    store.SpecialityStitchLibrary = {Item(4, 1, "Four"), Item(9, 0, "Nine"), Item(4, 0, "Later four")};
    store.BuildLibraryIndex();
    const QString set = folder.file("Set.csv");
    // Item 9 is written first and renumbered 0, 8 matches no item and uses up no number, and 4
    // becomes 1. Both land in section 0, whatever their section was in the store. Number 4 occurs
    // twice, and the export takes the first, whereas a lookup through the index gives the later
    // one.
    store.WriteSelectedStitches(set, {9, 8, 4});
    EXPECT_TRUE(HasLines(set, 10,
                         {{6, "# "},
                          {7, "SectionTitle,0,Set"},
                          {8, "Stitch,0,0,Nine,0,0,0,0,2,2,"},
                          {9, "Stitch,1,0,Four,0,0,0,0,2,2,"}}));   // the first item with the number

    // An empty selection still writes the heading and the section title, replacing the earlier
    // contents of the file.
    store.WriteSelectedStitches(set, {});
    EXPECT_TRUE(HasLines(set, 8, {{7, "SectionTitle,0,Set"}}));
}

TEST(StitchLibraryFile, ImportShiftsNumbersAndSectionsPastTheLibrarysOwn)
{
    TempAppFolder folder;
    const QString file = folder.write("in.csv", {"SectionTitle,0, flowers", "SectionTitle,1,Knots",
                                                 "Stitch,0,1,Knot,0,0,0,0,1,1,(0,0,1,1,2,0),",
                                                 "Stitch,x,-4,Stray,0,0,0,0,1,1,"});
    StitchLibraryStore store;
    store.StitchSectionTitles = {"Flowers", "flowers (2)", "Other"};
    for (int32_t n = 0; n < 10; ++n)
        store.SpecialityStitchLibrary.push_back(Item(n, n % 3, "Old"));
    store.BuildLibraryIndex();
    // A copy taken before the import, to show that the ten items already there are left as they
    // were.
    const std::vector<librarydata> old = store.SpecialityStitchLibrary;
    store.ImportStitchLibrary(file);
    // Titles are compared without regard to case or the leading space. " flowers" clashes with
    // "Flowers" and gains " (2)", then clashes with "flowers (2)" and gains a second " (2)". The
    // leading space is kept in the result.
    EXPECT_EQ(store.StitchSectionTitles,
              (std::vector<std::string>{"Flowers", "flowers (2)", "Other", " flowers (2) (2)", "Knots"}));
    ASSERT_EQ(store.SpecialityStitchLibrary.size(), 12u);
    EXPECT_TRUE(std::equal(old.begin(), old.end(), store.SpecialityStitchLibrary.begin()));
    // The store holds numbers 0 to 9 and three sections, so imported number 0 becomes 10 and
    // section 1 becomes 4.
    EXPECT_EQ(store.SpecialityStitchLibrary[10].LibraryNumber, 10);
    EXPECT_EQ(store.SpecialityStitchLibrary[10].SectionNumber, 4);
    // The unreadable number x and the section -4 both end as -1 and aren't shifted; adding the
    // offsets would turn them into numbers that look valid.
    EXPECT_EQ(store.SpecialityStitchLibrary[11].LibraryNumber, -1);
    EXPECT_EQ(store.SpecialityStitchLibrary[11].SectionNumber, -1);
    EXPECT_EQ(store.Item(10)->Name, "Knot");
}

TEST(StitchLibraryFile, DeletingItemsDropsEmptySectionsAndRebuildsTheIndex)
{
    StitchLibraryStore store;
    store.StitchSectionTitles = {"Zero", "One", "Two"};
    store.SpecialityStitchLibrary = {Item(0, 2, "a"), Item(1, 1, "b"), Item(2, 0, "c")};
    store.BuildLibraryIndex();
    // Item b was the sole user of section 1, so that title goes too. Section 2 moves down to 1,
    // and item a has to follow it. Item c moves from position 2 to 1, which the index must show.
    store.DeleteItems({1});
    EXPECT_EQ(store.StitchSectionTitles, (std::vector<std::string>{"Zero", "Two"}));
    EXPECT_EQ(store.SpecialityStitchLibrary[0].SectionNumber, 1);
    EXPECT_EQ(store.Find(2), 1);
    EXPECT_EQ(store.Find(1), -1);
}

TEST(StitchLibraryFile, AMissingFileIsNoError)
{
    TempAppFolder folder;
    StitchLibraryStore store;
    EXPECT_FALSE(store.LoadSpecialityStitchLibrary(folder.file("SpecialityStitches.csv")));
    EXPECT_TRUE(store.SpecialityStitchLibrary.empty());
    EXPECT_TRUE(store.StitchSectionTitles.empty());
}

TEST(StitchLibraryFile, ItemsMadeOfBackStitchesLieFromTheirSmallestWholeStitch)
{
    const auto back = [](float sx, float sy, float ex, float ey) { return BackStitchData{sx, sy, ex, ey, 0, 255, 2, 0}; };
    // The line's start (3,2) becomes the origin, so its end (3,5) becomes (0,3). A vertical line
    // gives an area of width 0.
    librarydata one = StitchItemFromBackStitches({back(3, 2, 3, 5)});
    EXPECT_EQ(one.Area, (floatrect{0, 0, 0, 3}));
    EXPECT_EQ(one.Stitches, (std::vector<stitch>{{0, 0, 0, 3, 2, 255}}));

    // The lines share one origin, taken per axis: x 2 from the second line and y 1 from the first.
    // So (2.5,1) becomes (0.5,0), and (2,3) becomes (0,2), which keeps their places relative to
    // each other.
    librarydata two = StitchItemFromBackStitches({back(2.5f, 1, 4, 1), back(2, 3, 2, 4)});
    EXPECT_EQ(two.Area, (floatrect{0, 0, 2, 3}));
    EXPECT_EQ(two.Stitches, (std::vector<stitch>{{0.5f, 0, 2, 0, 2, 255}, {0, 2, 0, 3, 2, 255}}));
    SeparatorGuard guard;
    platform::SetDecimalSeparator(',');
    two.Area.Right = 1.5f;
    EXPECT_EQ(StitchSizeText(two), "1.5x3");

    StitchLibraryStore store;
    store.SpecialityStitchLibrary = {Item(4, 0, "Old")};
    store.BuildLibraryIndex();
    const librarydata& added = store.AddItem(two, 1, "Corner 1.5x3");
    // The next number after the highest, 4. Item(5) below finds the new item without another
    // BuildLibraryIndex call.
    EXPECT_EQ(added.LibraryNumber, 5);
    EXPECT_EQ(added.ColoursOutsidePalette, 0);
    EXPECT_EQ(store.Item(5)->Name, "Corner 1.5x3");
}
