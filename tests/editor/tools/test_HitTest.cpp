/*
 * Builds small drawings through the Editor fixture and checks which objects HitTest finds by
 * stitch, by exact point or by rectangle. Adding an object returns its id, which the single-object
 * tests take, while FindObjectAt answers with a position in the display list, or -1. The library
 * may be null where no speciality stitch is involved. Changes made to the model or library after
 * HitTest is built still show in its answers, so it reads both at the time of the call.
 */
#include "tests/editor/tools/ToolFixture.h"
#include "editor/tools/HitTest.h"
#include <gtest/gtest.h>

namespace {

// A library with item 0: one segment from (0, 0) to (2, 2) stitches.
void AddLibraryItem(StitchLibraryStore& store, int32_t number)
{
    librarydata item;
    item.LibraryNumber = number;
    item.Stitches.push_back({0, 0, 2, 2, 1, 0});
    store.SpecialityStitchLibrary.push_back(item);
    // The index has to be rebuilt once the item is in, because a placed stitch finds its item by
    // number through it.
    store.BuildLibraryIndex();
}

} // namespace

TEST(HitTest, PointTestsFindObjectsByTheirStitches)
{
    Editor e;
    const int32_t pencil = e.AddPencil({QPoint(2, 2), QPoint(3, 2)});
    const int32_t rect = e.AddRectangle({10, 10, 12, 12});          // outline only
    const int32_t block = e.AddBlock({20, 20, 21, 21});
    e.Model.BlockList[0].Points[0].Transparent = true;               // a hole still counts
    const int32_t erase = e.AddErase({QPoint(6, 6)});
    const HitTest test(e.Model, &e.Host.Stitches);
    struct Case {
        int32_t Kind, Id, X, Y;
        bool Hit;
    };
    // The rectangle is an outline, so (12, 11) on its right edge hits and its centre (11, 11)
    // misses. The last two rows pass the pencil object's id under another kind, at a stitch the
    // pencil does cover, and expect a miss.
    const Case cases[] = {
        {DisplayType::PencilObject, pencil, 3, 2, true},  {DisplayType::PencilObject, pencil, 4, 2, false},
        {DisplayType::Rectangle, rect, 12, 11, true},     {DisplayType::Rectangle, rect, 11, 11, false},
        {DisplayType::Block, block, 20, 20, true},        {DisplayType::Block, block, 22, 20, false},
        {DisplayType::EraseObject, erase, 6, 6, true},    {DisplayType::Line, pencil, 2, 2, false},
        {DisplayType::BackStitch, pencil, 2, 2, false}};
    for (const Case& c : cases)
        EXPECT_EQ(test.CoversStitch(c.Kind, c.X, c.Y, c.Id), c.Hit) << c.Kind << " at " << c.X << "," << c.Y;
}

TEST(HitTest, BackStitchReachIsLessThanHalfAStitch)
{
    Editor e;
    const int32_t id = e.AddBackStitch(1, 1, 5, 1);
    const int32_t dot = e.AddBackStitch(8, 8, 8, 8);
    const HitTest test(e.Model, nullptr);
    // The stitch runs along y = 1, so this point is 0.49 away and just within reach.
    EXPECT_TRUE(test.BackStitchNearPoint(id, 3, 1.49f));
    EXPECT_FALSE(test.BackStitchNearPoint(id, 3, 1.5f));             // exactly half a stitch away
    EXPECT_TRUE(test.BackStitchNearPoint(id, 12, 1.2f));             // the line, not the segment
    // The point is about 1.27 from the dot, well past half a stitch, and still counts.
    EXPECT_TRUE(test.BackStitchNearPoint(dot, 8.9f, 8.9f));          // ends coincide: anywhere
    EXPECT_FALSE(test.BackStitchNearPoint(99, 1, 1));
}

TEST(HitTest, FindObjectAtPrefersStitchLinesThenTheTopmost)
{
    Editor e;
    const int32_t stitch = e.AddBackStitch(2, 2.5f, 6, 2.5f);
    e.AddRectangle({1, 1, 7, 4}, true);                             // filled, above the back stitch
    const int32_t upper = e.AddPencil({QPoint(3, 3)});
    HitTest test(e.Model, &e.Host.Stitches);
    // The point is 0.1 from the line at y = 2.5, so the back stitch wins although the filled
    // rectangle above it covers the same cell.
    EXPECT_EQ(test.FindObjectAt(3, 2, 3.5f, 2.6f), e.Model.XRef[size_t(stitch)].DisplayIndex);
    // Half a stitch or more from the line: the other kinds, topmost first.
    EXPECT_EQ(test.FindObjectAt(3, 3, 3.5f, 3.5f), e.Model.XRef[size_t(upper)].DisplayIndex);
    EXPECT_EQ(test.FindObjectAt(5, 3, 5.5f, 3.5f), 1);
    EXPECT_EQ(test.FindObjectAt(20, 20, 20.5f, 20.5f), -1);
    // Hidden objects are passed over: with these two gone, both points fall to the rectangle at
    // index 1.
    e.Entry(upper).Visible = false;
    e.Entry(stitch).Visible = false;
    EXPECT_EQ(test.FindObjectAt(3, 3, 3.5f, 3.5f), 1);
    EXPECT_EQ(test.FindObjectAt(3, 2, 3.5f, 2.6f), 1);
    Editor empty;
    EXPECT_EQ(HitTest(empty.Model, nullptr).FindObjectAt(0, 0, 0, 0), -1);
}

TEST(HitTest, PlacedSpecialityStitchNeedsItsLibraryItem)
{
    Editor e;
    AddLibraryItem(e.Host.Stitches, 3);
    const int32_t placed = e.AddSpecialityStitch(3, QPoint(10, 10));
    const int32_t missing = e.AddSpecialityStitch(7, QPoint(10, 10));
    const int32_t negative = e.AddSpecialityStitch(-1, QPoint(10, 10));
    const HitTest test(e.Model, &e.Host.Stitches);
    // Placed at (10, 10), the item's segment runs to (12, 12). This point is about 0.14 from it;
    // (11, 12) is about 0.71 away and misses.
    EXPECT_TRUE(test.SpecialityStitchNearPoint(placed, 11, 11.2f));
    EXPECT_FALSE(test.SpecialityStitchNearPoint(placed, 11, 12));
    EXPECT_FALSE(test.SpecialityStitchNearPoint(missing, 11, 11));
    EXPECT_FALSE(test.SpecialityStitchNearPoint(negative, 11, 11));
    EXPECT_TRUE(test.InRect(DisplayType::SpecialityStitch, placed, {12, 12, 14, 14}));
    EXPECT_FALSE(test.InRect(DisplayType::SpecialityStitch, missing, {12, 12, 14, 14}));
    // The index points at an item with another number.
    e.Host.Stitches.SpecialityStitchLibrary[0].LibraryNumber = 4;
    // The number changed without a rebuild of the index, so the lookup has to compare the item's
    // own number before using it.
    EXPECT_FALSE(test.SpecialityStitchNearPoint(placed, 11, 11));
}

TEST(HitTest, RectangleTestsTakeBothBoundsAndStitchEnds)
{
    Editor e;
    const int32_t line = e.AddLine(QPoint(2, 2), QPoint(9, 2));
    const int32_t stitch = e.AddBackStitch(1, 5, 9, 5);
    const HitTest test(e.Model, nullptr);
    struct Case {
        int32_t Kind, Id;
        arearect Rect;
        bool Hit;
    };
    // What counts is whether an end lies in the rectangle: the second one holds the line's
    // stitches 3 to 8 but neither (2, 2) nor (9, 2).
    const Case cases[] = {
        {DisplayType::Line, line, {9, 2, 12, 4}, true},            // bound included
        {DisplayType::Line, line, {3, 0, 8, 5}, false},            // between the end stitches
        {DisplayType::BackStitch, stitch, {9, 5, 10, 6}, true},
        {DisplayType::BackStitch, stitch, {3, 4, 6, 6}, false},    // crosses the rectangle, ends outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(test.InRect(c.Kind, c.Id, c.Rect), c.Hit) << c.Kind;
}
