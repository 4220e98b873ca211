// Press and move of the back-stitch, speciality-stitch, pan, auto-outline,
// pick-colour, replace-colour and block tools.
#include "tests/editor/tools/PressSteps.h"
#include "tests/support/ScriptedResponder.h"
#include "editor/library/SelectSpecialityStitch.h"
#include "editor/tools/ColourAreaTrace.h"
#include "editor/tools/ToolConstraints.h"
#include <gtest/gtest.h>

namespace {

// Takes view pixels, not stitches, so a test can press between grid points: at a zoom of 100,
// pixel 337 is 3.37 stitches.
void AtView(Editor& e, int x, int y, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
{
    e.Tools.PictureMouseDown(button, mods, x, y);
}

// The matching release. The back-stitch tests depend on it, because a dragged stitch is added on
// the release and not on the press.
void UpAtView(Editor& e, int x, int y, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
{
    e.Tools.PictureMouseUp(button, mods, x, y);
}

// Just the two ends of a back stitch, in stitches. The exact float comparison works because the
// expected ends are multiples of a quarter, which binary floats hold without rounding.
struct Segment {
    float Sx, Sy, Ex, Ey;
    bool operator==(const Segment&) const = default;
};

// Keeps the order of the list, so comparing the result also checks the order in which the stitches
// were added.
std::vector<Segment> Segments(const std::vector<BackStitchData>& stitches)
{
    std::vector<Segment> out;
    for (const BackStitchData& s : stitches)
        out.push_back({s.StartX, s.StartY, s.EndX, s.EndY});
    return out;
}

} // namespace

// Runs each interval twice: through SnapToGrid directly, then through a real press and release, so
// the tool is shown to use the host's interval.
TEST(PressBackStitch, SnappingOfTheEnds)
{
    struct Case {
        int32_t Interval;
        double X, Y;
    };
    // The point is 3.37, 2.12. Interval 0 rounds to quarters (13.48 to 13, giving 3.25), 1 to
    // halves (6.74 to 7, giving 3.5) and 2 to whole stitches (3). The value 7 behaves like 0, so
    // an interval outside the known ones falls back to quarters.
    const Case cases[] = {{0, 3.25, 2.0}, {1, 3.5, 2.0}, {2, 3.0, 2.0}, {7, 3.25, 2.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(SnapToGrid(QPointF(3.37, 2.12), c.Interval), QPointF(c.X, c.Y)) << c.Interval;
        Editor e;
        e.Host.ZoomValue = 100;
        e.Host.Snap = c.Interval;
        e.Model.CurrentLineWidth = 4;
        e.Tools.ToolMode = ToolMode::BackStitch;
        // Pixel 100 is stitch 1, which lies on each of the tested grids, so the start stays put
        // and the end alone shows the interval.
        AtView(e, 100, 100);
        UpAtView(e, 337, 212);
        ASSERT_EQ(e.Model.BackStitches.size(), 1u) << c.Interval;
        EXPECT_EQ(Segments(e.Model.BackStitches), (std::vector<Segment>{{1, 1, float(c.X), float(c.Y)}}));
        EXPECT_EQ(e.Model.BackStitches[0].NumberOfThreads, 4);
        AtView(e, 100, 100);                      // press and release on one snap point
        // 1.02 and 0.99 both round to 1 at each interval, so start and end meet and no stitch of
        // zero length is added.
        UpAtView(e, 102, 99);
        EXPECT_EQ(e.Model.BackStitches.size(), 1u);
    }
    EXPECT_DOUBLE_EQ(RoundToQuarter(3.4), 3.5);
    EXPECT_DOUBLE_EQ(RoundToQuarter(3.37), 3.25);
    // 3.125 is halfway between two quarters (12.5 of them) and goes up to 3.25.
    EXPECT_DOUBLE_EQ(RoundToQuarter(3.125), 3.25);
}

// In continuous mode each plain release adds a stitch from the last end to the new point, and that
// point becomes the next start.
TEST(PressBackStitch, ContinuousClicksChainStitchesAndCtrlMovesTheStart)
{
    Editor e;
    e.Host.ZoomValue = 100;
    e.Tools.ContinuousBackStitches = true;
    e.Tools.ToolMode = ToolMode::BackStitch;
    MoveTo(e, {3, 2}, Qt::NoButton);              // the hover cross-hair
    // The cross reaches 10 pixels to each side of the snapped point 300,200.
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"line 290,200 310,200", "line 300,190 300,210"}));
    AtView(e, 100, 100);
    UpAtView(e, 300, 100);
    AtView(e, 300, 300);                          // ignored: the chain goes on from B
    UpAtView(e, 300, 300);
    // With Ctrl the release adds nothing and just moves the start to 5,5, so the next release at
    // 5,7 gives a stitch that is not joined to 3,3.
    UpAtView(e, 500, 500, Qt::LeftButton, Qt::ControlModifier);
    UpAtView(e, 500, 700);
    EXPECT_EQ(Segments(e.Model.BackStitches), (std::vector<Segment>{{1, 1, 3, 1}, {3, 1, 3, 3}, {5, 5, 5, 7}}));
    // The releases do not end the drag, because the chain is still waiting for its next point.
    // Escape is what clears the rubber line and the mode.
    EXPECT_TRUE(e.Tools.Dragging);
    e.Tools.FormKeyDown(Qt::Key_Escape);
    EXPECT_TRUE(e.Host.Feedback.empty());
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
}

// The host's interval of 2 would put the end on whole stitches. The press goes to quarters
// instead: 3.4 becomes 3.5 and 1.6 becomes 1.5.
TEST(PressBackStitch, MovingAnEndPutsItOnQuarterStitches)
{
    Editor e;
    e.Host.ZoomValue = 100;
    e.Host.Snap = 2;
    const int32_t id = e.AddBackStitch(1, 1, 3, 1, true);
    e.Tools.MoveBackStitchEndPointClick(ToolMode::MoveBackStitchEnd);
    // The pointer is 240 pixels across and 60 down from the fixed start, so Shift keeps the line
    // level. The drawn end sits on the whole stitch at 300, unlike the quarter that the press
    // gives.
    e.Tools.PictureMouseMove(Qt::NoButton, Qt::ShiftModifier, 340, 160);   // drawn straight
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"line 100,100 300,100"}));
    AtView(e, 340, 160);
    EXPECT_EQ(Segments(e.Model.BackStitches), (std::vector<Segment>{{1, 1, 3.5f, 1.5f}}));
    EXPECT_EQ(e.Model.UndoLog[0], "Title,Edit Back Stitch");
    // rfind with position 0 is a prefix test: the kind, the action and the number are checked,
    // while the saved contents after them are left open.
    EXPECT_EQ(e.Model.UndoLog[1].rfind("BackStitch,ChangeContents," + std::to_string(id) + ",", 0), 0u);
    EXPECT_EQ(e.Model.UndoLog[2], "Select," + std::to_string(id) + ",");
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
    e.Undo();
    EXPECT_EQ(Segments(e.Model.BackStitches), (std::vector<Segment>{{1, 1, 3, 1}}));

    // No new selection is needed here, since the undo above ran the logged Select line and
    // selected the stitch again.
    e.Tools.MoveBackStitchEndPointClick(ToolMode::MoveBackStitchEnd);
    AtView(e, 340, 160, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Segments(e.Model.BackStitches), (std::vector<Segment>{{1, 1, 3.5f, 1}}));
    // The move just made has deselected the stitch, so the command finds nothing to work on and
    // starts no mode.
    e.Tools.MoveBackStitchEndPointClick(ToolMode::MoveBackStitchStart);            // nothing selected any more
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
}

namespace {

// Adds a library item with the number 0 and a fractional size, so the tests can tell the drawn
// outline from the area in whole stitches. The index is built after the push, so that it covers
// the new item.
void AddFan(Editor& e, int32_t outsidePalette)
{
    librarydata fan;
    fan.LibraryNumber = 0;
    fan.Name = "Fan";
    fan.Area = {0, 0, 2.05f, 3.2f};
    fan.ColoursOutsidePalette = outsidePalette;
    fan.Stitches.push_back({0, 0, 2, 3, 1, 0});
    e.Host.Stitches.SpecialityStitchLibrary.push_back(fan);
    e.Host.Stitches.BuildLibraryIndex();
}

} // namespace

TEST(PressSpecialityStitch, PlacesTheItemAtThePressedStitch)
{
    Editor e;
    AddFan(e, 0);
    e.Tools.ToolMode = ToolMode::SpecialityStitch;
    // The pointer is two pixels inside the cell, yet the outline starts at the cell's corner
    // 50,20. At five pixels a stitch the height of 3.2 gives 16 pixels, hence 36.
    MoveTo(e, {10, 4}, Qt::NoButton, Qt::NoModifier, 2);
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"rect 50,20 60,36"}));
    Down(e, {10, 4}, Qt::RightButton);
    ASSERT_EQ(e.Model.LibraryReferences.size(), 1u);
    const libraryreference& placed = e.Model.LibraryReferences[0];
    // The placed area is in whole stitches: the fractional bottom edge, 4 + 3.2 = 7.2, is stored
    // as 8.
    EXPECT_EQ(placed.Area, (arearect{10, 4, 12, 8}));
    EXPECT_EQ(placed.UseOwnColour, 1);
    EXPECT_EQ(placed.OwnColour, 0xFFFFFF);
    // The undo step is a title and a line that deletes item 0, the one just placed.
    EXPECT_EQ(e.LogSince(0), (std::vector<std::string>{"Title,Add Speciality Stitch 'Fan'", "Delete,0,"}));
    // The outline is back after the press because the tool stays active for the next item.
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"rect 50,20 60,36"}));
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::SpecialityStitch);

    e.Tools.UseDefaultStitchColours = true;       // every item's colours are threads: its own colours
    Down(e, {1, 1});
    EXPECT_EQ(e.Model.LibraryReferences[1].UseOwnColour, 0);
    e.Tools.ForegroundBlendPending = true;
    // A pending blend makes the press add nothing: the count stays at 2, a prompt tells why, and
    // the pending flag is left set.
    Down(e, {5, 5});
    EXPECT_EQ(e.Model.LibraryReferences.size(), 2u);
    EXPECT_EQ(e.Host.Prompt, " Blended Colours cannot be used in Speciality Stitches");
    EXPECT_TRUE(e.Tools.ForegroundBlendPending);
    EXPECT_TRUE(e.Host.Feedback.empty());

    // The same switch with an item that has a colour outside the palette: it keeps its single own
    // colour, although default colours are asked for.
    Editor outside;
    AddFan(outside, 1);
    outside.Tools.UseDefaultStitchColours = true;
    outside.Tools.ToolMode = ToolMode::SpecialityStitch;
    Down(outside, {1, 1});
    EXPECT_EQ(outside.Model.LibraryReferences[0].UseOwnColour, 1);
}

// The preview follows the drag by the pixel, while the release changes PanX by whole stitches and
// leaves the tool active.
TEST(PressPan, TheDragShiftsThePreviewAndTheReleasePansByWholeStitches)
{
    Editor e;
    e.Host.ZoomValue = 10;
    ChooseTool(e, ToolButton::Pan);
    AtView(e, 100, 50);
    e.Tools.PictureMouseMove(Qt::LeftButton, {}, 77, 50);
    EXPECT_EQ(e.Host.PanOffset, QPoint(-23, 0));
    // 23 pixels to the left at 10 pixels a stitch are 2.3 stitches, cut to 2. PanX grows as the
    // picture is dragged left. The 7 pixels further down are cut to 0, not rounded up to 1.
    UpAtView(e, 77, 50);
    EXPECT_EQ(e.Model.PanX, 2);
    EXPECT_EQ(e.Model.GetLastUndoTitle(), "Pan image from 0,0 to 2,0");
    AtView(e, 100, 50);
    UpAtView(e, 93, 50);                          // 7 pixels: the view keeps its place, a step is logged
    EXPECT_EQ(e.Model.PanX, 2);
    EXPECT_EQ(e.Model.GetLastUndoTitle(), "Pan image from 2,0 to 2,0");
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::Pan);
}

// Each case gives the black pixels, where the trace starts, whether diagonal neighbours join, and
// how many unit sides must be found.
TEST(PressAutoOutline, TraceFindsEveryBorderSide)
{
    struct Case {
        const char* Name;
        std::vector<QPoint> Black;
        QPoint Seed;
        bool Diagonals;
        size_t Segments;
    };
    // The counts are borders: the block has 2 * (3 + 2) = 10, the ring 12 outside and 4 around its
    // hole, the full picture 4 * 5 = 20. The diagonal chain gives the 4 sides of its seed pixel
    // alone, or 3 * 4 = 12 when corners join. A seed at column 5 of a picture 5 wide lies outside
    // and gives nothing.
    const Case cases[] = {
        {"3 by 2 block", {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}, {2, 1}, false, 10},
        {"ring around a hole",
         {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}},
         {1, 1},
         false,
         16},
        {"diagonal chain", {{1, 1}, {2, 2}, {3, 3}}, {2, 2}, false, 4},
        {"diagonal chain joined", {{1, 1}, {2, 2}, {3, 3}}, {2, 2}, true, 12},
        {"the whole picture to its edges", {}, {0, 0}, false, 20},
        {"past the last column", {}, {5, 0}, false, 0},
    };
    for (const Case& c : cases) {
        platform::Bitmap picture(5, 5);
        for (const QPoint& p : c.Black)
            picture.SetPixel(p.x(), p.y(), 0);
        const std::vector<BackStitchData> found = TraceColourArea(picture, c.Seed, c.Diagonals);
        EXPECT_EQ(found.size(), c.Segments) << c.Name;
        // Each segment is one stitch long, so neighbouring sides in a straight border are not
        // merged. The counts above depend on this.
        for (const BackStitchData& s : found)
            EXPECT_FLOAT_EQ(std::abs(s.EndX - s.StartX) + std::abs(s.EndY - s.StartY), 1.0f) << c.Name;
    }
    // A single pixel fixes the order of the sides: top, left, right, bottom.
    platform::Bitmap single(5, 5);
    single.SetPixel(2, 3, 0x123456);
    EXPECT_EQ(Segments(TraceColourArea(single, {2, 3}, true)),
              (std::vector<Segment>{{2, 3, 3, 3}, {2, 3, 2, 4}, {3, 3, 3, 4}, {2, 4, 3, 4}}));
}

// The right button takes the background colour and the current line width, and the four sides go
// in as separate back stitches under one title.
TEST(PressAutoOutline, OutlinesInTheButtonsColourAsOneUndoStep)
{
    Editor e;
    e.Model.BasePicture.SetPixel(4, 4, 0x0000FF);
    e.AddBackStitch(0, 0, 9, 9);                  // back stitches do not bound an area
    e.Model.CurrentLineWidth = 2;
    e.Model.BackgroundColour = 0x00FF00;
    e.Tools.ToolMode = ToolMode::AutoOutlineArea;
    Down(e, {4, 4}, Qt::RightButton);
    // One stitch was there before and the lone pixel has four sides. The old stitch holds number
    // 0, so the new ones are numbered 1 to 4 and the next free number is 5.
    ASSERT_EQ(e.Model.BackStitches.size(), 5u);
    for (size_t i = 1; i < 5; ++i) {
        const BackStitchData& s = e.Model.BackStitches[i];
        EXPECT_EQ(s.Colour, 0x00FF00);
        EXPECT_EQ(s.NumberOfThreads, 2);
        EXPECT_EQ(s.ItemNumber, int32_t(i));
        EXPECT_EQ(e.Entry(s.ItemNumber).UndoName, "Outline BackStitch " + std::to_string(i));
    }
    // The first side runs along the top, from 4,4 to 5,4, but its area reaches down to row 5.
    EXPECT_EQ(e.Entry(1).Area, (arearect{4, 4, 5, 5}));
    EXPECT_EQ(e.Model.NextItemNumber, 5);
    EXPECT_EQ(e.Model.UndoLog.front(), "Title,Auto Outline Colour Area");
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::AutoOutlineArea);
    Down(e, {30, 30});                            // no stitch there: nothing traced
    EXPECT_EQ(e.Model.BackStitches.size(), 5u);
    // One undo takes back the four stitches together with their display entries and leaves the
    // earlier stitch alone.
    e.Undo();
    EXPECT_EQ(e.Model.BackStitches.size(), 1u);
    EXPECT_EQ(e.Model.DisplayList.size(), 1u);
}

namespace {

// The display entry and the flood fill are separate records tied by the same number. The index is
// rebuilt once both are in their lists, and before the item is refreshed by that number. The
// filled region is just the seed.
void AddFloodFill(Editor& e, QPoint seed, int32_t fill, bool selected)
{
    const int32_t id = e.Model.NextItemNumber++;
    displaylist entry;
    entry.ItemNumber = id;
    entry.DisplayType = DisplayType::FloodFill;
    entry.Selected = selected;
    e.Model.DisplayList.push_back(entry);
    e.Model.FloodFillList.push_back({id, fill, 0xFFFFFF, seed, {seed}});
    e.Model.RebuildIdIndex();
    e.Model.RefreshDisplayItem(id);
}

} // namespace

// The colour is read from a base pixel at 20,20, away from the three rectangles, so none of them
// can supply it.
TEST(PressPickColour, RecoloursTheSelectedVisibleObjectsOfTheKind)
{
    Editor e;
    e.Model.BasePicture.SetPixel(20, 20, 0x00FF00);
    const int32_t a = e.AddRectangle({1, 1, 3, 3}, true, true);
    const int32_t b = e.AddRectangle({5, 5, 7, 7}, true, true);
    const int32_t hidden = e.AddRectangle({9, 9, 11, 11}, true, true);
    // Selected but invisible: this rectangle must keep its fill of 0xFF, which shows that being
    // selected is not enough.
    e.Entry(hidden).Visible = false;
    // Keeping the selection lets the second pick below work on the same rectangles without
    // selecting them again.
    e.Model.DeselectAfterOperation = false;
    e.Tools.ToolMode = ToolMode::PickRectangleColour;
    Down(e, {20, 20}, Qt::RightButton);           // the right button gives the fill
    EXPECT_EQ(e.Model.RectangleList[0].FillColour, 0x00FF00);
    EXPECT_EQ(e.Model.RectangleList[1].FillColour, 0x00FF00);
    EXPECT_EQ(e.Model.RectangleList[0].OutlineColour, 0);
    EXPECT_EQ(e.Model.RectangleList[2].FillColour, 0xFF);
    EXPECT_EQ(e.Model.UndoLog.front(), "Title,Change Selected Rectangle Colour");
    // A title and one line for each of the two recoloured rectangles; the hidden one logs nothing.
    EXPECT_EQ(e.Model.UndoLog.size(), 3u);
    EXPECT_TRUE(e.Entry(a).Selected);
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);

    e.Model.DeselectAfterOperation = true;
    e.Tools.ToolMode = ToolMode::PickRectangleColour;
    Down(e, {20, 20}, Qt::MiddleButton);          // the middle button gives the outline
    EXPECT_EQ(e.Model.RectangleList[1].OutlineColour, 0x00FF00);
    // Deselecting is part of the step, so the log ends with a Select line. The undo needs it to
    // bring back the selection as well as the old outline.
    EXPECT_EQ(e.Model.UndoLog.back(), "Select," + std::to_string(b) + ",");
    EXPECT_FALSE(e.Entry(a).Selected);
    e.Undo();
    EXPECT_EQ(e.Model.RectangleList[1].OutlineColour, 0);
    EXPECT_TRUE(e.Entry(b).Selected);

    e.Tools.ToolMode = ToolMode::PickLineColour;  // no line selected: a title alone
    Down(e, {20, 20});
    EXPECT_EQ(e.Model.UndoLog.back(), "Title,Change Selected Line Colour");
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
}

// Two flood fills are selected but the first alone changes, and both stay selected. For back
// stitches a blended colour is refused and the mode waits for another pick.
TEST(PressPickColour, FloodFillsTakeOnlyTheFirstAndBackStitchesRefuseBlends)
{
    Editor e;
    e.Model.BasePicture.SetPixel(20, 20, 0x808080);
    AddFloodFill(e, {1, 1}, 0xFF, true);
    AddFloodFill(e, {2, 2}, 0xFF, true);
    e.Tools.ToolMode = ToolMode::PickFloodFillColour;
    Down(e, {20, 20});
    EXPECT_EQ(e.Model.FloodFillList[0].FillColour, 0x808080);
    EXPECT_EQ(e.Model.FloodFillList[1].FillColour, 0xFF);
    EXPECT_TRUE(e.Model.DisplayList[0].Selected && e.Model.DisplayList[1].Selected);
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);

    const int32_t stitch = e.AddBackStitch(1, 1, 2, 2, true);
    e.Host.Blending = true;
    e.Tools.ToolMode = ToolMode::PickBackStitchColour;
    // The log length is kept to show that the refused press records nothing, not even a title.
    const size_t logged = e.Model.UndoLog.size();
    Down(e, {20, 20});
    EXPECT_EQ(e.Host.Prompt, " Picked Colour is a Blended Colour, and is not suitable for Back Stitches");
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::PickBackStitchColour);
    EXPECT_EQ(e.Model.UndoLog.size(), logged);
    // The test does not reset Blending, yet this press is accepted, so the refusal holds for one
    // pick. The pixel at 21,20 was never set and gives white.
    Down(e, {21, 20});
    EXPECT_EQ(e.Model.BackStitches[0].Colour, 0xFFFFFF);
    EXPECT_FALSE(e.Entry(stitch).Selected);
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
}

// Two presses with one mode each: the first sets the colour to replace, the second gives its
// replacement and ends the tool.
TEST(PressReplaceColour, FirstTheColourToReplaceThenItsReplacement)
{
    Editor e;
    e.Model.BasePicture.SetPixel(3, 3, 0x123456);
    e.AddPencil({{6, 6}}, 0xFF);
    ChooseTool(e, ToolButton::ReplaceColour);
    EXPECT_EQ(e.Host.Prompt, " Select Colour to be Replaced.");
    e.Tools.ShowBackgroundImage = false;          // the hidden base picture reads as white
    Down(e, {3, 3});
    // The pixel at 3,3 holds 0x123456, so white proves that the hidden picture was not read.
    EXPECT_EQ(e.Host.ReplaceFrom, 0xFFFFFF);
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::PickReplacementColour);
    EXPECT_EQ(e.Host.Prompt, " Select Replacement Colour.");
    // The pencil stitch still supplies its colour, as hiding the base picture does not hide the
    // drawn objects.
    Down(e, {6, 6});
    EXPECT_EQ(e.Host.Replacements, (std::vector<int32_t>{0xFF}));
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
    EXPECT_EQ(e.Host.Cursor, "TARGET");
}

// The pressed cell is matched with a stitch's place before the turn, not with where the turned
// block shows it.
TEST(PressEditBlock, PaintsAndClearsStitchesByTheirSourceCell)
{
    Editor e;
    const int32_t id = e.AddBlock({2, 2, 3, 3}, true);
    // The reference serves for the set-up alone; later lines index the list afresh.
    blockitem& block = e.Model.BlockList[0];
    block.Angle = 900;
    block.Points[0].Transparent = true;
    e.Services.ApplyBlockTransform(0, id);
    // Copied after the transform, so Escape can be checked against the exact state in which the
    // editing began, hole included.
    const std::vector<transpixel> before = e.Model.BlockList[0].Points;
    e.Model.ForegroundColour = 0x0000FF;
    e.Tools.EditBlockClick();
    ASSERT_EQ(e.Tools.ToolMode, ToolMode::EditBlock);
    Down(e, {5, 5});                              // an empty source cell: a stitch, placed by the turn
    ASSERT_EQ(e.Model.BlockList[0].Points.size(), 5u);
    // The new stitch keeps its source cell 5,5. Measured from the block's corner 2,2 that is 3,3,
    // which the quarter turn makes 3,-3, so the stitch shows at 5,-1.
    EXPECT_EQ(e.Model.BlockList[0].Points[4], (transpixel{5, -1, 5, 5, 0x0000FF, false}));
    Down(e, {5, 5}, Qt::RightButton);
    Down(e, {7, 7}, Qt::RightButton);             // a right press never paints
    EXPECT_EQ(e.Model.BlockList[0].Points.size(), 4u);
    Down(e, {2, 2});                              // repainted, no longer a hole
    EXPECT_EQ(e.Model.BlockList[0].Points[0].Colour, 0x0000FF);
    EXPECT_FALSE(e.Model.BlockList[0].Points[0].Transparent);
    // Dragging with the left button paints 6,6 and 7,6, while the move without a button adds
    // nothing: 4 + 2 = 6. The right-button drag then erases the same two cells.
    MoveTo(e, {6, 6}, Qt::LeftButton);
    MoveTo(e, {7, 6}, Qt::LeftButton);
    MoveTo(e, {8, 6}, Qt::NoButton);
    EXPECT_EQ(e.Model.BlockList[0].Points.size(), 6u);
    MoveTo(e, {6, 6}, Qt::RightButton);
    MoveTo(e, {7, 6}, Qt::RightButton);
    EXPECT_EQ(e.Model.BlockList[0].Points.size(), 4u);
    // Escape drops the whole session at once, including the repainted hole, which is transparent
    // again.
    e.Tools.FormKeyDown(Qt::Key_Escape);
    EXPECT_EQ(e.Model.BlockList[0].Points, before);
}

// A block that is selected and invisible counts as pending. The press moves it to the pointer,
// shows it and deselects it.
TEST(PressPasteBlock, ThePressPlacesThePendingBlockAndEndsTheMode)
{
    Editor e;
    const int32_t id = e.AddBlock({0, 0, 3, 1}, true);    // 4 by 2 stitches, waiting for its place
    e.Entry(id).Visible = false;
    e.Tools.ToolMode = ToolMode::PasteAsBlock;
    MoveTo(e, {10, 12}, Qt::NoButton, Qt::NoModifier, 1);
    // The outline starts at the pointer's own pixel 51,61, not at the cell's corner, and is 4 * 5
    // by 2 * 5 pixels.
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"rect 51,61 71,71"}));
    Down(e, {10, 12});
    EXPECT_TRUE(e.Entry(id).Visible);
    EXPECT_FALSE(e.Entry(id).Selected);
    EXPECT_EQ(QPoint(e.Model.BlockList[0].Points.front().X, e.Model.BlockList[0].Points.front().Y), QPoint(10, 12));
    // Placing the pending block logs no undo step of its own.
    EXPECT_TRUE(e.Model.UndoLog.empty());
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
    e.Tools.ToolMode = ToolMode::PasteAsBlock;    // nothing pending now: the press only ends the mode
    Down(e, {1, 1});
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
    // The block placed before is now visible and deselected, so the second press must leave it
    // where it was.
    EXPECT_EQ(e.Model.BlockList[0].Points.front().X, 10);
}

// The first block placed after choosing the tool is the master, and later ones in the same run
// link to its item number.
TEST(PressLibraryBlock, ARunOfCopiesFollowsItsFirstWhenLinking)
{
    Editor e;
    blocklibrary entry;
    entry.LibraryNumber = 3;
    entry.Block.Area = {0, 0, 2, 1};
    entry.Block.Points = {{0, 0, 0, 0, 0xFF, false}, {1, 0, 1, 0, 0xFF00, false}};
    e.Host.Blocks.BlockLibrary.push_back(entry);
    e.Tools.CurrentLibraryBlock = 3;
    ChooseTool(e, ToolButton::InsertBlockLibrary);
    ASSERT_EQ(e.Tools.ToolMode, ToolMode::InsertLibraryBlock);
    MoveTo(e, {4, 4}, Qt::NoButton);
    // The outline spans the difference between the area's corners, 2 by 1 stitches, so 10 by 5
    // pixels.
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"rect 20,20 30,25"}));
    for (const QPoint at : {QPoint(4, 4), QPoint(10, 4), QPoint(16, 4)})
        Down(e, at);
    ASSERT_EQ(e.Model.BlockList.size(), 3u);
    EXPECT_FALSE(e.Model.BlockList[0].Linked);
    // -1 marks a block that follows no other; 0 would not do, since it is the number of the first
    // item.
    EXPECT_EQ(e.Model.BlockList[0].LinkedBlock, -1);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_TRUE(e.Model.BlockList[i].Linked);
        EXPECT_EQ(e.Model.BlockList[i].LinkedBlock, 0);
    }
    // The library stitch at 1,0 is shifted by the pressed cell 10,4 in both of its coordinate
    // pairs.
    EXPECT_EQ(e.Model.BlockList[1].Points[1], (transpixel{11, 4, 11, 4, 0xFF00, false}));
    EXPECT_EQ(e.Model.BlockList[1].Area, (arearect{10, 4, 12, 5}));
    EXPECT_EQ(e.Model.DisplayList[2].UndoName, "Block (2)");
    EXPECT_EQ(e.Model.GetLastUndoTitle(), "Add Block 2 from Library");
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"rect 80,20 90,25"}));
    e.Undo();                                     // the last copy only
    EXPECT_EQ(e.Model.BlockList.size(), 2u);

    ChooseTool(e, ToolButton::InsertBlockLibrary);   // a new run has a new master
    Down(e, {1, 10});
    EXPECT_FALSE(e.Model.BlockList.back().Linked);
    e.Tools.LinkLibraryBlocks = false;
    e.Tools.FormKeyDown(Qt::Key_Escape);
    ChooseTool(e, ToolButton::InsertBlockLibrary);
    Down(e, {1, 14});
    // Two presses are needed here: the first block of a run is unlinked in any case, so the second
    // one shows that linking is off.
    Down(e, {5, 14});
    EXPECT_FALSE(e.Model.BlockList.back().Linked);
    EXPECT_EQ(e.Model.BlockList.back().LinkedBlock, -1);
}

// Accepting the picker stores the number and starts the tool; cancelling ends the tool and keeps
// the number.
TEST(PressSpecialityStitch, ThePickerChoosesTheStitchAndStartsTheTool)
{
    Editor e;
    AddFan(e, 0);
    ScriptedResponder answers;
    // Queued before the click, because the dialog opens during SelectStitchButtonClick. The cast
    // relies on that dialog being the stitch picker.
    answers.Modal([](QDialog& d) {
        static_cast<TSelectSpecialityStitchForm&>(d).SelectedStitch = 0;
        return platform::mrOk;
    });
    // Differs from the fan's number 0, so the check below can pass only if the choice was taken
    // over.
    e.Tools.CurrentLibraryStitch = 7;
    e.Tools.SelectStitchButtonClick();
    EXPECT_EQ(e.Tools.CurrentLibraryStitch, 0);
    EXPECT_EQ(e.Host.StitchButton, 0);
    EXPECT_TRUE(e.Host.IsToolButtonDown(ToolButton::SpecialityStitch));
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::SpecialityStitch);
    answers.Modal([](QDialog&) { return platform::mrCancel; });
    e.Tools.SelectStitchButtonClick();            // cancelled: the tool ends, the stitch stays
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
    EXPECT_EQ(e.Tools.CurrentLibraryStitch, 0);
}
