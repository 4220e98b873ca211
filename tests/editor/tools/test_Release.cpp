/*
 * Checks what letting go of a mouse button does in the drawing, back stitch, pan, select,
 * transform and area tools. The usual path is to set the tool mode, press at a stitch cell,
 * perhaps put a rubber band on the view, release, and then read back the model's lists, the last
 * undo title and the figures the host still shows. Release takes stitch cells while PictureMouseUp
 * takes view pixels, so the pixel-exact cases call the latter directly. A finished command or an
 * undo can end the tool mode, which is why longer tests set it again before the next press.
 */
#include "tests/editor/tools/ToolFixture.h"
#include "editor/tools/SelectionQueries.h"
#include <gtest/gtest.h>

namespace {

const Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;

// What the move handler leaves on the view for a box from `a` to `b` (stitch cells).
void DragBox(Editor& e, QPoint to)
{
    // The start corner is the one the preceding Press stored, so this helper has to be called
    // after Press and before Release.
    e.Tools.RubberBandEnd = e.Host.StitchToView(to.x(), to.y());
    // The drag may run up or to the left, as from (10, 10) to (17, 7), so the corners are sorted
    // into left, top, right and bottom before drawing.
    e.Host.DrawFocusRect({std::min(e.Tools.RubberBandStart.x(), e.Tools.RubberBandEnd.x()),
                          std::min(e.Tools.RubberBandStart.y(), e.Tools.RubberBandEnd.y()),
                          std::max(e.Tools.RubberBandStart.x(), e.Tools.RubberBandEnd.x()),
                          std::max(e.Tools.RubberBandStart.y(), e.Tools.RubberBandEnd.y())});
    // Records that a band is showing. The release must take it off again, which the callers check
    // by expecting Feedback to be empty.
    e.Tools.RubberBandHidden = false;
}

} // namespace

// Runs four releases from the same press at (4, 4), each on a new Editor so that the line is
// always item 0. The right button draws in white here, the left and the middle one in black.
TEST(ReleaseDrawing, LineTakesTheButtonsColourAndTheAxisLock)
{
    struct Case {
        QPoint To;
        Qt::MouseButton Button;
        Qt::KeyboardModifiers Mods;
        QPoint End;
        int32_t Colour;
    };
    // With Shift the longer distance decides the axis. (9, 6) is 5 across and 2 down from the
    // press, so the end becomes (9, 4); (7, 7) is 3 both ways and the tie goes to the vertical,
    // giving (4, 7).
    const Case cases[] = {
        {QPoint(4, 4), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4), 0},         // same cell
        {QPoint(9, 6), Qt::RightButton, Qt::NoModifier, QPoint(9, 6), 0xFFFFFF},
        {QPoint(9, 6), Qt::MiddleButton, Shift, QPoint(9, 4), 0},                // horizontal
        {QPoint(7, 7), Qt::LeftButton, Shift, QPoint(4, 7), 0},                  // ties: vertical
    };
    for (const Case& c : cases) {
        Editor e;
        e.Tools.ToolMode = ToolMode::Line;
        e.Press(QPoint(4, 4));
        // The band on the view ends somewhere other than the release point. It only disappears if
        // the release removes the figure that ends at the stored RubberBandEnd, not one recomputed
        // from the new pointer position.
        e.Tools.RubberBandEnd = QPoint(40, 40);
        e.Host.InvertLine(e.Tools.RubberBandStart, e.Tools.RubberBandEnd);
        e.Tools.RubberBandHidden = false;
        e.Release(c.To, c.Button, c.Mods);
        // This has to be an ASSERT, because the checks after it index element 0 and must not run
        // on an empty list.
        ASSERT_EQ(e.Model.LineList.size(), 1u);
        EXPECT_EQ(e.Model.LineList[0].Start, QPoint(4, 4));
        EXPECT_EQ(e.Model.LineList[0].End, c.End);
        EXPECT_EQ(e.Model.LineList[0].Colour, c.Colour);
        EXPECT_EQ(e.Model.DisplayList[0].UndoName, "Line (0)");
        EXPECT_EQ(e.LogSince(0), (std::vector<std::string>{"Title,Add Line 0", "Delete,0,"}));
        EXPECT_TRUE(e.Host.Feedback.empty());
        EXPECT_FALSE(e.Tools.Dragging);
        // The tool stays current after a line, so the next press can start another one.
        EXPECT_EQ(e.Tools.ToolMode, ToolMode::Line);
        EXPECT_EQ(e.Host.Drawn, (std::vector<std::string>{"3:0"}));
        EXPECT_EQ(e.Model.NextItemNumber, 1);
    }
}

TEST(ReleaseDrawing, OffThePictureLeavesTheOperationRunning)
{
    Editor e;
    e.Tools.ToolMode = ToolMode::Line;
    e.Press(QPoint(4, 4));
    e.Host.InvertLine(e.Tools.RubberBandStart, QPoint(200, 20));
    e.Tools.RubberBandEnd = QPoint(200, 20);
    e.Tools.RubberBandHidden = false;
    // Called with raw pixels because the point lies outside the picture. At five pixels to a
    // stitch, x = 200 gives column 40 while the columns end at 29, so no line is added, the drag
    // goes on and one figure stays on the view.
    e.Tools.PictureMouseUp(Qt::LeftButton, Qt::NoModifier, 200, 20);   // column 40 of 30
    EXPECT_TRUE(e.Model.LineList.empty());
    EXPECT_TRUE(e.Tools.Dragging);
    EXPECT_EQ(e.Host.Feedback.size(), 1u);
}

TEST(ReleaseDrawing, RectanglesAndEllipses)
{
    Editor e;
    e.Tools.ToolMode = ToolMode::Rectangle;
    e.Press(QPoint(10, 10));
    // The band drawn here is the full 7 by 3 box, although Shift makes the stored rectangle
    // smaller. The release must remove the box that was drawn, not the square it stores.
    DragBox(e, QPoint(17, 7));
    // Shift takes the shorter side. The drag is 7 across and 3 up, so the side is 3 and the press
    // cell (10, 10) stays as the lower left corner: x runs from 10 to 13 and y from 7 to 10.
    e.Release(QPoint(17, 7), Qt::RightButton, Shift);
    // A square towards the upper right; the colours whatever the button.
    EXPECT_EQ(e.Model.RectangleList[0].Area, (arearect{10, 7, 13, 10}));
    EXPECT_EQ(e.Model.RectangleList[0].OutlineColour, 0);
    EXPECT_EQ(e.Model.RectangleList[0].FillColour, 0xFFFFFF);
    EXPECT_TRUE(e.Host.Feedback.empty());
    EXPECT_EQ(e.Model.GetLastUndoTitle(), "Add Rectangle 0");

    e.Tools.ToolMode = ToolMode::Circle;
    e.Press(QPoint(3, 3));
    // Releasing on the press cell is a valid drawing and gives an area whose corners coincide. The
    // rectangle further down behaves the same way.
    e.Release(QPoint(3, 3));
    EXPECT_EQ(e.Model.CircleList[0].Area, (arearect{3, 3, 3, 3}));
    EXPECT_EQ(e.Model.CircleList[0].Shape, 4);
    // Numbers run across all kinds of object: the rectangle took 0, so the first ellipse is 1 even
    // though it is element 0 of its own list.
    EXPECT_EQ(e.Model.GetLastUndoTitle(), "Add Ellipse/Circle 1");
    e.Tools.ToolMode = ToolMode::Rectangle;
    e.Press(QPoint(3, 3));
    e.Release(QPoint(3, 3));
    EXPECT_EQ(e.Model.RectangleList[1].Area, (arearect{3, 3, 3, 3}));
}

// The pending flag survives a release that draws with the background colour and is used up by the
// first one that draws with the foreground colour, which also brings up the palette.
TEST(ReleaseDrawing, BlendPaletteShowsOnTheFirstUseOfABlend)
{
    Editor e;
    e.Tools.ForegroundBlendPending = true;
    e.Tools.ToolMode = ToolMode::Line;
    e.Press(QPoint(1, 1));
    e.Release(QPoint(2, 2), Qt::RightButton);      // the background colour: no blend
    EXPECT_FALSE(e.Host.BlendPaletteShown);
    e.Press(QPoint(1, 1));
    e.Release(QPoint(2, 2));
    EXPECT_TRUE(e.Host.BlendPaletteShown);
    EXPECT_FALSE(e.Tools.ForegroundBlendPending);
}

TEST(ReleaseBackStitch, SnapsLocksAndRefusesBlends)
{
    struct Case {
        int X, Y;                    // view pixels
        int Zoom;
        int32_t Snap;
        Qt::KeyboardModifiers Mods;
        float EndX, EndY;
    };
    // Snap 0 rounds to quarters, 1 to halves and 2 to whole stitches. At zoom 100, pixel 337 is
    // 3.37 and goes to 3.25, while 338 is 3.38, past the midpoint 3.375, and goes to 3.5. With
    // halves, 330 and 270 are 3.3 and 2.7 and become 3.5 and 2.5. With whole stitches, 3.49 still
    // falls back to 3.
    const Case cases[] = {
        {337, 200, 100, 0, Qt::NoModifier, 3.25f, 2.0f},
        {338, 200, 100, 0, Qt::NoModifier, 3.5f, 2.0f},
        {25, 16, 8, 0, Qt::NoModifier, 3.25f, 2.0f},      // 3.125 goes up
        {330, 270, 100, 1, Qt::NoModifier, 3.5f, 2.5f},
        {349, 200, 100, 2, Qt::NoModifier, 3.0f, 2.0f},
        {400, 400, 100, 0, Shift, 1.0f, 4.0f},            // equal distances: vertical
    };
    for (const Case& c : cases) {
        Editor e;
        e.Host.ZoomValue = c.Zoom;
        e.Host.Snap = c.Snap;
        e.Tools.ToolMode = ToolMode::BackStitch;
        e.Press(QPoint(1, 1));
        // The fractional start is set by hand so that the axis lock measures from exactly (1, 1).
        // The last case is then 3 stitches away in both directions and ends at (1, 4).
        e.Tools.MouseDownPointF = QPointF(1, 1);
        e.Tools.PictureMouseUp(Qt::LeftButton, c.Mods, c.X, c.Y);
        ASSERT_EQ(e.Model.BackStitches.size(), 1u) << c.X;
        EXPECT_EQ(e.Model.BackStitches[0].EndX, c.EndX) << c.X;
        EXPECT_EQ(e.Model.BackStitches[0].EndY, c.EndY) << c.X;
        EXPECT_EQ(e.Model.DisplayList[0].UndoName, "BackStitch (0)");
    }

    Editor e;
    e.Model.ForegroundColour = 0x123456;       // no thread of the range
    e.Tools.ToolMode = ToolMode::BackStitch;
    e.Press(QPoint(1, 1));
    e.Release(QPoint(3, 1));
    EXPECT_TRUE(e.Model.BackStitches.empty());
    EXPECT_EQ(e.Host.Prompt, " Stitch Colour is a Blended Colour, please pick a standard colour.");
    // A refused colour does not end the drag, so the next release can finish the same stitch
    // without another Press.
    EXPECT_TRUE(e.Tools.Dragging);
    e.Release(QPoint(3, 1), Qt::RightButton);  // the background colour is a thread
    EXPECT_EQ(e.Model.BackStitches.size(), 1u);
}

// One Press serves the whole chain, because each release that adds a stitch makes its end the
// start of the next. The five releases give (1, 1) to (3, 1), (3, 1) to (3, 4), nothing, a jump to
// (6, 4), and (6, 4) to (6, 6), so three stitches in all.
TEST(ReleaseBackStitch, ContinuousChain)
{
    Editor e;
    e.Tools.ContinuousBackStitches = true;
    e.Tools.ToolMode = ToolMode::BackStitch;
    e.Press(QPoint(1, 1));
    e.Tools.MouseDownPointF = QPointF(1, 1);
    e.Release(QPoint(3, 1));
    e.Release(QPoint(3, 4));
    e.Release(QPoint(3, 4));                    // ends coincide: nothing added
    e.Release(QPoint(6, 4), Qt::LeftButton, Ctrl);   // moves the chain's start only
    e.Release(QPoint(6, 6));
    ASSERT_EQ(e.Model.BackStitches.size(), 3u);
    EXPECT_EQ(e.Model.BackStitches[1].StartY, 1.0f);
    EXPECT_EQ(e.Model.BackStitches[1].EndY, 4.0f);
    EXPECT_EQ(e.Model.BackStitches[2].StartX, 6.0f);
    EXPECT_EQ(e.Model.BackStitches[2].StartY, 4.0f);
    EXPECT_TRUE(e.Tools.Dragging);
    EXPECT_EQ(e.Tools.MouseDownPoint, QPoint(6, 6));
    // Escape ends the chain and leaves nothing on the view.
    e.Tools.FormKeyDown(Qt::Key_Escape);
    EXPECT_TRUE(e.Host.Feedback.empty());
    EXPECT_FALSE(e.Tools.Dragging);
}

TEST(ReleasePan, WholeStitchesOnlyAndUndoable)
{
    struct Case {
        int Drag;
        int32_t PanX;
    };
    // At five pixels to a stitch the drag is cut towards zero and then subtracted: 7 pixels is one
    // stitch, so 10 becomes 9; 4 pixels is none; -7 is minus one, not minus two, so 10 becomes 11.
    // The step gets a title even when the picture did not move.
    for (const Case c : {Case{7, 9}, Case{4, 10}, Case{-7, 11}}) {
        Editor e;
        e.Model.PanX = 10;
        e.Tools.ToolMode = ToolMode::Pan;
        // The state of a running pan is set up by hand instead of with Press. The distance is
        // measured from RubberBandEnd, so the release is placed relative to its 50.
        e.Tools.RubberBandEnd = QPoint(50, 50);
        e.Tools.Dragging = true;
        e.Tools.PictureMouseUp(Qt::LeftButton, Qt::NoModifier, 50 + c.Drag, 50);
        EXPECT_EQ(e.Model.PanX, c.PanX);
        EXPECT_FALSE(e.Tools.Dragging);
        EXPECT_EQ(e.Model.GetLastUndoTitle(), "Pan image from 10,0 to " + std::to_string(c.PanX) + ",0");
        e.Undo();
        EXPECT_EQ(e.Model.PanX, 10);
    }
}

TEST(ReleaseSelect, ClicksToggleAndBandsPickByDirection)
{
    Editor e;
    const int32_t dot = e.AddPencil({QPoint(5, 5)});
    const int32_t line = e.AddLine(QPoint(2, 8), QPoint(9, 8));
    e.Tools.ToolMode = ToolMode::Select;

    // Window selection: the band must reach one cell beyond the object.
    e.Press(QPoint(4, 4));
    DragBox(e, QPoint(5, 5));
    e.Release(QPoint(5, 5));
    EXPECT_FALSE(e.Entry(dot).Selected);
    EXPECT_TRUE(e.Host.Feedback.empty());
    // A band that catches nothing still counts as a selection step and writes its title.
    EXPECT_EQ(e.Model.GetLastUndoTitle(), "Select Objects");
    e.Press(QPoint(5, 5));
    // The dot covers cell (5, 5) and its area ends at 6, so a band from (5, 5) to (6, 6) encloses
    // it where the earlier one, ending at 5, did not.
    e.Release(QPoint(6, 6));
    EXPECT_TRUE(e.Entry(dot).Selected);

    // Crossing selection (dragged to the left) takes what the band touches.
    e.Press(QPoint(9, 7));
    // The line runs from column 2 to 9, so a band over columns 8 and 9 only touches it. That is
    // enough when dragging to the left. Without Ctrl the result replaces the old selection, so the
    // dot is dropped.
    e.Release(QPoint(8, 9));
    EXPECT_TRUE(e.Entry(line).Selected);
    EXPECT_FALSE(e.Entry(dot).Selected);
    e.Press(QPoint(8, 7));
    e.Release(QPoint(9, 9));                    // the same band to the right catches nothing
    EXPECT_FALSE(e.Entry(line).Selected);

    // Clicks.
    e.Press(QPoint(5, 5));
    e.Release(QPoint(5, 5));
    EXPECT_TRUE(e.Entry(dot).Selected);
    EXPECT_EQ(e.Model.GetLastUndoTitle(), "Select Item 0");
    e.Press(QPoint(9, 8));
    // Ctrl keeps what is already selected and toggles the object under the pointer. This click
    // adds the line, and the next one takes the dot out again.
    e.Release(QPoint(9, 8), Qt::LeftButton, Ctrl);
    EXPECT_TRUE(e.Entry(dot).Selected);
    EXPECT_TRUE(e.Entry(line).Selected);
    e.Press(QPoint(5, 5));
    e.Release(QPoint(5, 5), Qt::LeftButton, Ctrl);
    EXPECT_EQ(e.Model.GetLastUndoTitle(), "Deselect Item 0");
    EXPECT_FALSE(e.Entry(dot).Selected);
    e.Undo();
    EXPECT_TRUE(e.Entry(dot).Selected);
    e.Tools.ToolMode = ToolMode::Select;       // undo ends the tool's operation

    // A click beside every object clears the selection as its own step.
    const size_t logged = e.Model.UndoLog.size();
    e.Press(QPoint(20, 20));
    e.Release(QPoint(20, 20), Qt::LeftButton, Ctrl);
    EXPECT_EQ(e.Model.UndoLog.size(), logged);
    e.Press(QPoint(20, 20));
    e.Release(QPoint(20, 20));
    EXPECT_FALSE(AnyObjectSelected(e.Model));
    e.Undo();
    EXPECT_TRUE(e.Entry(dot).Selected && e.Entry(line).Selected);
    e.Tools.ToolMode = ToolMode::Select;

    // Other buttons only remove the band.
    e.Press(QPoint(0, 0));
    e.Release(QPoint(29, 29), Qt::RightButton);
    EXPECT_TRUE(e.Entry(dot).Selected && e.Entry(line).Selected);
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::Select);
}

TEST(ReleaseTransform, CopyAndMoveTheSelection)
{
    for (bool deselect : {true, false}) {
        Editor e;
        e.Model.DeselectAfterOperation = deselect;
        const int32_t a = e.AddPencil({QPoint(2, 2)}, 0xFF, true);
        const int32_t b = e.AddLine(QPoint(4, 4), QPoint(6, 4), true);
        e.Tools.ToolMode = ToolMode::CopyObjects;
        e.Press(QPoint(1, 1));
        // From (1, 1) to (5, 4) is 4 across and 3 down, so the lock keeps the 4 and drops the 3.
        // The pencil point at (2, 2) is copied to (6, 2).
        e.Release(QPoint(5, 4), Qt::LeftButton, Shift);   // |dx| = |dy|: horizontal
        EXPECT_EQ(e.Model.GetLastUndoTitle(), "Copy Selected Items X4 Y0");
        ASSERT_EQ(e.Model.DisplayList.size(), 4u);
        EXPECT_EQ(e.Model.PointList[1].Points[0], QPoint(6, 2));
        // The area of a line ends one cell beyond its last stitch: the copy runs from (8, 4) to
        // (10, 4), so right is 11 and bottom is 5.
        EXPECT_EQ(e.Model.DisplayList[3].Area, (arearect{8, 4, 11, 5}));
        EXPECT_FALSE(e.Model.DisplayList[2].Selected);
        // The copies start out unselected whatever the setting; DeselectAfterOperation decides
        // only about the originals.
        EXPECT_EQ(e.Entry(a).Selected, !deselect);
        EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
        EXPECT_TRUE(e.Model.RecordUndoTitles);
        e.Undo();
        EXPECT_EQ(e.Model.DisplayList.size(), 2u);
        // Undo must bring the selection back as well, since the move below works on it.
        EXPECT_TRUE(e.Entry(a).Selected && e.Entry(b).Selected);

        e.Tools.ToolMode = ToolMode::MoveObjects;
        e.Press(QPoint(1, 1));
        e.Release(QPoint(2, 4));
        EXPECT_EQ(e.Model.GetLastUndoTitle(), "Move Selected Objects X1 Y3");
        EXPECT_EQ(e.Model.LineList[0].Start, QPoint(5, 7));
        e.Undo();
        EXPECT_EQ(e.Model.LineList[0].Start, QPoint(4, 4));
        EXPECT_TRUE(e.Entry(b).Selected);
    }
}

TEST(ReleaseTransform, RotateTakesTheAngleFromThePointer)
{
    struct Case {
        QPoint To;                      // view offset from the press point
        Qt::KeyboardModifiers Mods;
        std::string Title;
        QPoint Moved;                   // where the stitch at (12, 10) lands about (10, 10)
    };
    const double r = 1000.0;
    // Gives the view offset for an angle counted anticlockwise; y is negated because view rows
    // grow downwards. The large radius keeps rounding to whole pixels within about 0.04 degrees,
    // less than the 0.05 by which 7.45 and 7.55 miss the 7.5 limit.
    const auto at = [r](double degrees) {
        const double a = degrees * 3.14159265358979 / 180.0;
        return QPoint(int(std::lround(r * std::cos(a))), -int(std::lround(r * std::sin(a))));
    };
    // Shift rounds to steps of 15 degrees: 7.45 goes to 0, 7.55 to 15, and 352.6 to 360, which is
    // not turned back into 0. At 15 degrees the offset (2, 0) becomes about (1.93, -0.52), which
    // rounds to (2, -1) and so to cell (12, 9).
    const Case cases[] = {
        {QPoint(100, 0), Qt::NoModifier, "Rotate Selected Items 0 degrees.", QPoint(12, 10)},
        {QPoint(0, -100), Qt::NoModifier, "Rotate Selected Items 90 degrees.", QPoint(10, 8)},
        {QPoint(0, 100), Qt::NoModifier, "Rotate Selected Items 270 degrees.", QPoint(10, 12)},
        {at(7.45), Shift, "Rotate Selected Items 0 degrees.", QPoint(12, 10)},
        {at(7.55), Shift, "Rotate Selected Items 15 degrees.", QPoint(12, 9)},
        {at(352.6), Shift, "Rotate Selected Items 360 degrees.", QPoint(12, 10)},
    };
    for (const Case& c : cases) {
        Editor e;
        e.AddPencil({QPoint(12, 10)}, 0xFF, true);
        e.Entry(0).Visible = false;              // hidden selected objects turn too
        e.Tools.ToolMode = ToolMode::RotateObjects;
        e.Press(QPoint(10, 10));
        // The angle is taken about the press point in view pixels, so that point is read back
        // after Press and the case offsets are added to it.
        const QPoint start = e.Tools.RubberBandStart;
        e.Tools.PictureMouseUp(Qt::RightButton, c.Mods, start.x() + c.To.x(), start.y() + c.To.y());
        EXPECT_EQ(e.Tools.ToolMode, ToolMode::RotateObjects);      // only the left button ends it
        e.Tools.PictureMouseUp(Qt::LeftButton, c.Mods, start.x() + c.To.x(), start.y() + c.To.y());
        EXPECT_EQ(e.Model.GetLastUndoTitle(), c.Title);
        EXPECT_EQ(e.Model.PointList[0].Points[0], c.Moved) << c.Title;
        EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
    }
}

// Unlike rotating, mirroring leaves hidden objects out: of the two selected pencil objects only
// the visible one gets a copy, which makes three. The text is selected and visible but is not
// copied either.
TEST(ReleaseTransform, MirrorCopiesVisibleObjectsButNotTexts)
{
    Editor e;
    e.AddPencil({QPoint(12, 10)}, 0xFF, true);
    e.AddText(QPoint(4, 4), true);
    const int32_t hidden = e.AddPencil({QPoint(1, 1)}, 0xFF, true);
    e.Entry(hidden).Visible = false;
    e.Tools.ToolMode = ToolMode::MirrorObjects;
    e.Press(QPoint(10, 10));
    e.Release(QPoint(10, 10));                  // same cell: about the line above the press cell
    EXPECT_EQ(e.Model.GetLastUndoTitle(), "Horizontal Mirror of Selected Items.");
    ASSERT_EQ(e.Model.PointList.size(), 3u);
    // The axis is the upper edge of row 10, so row 10 lands on row 9, from 2 * 10 - 1 - 10.
    EXPECT_EQ(e.Model.PointList[2].Points[0], QPoint(12, 9));
    EXPECT_EQ(e.Model.TextList.size(), 1u);
    e.Undo();
    EXPECT_EQ(e.Model.PointList.size(), 2u);
    e.Tools.ToolMode = ToolMode::MirrorObjects;
    e.Press(QPoint(10, 10));
    // The drag is 1 across and 4 down, so the axis is vertical, at the left edge of column 10.
    // Column 12 goes to 2 * 10 - 1 - 12 = 7.
    e.Release(QPoint(11, 14));
    EXPECT_EQ(e.Model.GetLastUndoTitle(), "Vertical Mirror of Selected Items.");
    EXPECT_EQ(e.Model.PointList[2].Points[0], QPoint(7, 10));
}

TEST(ReleaseTransform, VertexMoveEditsTheFirstSelectedPolyline)
{
    Editor e;
    const int32_t first = e.AddPolyLine({QPoint(1, 1), QPoint(5, 1), QPoint(5, 5)}, true);
    e.AddPolyLine({QPoint(10, 10), QPoint(12, 10)}, true);
    e.Tools.MovePolyLinePoints();
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::MovePolyLinePoints);
    EXPECT_EQ(e.Host.Prompt, " Press 'Enter' or 'Esc' to Finish.");
    // Picks the corner by hand. The release puts it at the pointer's cell (7, 2); it is not
    // shifted by the drag distance, which would have taken (5, 1) to (11, 2).
    e.Tools.ActiveVertex = 1;
    e.Press(QPoint(1, 1));
    e.Release(QPoint(7, 2));
    EXPECT_EQ(e.Model.PolyLineList[0].Corners[1], QPoint(7, 2));
    EXPECT_EQ(e.Model.PolyLineList[1].Corners[0], QPoint(10, 10));
    EXPECT_EQ(e.Model.GetLastUndoTitle(), "Move Polyline Point");
    EXPECT_EQ(e.Host.Feedback.size(), 5u);      // three handles and two more round the active one
    EXPECT_FALSE(e.Tools.RubberBandHidden);
    // The mode stays on after a move so that further corners can be dragged.
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::MovePolyLinePoints);
    // Escape ends the mode; with Deselect After Operation the polyline is
    // deselected, and undoing the last move selects it again.
    e.Tools.FormKeyDown(Qt::Key_Escape);
    EXPECT_FALSE(e.Entry(first).Selected);
    EXPECT_EQ(e.Tools.ActiveVertex, -1);
    e.Undo();
    EXPECT_TRUE(e.Entry(first).Selected);
    EXPECT_EQ(e.Model.PolyLineList[0].Corners[1], QPoint(5, 1));
}

TEST(ReleaseAreaBlock, BlocksCopyTheFlattenedPicture)
{
    struct Case {
        int32_t Mode;
        const char* Title;
        std::vector<int32_t> Colours;          // by columns, then rows
    };
    // Columns A, B, C of a 3 by 2 area at (4..6, 2..3): colour = x + 100 y.
    const Case cases[] = {
        {ToolMode::CreateBlock, "Add Block 1", {204, 304, 205, 305, 206, 306}},
        {ToolMode::MirrorArea, "Mirror Area 1", {204, 304, 205, 305, 206, 306}},
        {ToolMode::FlipArea, "Flip Area 1", {204, 304, 205, 305, 206, 306}},
    };
    for (const Case& c : cases) {
        Editor e;
        // Each pixel's colour tells where it came from: 304 is column 4, row 3. This works because
        // the columns stay below 100.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                e.Model.BasePicture.SetPixel(x, y, x + 100 * y);
        // The hidden pencil lies on a cell inside the area, so colour 205 at (5, 2) proves that it
        // was skipped. It also takes item number 0, which makes the block number 1.
        const int32_t hidden = e.AddPencil({QPoint(5, 2)}, 7);
        e.Entry(hidden).Visible = false;       // not in the block
        e.Tools.ToolMode = c.Mode;
        e.Host.Buttons[ToolButton::Block] = c.Mode == ToolMode::CreateBlock;
        // The drag runs from the lower right to the upper left, so the area has to be sorted into
        // (4, 2) to (6, 3).
        e.Press(QPoint(6, 3));
        DragBox(e, QPoint(4, 2));
        e.Release(QPoint(4, 2));
        ASSERT_EQ(e.Model.BlockList.size(), 1u);
        const blockitem& b = e.Model.BlockList[0];
        EXPECT_EQ(b.Area, (arearect{4, 2, 6, 3}));
        EXPECT_EQ(b.Points.size(), 6u);
        for (size_t k = 0; k < b.Points.size(); ++k) {
            const transpixel& p = b.Points[k];
            EXPECT_EQ(p.Colour, c.Colours[k]);
            EXPECT_EQ(p.OriginalX, p.X);
            EXPECT_EQ(p.OriginalY, p.Y);
            // The colour read at (x, y) goes to the mirrored or flipped place.
            const int32_t x = c.Colours[k] % 100, y = c.Colours[k] / 100;
            // The mirrored column is left plus right minus x, here 4 + 6 - x, so 4 and 6 change
            // places and 5 stays. Flipping does the same with rows, 2 + 3 - y.
            EXPECT_EQ(p.X, c.Mode == ToolMode::MirrorArea ? 10 - x : x);
            EXPECT_EQ(p.Y, c.Mode == ToolMode::FlipArea ? 5 - y : y);
        }
        EXPECT_EQ(e.Model.DisplayList.back().UndoName, "Block (1)");
        EXPECT_EQ(e.Model.GetLastUndoTitle(), c.Title);
        EXPECT_TRUE(e.Host.Feedback.empty());
        // Creating a block leaves its tool and button on for the next one; mirroring and flipping
        // an area are done once and end in mode None.
        const bool stays = c.Mode == ToolMode::CreateBlock;
        EXPECT_EQ(e.Tools.ToolMode, stays ? ToolMode::CreateBlock : ToolMode::None);
        EXPECT_EQ(e.Host.IsToolButtonDown(ToolButton::Block), stays);
        e.Undo();
        EXPECT_TRUE(e.Model.BlockList.empty());
        EXPECT_EQ(e.Model.DisplayList.size(), 1u);
    }

    // One cell, at the picture's last column: the band stays on the picture.
    Editor e;
    e.Tools.ToolMode = ToolMode::CreateBlock;
    // Column 30 is one past the last index, so the point is brought back to 29. Nothing has been
    // painted in this editor, hence the white pixel.
    e.Press(QPoint(30, 5));
    e.Release(QPoint(30, 5));
    ASSERT_EQ(e.Model.BlockList[0].Points.size(), 1u);
    EXPECT_EQ(e.Model.BlockList[0].Points[0].X, 29);
    EXPECT_EQ(e.Model.BlockList[0].Points[0].Colour, 0xFFFFFF);
}
