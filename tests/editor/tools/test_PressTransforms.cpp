// Press and move of the tools that act on the selection or on one selected
// object: copy, move, rotate, mirror copy, linear array, size change, line
// ends and polyline corners; and the commands that start them.
#include "tests/editor/tools/PressSteps.h"
#include "tests/support/ScriptedResponder.h"
#include "editor/tools/LinearArrayForm.h"
#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

// Copy and move share the same two steps: the press fixes the 'From' point and the release applies
// the distance in whole stitches.
TEST(PressCopyMove, FromAndToPointsWithTheOutlinesOfTheSelection)
{
    Editor e;
    const int32_t id = e.AddPencil({{3, 3}, {4, 4}}, 0xFF, true);
    e.Tools.CopyClick();
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::CopyObjects);
    EXPECT_EQ(e.Host.Prompt, " Pick 'From' point.");
    Down(e, {2, 2}, Qt::RightButton, Qt::NoModifier, 1);     // only the left button picks
    EXPECT_FALSE(e.Tools.Dragging);
    Down(e, {2, 2}, Qt::LeftButton, Qt::NoModifier, 1);
    EXPECT_EQ(e.Host.Prompt, " Pick 'To' point.");
    // The pointer is at pixel 11,11. The rubber line starts at the cell's corner 10,10, and the
    // outline of the two stitches, 15 to 25, is shifted by that one pixel.
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"line 10,10 11,11", "rect 16,16 26,26"}));
    MoveTo(e, {5, 5}, Qt::LeftButton, Qt::ShiftModifier);    // equal distances move across
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"line 10,10 25,10", "rect 30,15 40,25"}));
    // Shift also holds for the release: 3 right and 3 down become 3 right and 0 down, so 3,3 is
    // copied to 6,3.
    Up(e, {5, 5}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(e.Host.Feedback.empty());
    ASSERT_EQ(e.Model.PointList.size(), 2u);
    EXPECT_EQ(e.Model.PointList[1].Points, (std::vector<QPoint>{{6, 3}, {7, 4}}));
    EXPECT_EQ(e.Model.UndoLog.front(), "Title,Copy Selected Items X3 Y0");
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);

    e.Tools.MoveClick();
    // Puts the pencil in the selection before the press, so that the drag has something to move.
    e.Entry(id).Selected = true;
    Down(e, {2, 2});
    MoveTo(e, {1, 9});
    // From 2,2 to 1,9 is one left and seven down, which takes 3,3 to 2,10 and 4,4 to 3,11.
    Up(e, {1, 9});
    EXPECT_EQ(e.Model.PointList[0].Points, (std::vector<QPoint>{{2, 10}, {3, 11}}));
    e.Undo();
    EXPECT_EQ(e.Model.PointList[0].Points, (std::vector<QPoint>{{3, 3}, {4, 4}}));
}

// Angles are measured with up as positive although the view's y grows downwards, so a pointer
// straight above the centre gives 90 degrees.
TEST(PressRotate, CentreThenAngleWithTheSnappedPreview)
{
    Editor e;
    e.AddPencil({{5, 2}}, 0xFF, true);
    e.Tools.RotateClick();
    EXPECT_EQ(e.Host.Prompt, " Pick 'Centre' point.");
    Down(e, {2, 2});                                          // on the cell's corner: no preview yet
    // The press falls exactly on the centre, where there is no direction yet. The band stays
    // hidden until a move gives one.
    EXPECT_TRUE(e.Tools.RubberBandHidden);
    EXPECT_EQ(e.Tools.RubberBandAngle, 0);
    EXPECT_EQ(e.Host.Prompt, " Pick point that defines angle.");
    e.Tools.PictureMouseMove(Qt::LeftButton, Qt::ShiftModifier, 30, 9);   // 20 right, 1 up: snapped to 0
    EXPECT_EQ(e.Tools.RubberBandAngle, 0);
    // Snapping moves the end point too: it is put back on the level line at 30,10, not left under
    // the pointer at 30,9.
    EXPECT_EQ(e.Tools.RubberBandEnd, QPoint(30, 10));
    EXPECT_EQ(e.Host.Feedback.count("line 10,10 30,10"), 1u);
    EXPECT_EQ(e.Host.Feedback.size(), 5u);                    // the radius and the turned box
    e.Tools.PictureMouseMove(Qt::LeftButton, Qt::NoModifier, 10, 0);   // straight above
    EXPECT_EQ(e.Tools.RubberBandAngle, 90);
    EXPECT_EQ(e.Tools.RubberBandEnd, QPoint(10, 0));
    e.Tools.PictureMouseUp(Qt::LeftButton, Qt::NoModifier, 10, 0);
    EXPECT_TRUE(e.Host.Feedback.empty());
    EXPECT_EQ(e.Model.UndoLog.front(), "Title,Rotate Selected Items 90 degrees.");
    // The stitch lies 3 right of the centre 2,2 and ends 3 above it, in row -1. A row above the
    // picture is kept, not cut off.
    EXPECT_EQ(e.Model.PointList[0].Points, (std::vector<QPoint>{{2, -1}}));   // turned anticlockwise

    e.Tools.RotateClick();
    Down(e, {2, 2});
    // Without Shift the angle is used as it is: 10 pixels right and 5 up give the angle whose
    // tangent is one half, and the title shows its fraction.
    e.Tools.PictureMouseUp(Qt::LeftButton, Qt::NoModifier, 20, 5);   // 2 right, 1 up (x5)
    EXPECT_EQ(e.Model.GetLastUndoTitle(), "Rotate Selected Items 26.565051177078 degrees.");
}

// The longer direction of the drag decides between a vertical and a horizontal axis, anew on each
// move and again on the release.
TEST(PressMirror, AxisFromTheDragAndCopiesBeyondTheLine)
{
    Editor e;
    const int32_t id = e.AddPencil({{12, 5}, {10, 5}}, 0xFF, true);
    e.AddText({20, 20}, true);                                // texts get no mirrored copy
    e.Tools.MirrorCopyClick();
    EXPECT_EQ(e.Host.Prompt, " Pick One End of Mirror Line.");
    Down(e, {10, 5}, Qt::LeftButton, Qt::NoModifier, 1);
    EXPECT_EQ(e.Host.Prompt, " Pick End Point of Mirror Line.");
    e.Tools.PictureMouseMove(Qt::LeftButton, Qt::NoModifier, 60, 51);   // 10 right, 26 down: vertical
    // The line starts at the corner of the pressed cell and keeps that x, so the 10 pixels to the
    // right are dropped.
    EXPECT_EQ(e.Host.Feedback.count("line 50,25 50,51"), 1u);
    e.Tools.PictureMouseMove(Qt::LeftButton, Qt::NoModifier, 65, 30);   // 15 right, 5 down: horizontal
    EXPECT_EQ(e.Host.Feedback.count("line 50,25 65,25"), 1u);
    EXPECT_EQ(e.Host.Feedback.count("line 50,25 50,51"), 0u);
    // The release decides by itself: 3 across and 10 down make the axis vertical, although the
    // last preview was horizontal.
    e.Tools.PictureMouseUp(Qt::LeftButton, Qt::NoModifier, 53, 35);   // 3 right, 10 down
    EXPECT_EQ(e.Model.UndoLog.front(), "Title,Vertical Mirror of Selected Items.");
    ASSERT_EQ(e.Model.PointList.size(), 2u);
    // The axis is the left edge of column 10, not its middle, so column x goes to 19 - x: 12
    // becomes 7 and 10 becomes 9. Rows stay as they are.
    EXPECT_EQ(e.Model.PointList[1].Points, (std::vector<QPoint>{{7, 5}, {9, 5}}));
    EXPECT_EQ(e.Model.TextList.size(), 1u);
    EXPECT_FALSE(e.Entry(id).Selected);
}

namespace {

// Linear Array's dialog answered with nx by ny copies that do not touch.
void StartLinearArray(Editor& e, ScriptedResponder& answers, int nx, int ny)
{
    // Queued before the command, because LinearArray1Click opens the dialog and needs the answer
    // at once. The numbers go in as text, as a user would type them.
    answers.Modal([nx, ny](QDialog& d) {
        auto& form = static_cast<LinearArrayForm&>(d);
        form.ImageWidth->setText(QString::number(nx));
        form.ImageHeight->setText(QString::number(ny));
        form.TouchingCheckBox->setChecked(false);
        return platform::mrOk;
    });
    e.Tools.LinearArray1Click();
}

// Takes the first stitch of each block as its corner and keeps the list's order, so the test also
// checks the order in which copies are made.
std::vector<QPoint> BlockCorners(const Editor& e)
{
    std::vector<QPoint> corners;
    for (const blockitem& b : e.Model.BlockList)
        corners.push_back(QPoint(b.Points.front().X, b.Points.front().Y));
    return corners;
}

} // namespace

// The distance from the block to the press is divided by the number of gaps, one less than the
// copies, and cut to whole stitches.
TEST(PressLinearArray, CopiesSpreadEvenlyTowardsThePress)
{
    struct Case {
        int Nx, Ny;
        QPoint Block, Press;
        std::vector<QPoint> Corners;
    };
    // Four copies over 10 stitches have three gaps of 3, so the last lands at 9, short of the
    // press. Going left, the cut is towards zero as well: -3, not -4. One copy has no gap to
    // divide by, and the block stays where it is.
    const Case cases[] = {
        {3, 1, {0, 0}, {10, 0}, {{0, 0}, {5, 0}, {10, 0}}},
        {4, 1, {0, 0}, {10, 0}, {{0, 0}, {3, 0}, {6, 0}, {9, 0}}},
        {2, 2, {0, 0}, {6, 4}, {{0, 0}, {0, 4}, {6, 0}, {6, 4}}},   // columns outer, rows inner
        {4, 1, {10, 2}, {0, 2}, {{10, 2}, {7, 2}, {4, 2}, {1, 2}}}, // -10 over 3 is -3
        {1, 1, {3, 3}, {9, 9}, {{3, 3}}},
    };
    for (const Case& c : cases) {
        Editor e;
        ScriptedResponder answers;
        const int32_t id = e.AddBlock({c.Block.x(), c.Block.y(), c.Block.x() + 1, c.Block.y() + 1}, true);
        StartLinearArray(e, answers, c.Nx, c.Ny);
        ASSERT_EQ(e.Tools.ToolMode, ToolMode::LinearArray);
        // The preview follows the pointer with no button held, since the mode was started by the
        // dialog and not by a press.
        MoveTo(e, c.Press, Qt::NoButton);
        EXPECT_EQ(e.Host.Feedback.size(), size_t(c.Nx * c.Ny) + 1) << c.Nx << "x" << c.Ny;
        Down(e, c.Press);
        EXPECT_EQ(BlockCorners(e), c.Corners) << c.Nx << "x" << c.Ny;
        EXPECT_EQ(e.Model.UndoLog.front(), "Title,Linear Array of Block " + std::to_string(id));
        // The log ends by selecting the original, so the undo removes the copies and also gives
        // back the selection.
        EXPECT_EQ(e.Model.UndoLog.back(), "Select," + std::to_string(id) + ",");
        EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
        EXPECT_TRUE(e.Host.Feedback.empty());
        e.Undo();
        EXPECT_EQ(e.Model.BlockList.size(), 1u);
        EXPECT_TRUE(e.Entry(id).Selected);
    }
}

// The near corner stays fixed at 10,10 while the pointer supplies the far one.
TEST(PressChangeSize, TheLeftPressGivesTheFarCornerAsPressed)
{
    Editor e;
    const int32_t id = e.AddRectangle({10, 10, 12, 12}, false, true);
    e.Tools.ChangeRectangleSizeClick();
    ASSERT_EQ(e.Tools.ToolMode, ToolMode::ChangeRectangleSize);
    // The drag is already on before any press, because the near corner comes from the rectangle.
    // That is why the first left press finishes the change.
    EXPECT_TRUE(e.Tools.Dragging);
    MoveTo(e, {13, 17}, Qt::NoButton, Qt::ShiftModifier);
    // The pointer is 3 right and 7 down; Shift takes the smaller distance for both, giving a
    // square of 15 pixels.
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"rect 50,50 65,65"}));
    Down(e, {13, 17}, Qt::RightButton);                      // ignored: the box stays
    EXPECT_EQ(e.Host.Feedback.size(), 1u);
    Down(e, {4, 20});
    // The press lies left of the near corner, so the stored left edge 10 is greater than the right
    // edge 4. Code that reads Area cannot count on sorted corners.
    EXPECT_EQ(e.Model.RectangleList[0].Area, (arearect{10, 10, 4, 20}));   // corners kept as pressed
    EXPECT_EQ(e.Model.UndoLog.front(), "Title,Change Size of Rectangle");
    EXPECT_EQ(e.Model.UndoLog.back(), "Select," + std::to_string(id) + ",");
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
    EXPECT_TRUE(e.Host.Feedback.empty());
    e.Undo();
    EXPECT_EQ(e.Model.RectangleList[0].Area, (arearect{10, 10, 12, 12}));
    EXPECT_TRUE(e.Entry(id).Selected);

    e.Tools.ChangeRectangleSizeClick();
    Down(e, {13, 17}, Qt::LeftButton, Qt::ShiftModifier);    // the square rule applies to the press too
    EXPECT_EQ(e.Model.RectangleList[0].Area, (arearect{10, 10, 13, 13}));

    Editor n;                                                // nothing selected: not even a cancel
    // Line is set first because a cancel would change the mode to None and so become visible.
    n.Tools.ToolMode = ToolMode::Line;
    n.Tools.ChangeEllipseSizeClick();
    EXPECT_EQ(n.Tools.ToolMode, ToolMode::Line);
}

// Shift straightens the preview but not the result, so the two are checked apart.
TEST(PressLineEnd, APressMovesTheEndAndEndsTheMode)
{
    Editor e;
    const int32_t id = e.AddLine({2, 2}, {8, 2}, true);
    e.Tools.MoveLineEndPointClick(ToolMode::MoveLineStart);
    MoveTo(e, {5, 9}, Qt::NoButton, Qt::ShiftModifier);     // the rubber line is straight...
    // The fixed end is at 40,10. The pointer is 15 pixels across and 35 down from it, so the line
    // is drawn upright at x 40.
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"line 40,10 40,45"}));
    Down(e, {5, 9}, Qt::LeftButton, Qt::ShiftModifier);      // ...the start lands where pressed
    EXPECT_EQ(e.Model.LineList[0].Start, QPoint(5, 9));
    EXPECT_EQ(e.Model.UndoLog[0], "Title,Edit Line");
    EXPECT_EQ(e.Model.UndoLog[1].rfind("Line,ChangeContents," + std::to_string(id) + ",", 0), 0u);
    EXPECT_EQ(e.Model.UndoLog[2], "Select," + std::to_string(id) + ",");
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
    EXPECT_TRUE(e.Host.Feedback.empty());
    e.Undo();
    EXPECT_EQ(e.Model.LineList[0].Start, QPoint(2, 2));
    EXPECT_TRUE(e.Entry(id).Selected);
}

// Hovering chooses the nearest corner, the press picks it up, and the release drops it on the cell
// under the pointer.
TEST(PressVertices, NearestCornerIsPickedUpAndMovedOnTheRelease)
{
    Editor e;
    const int32_t id = e.AddPolyLine({{0, 0}, {10, 0}, {20, 0}}, true);
    e.Tools.MovePolyLinePoints();
    MoveTo(e, {5, 0}, Qt::NoButton);                         // equally near the first two: the first
    EXPECT_EQ(e.Tools.ActiveVertex, 0);
    MoveTo(e, {9, 5}, Qt::NoButton);
    EXPECT_EQ(e.Tools.ActiveVertex, 1);
    EXPECT_EQ(e.Host.Feedback.size(), 5u);                   // three small frames, two around the corner
    Down(e, {9, 5}, Qt::LeftButton, Qt::NoModifier, 1);
    // The picked corner loses its frame while the other two keep theirs, each one pixel larger
    // than its cell. Two lines join the neighbours to the pointer at 46,26.
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"rect -1,-1 6,6", "rect 99,-1 106,6", "line 0,0 46,26",
                                                      "line 46,26 100,0"}));
    MoveTo(e, {12, 6}, Qt::LeftButton);
    EXPECT_EQ(e.Host.Feedback.count("line 60,30 100,0"), 1u);
    Up(e, {12, 6});
    EXPECT_EQ(e.Model.PolyLineList[0].Corners, (std::vector<QPoint>{{0, 0}, {12, 6}, {20, 0}}));
    EXPECT_EQ(e.Model.UndoLog.front(), "Title,Move Polyline Point");
    // The mode goes on after a release, so further corners can be moved without starting the
    // command again.
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::MovePolyLinePoints);

    // The first corner has no corner before it: the path starts at the pointer.
    MoveTo(e, {1, 1}, Qt::NoButton);
    Down(e, {1, 1}, Qt::LeftButton, Qt::NoModifier, 2);
    EXPECT_EQ(e.Tools.RubberBandStart, QPoint(7, 7));
    // Just one line is needed, from the pointer to the second corner, which the move above left at
    // 12,6, or pixel 60,30.
    EXPECT_EQ(e.Host.Feedback.count("line 7,7 60,30"), 1u);
    e.Tools.PictureDblClick();   // ends the mode
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
    EXPECT_FALSE(e.Entry(id).Selected);
}

// Each command is started in the middle of drawing a line, so anything its cancel left behind
// would show in the checks.
TEST(PressCommands, EachCommandCancelsThenStartsItsMode)
{
    struct Case {
        void (EditorTools::*Command)();
        int32_t Mode;
        const char* Prompt;
        const char* Cursor;
        // True for the two area modes, which release the tool buttons; the other four leave the
        // Line button down.
        bool ButtonsRaised;
    };
    const Case cases[] = {
        {&EditorTools::CopyClick, ToolMode::CopyObjects, " Pick 'From' point.", "TARGET", false},
        {&EditorTools::MoveClick, ToolMode::MoveObjects, " Pick 'From' point.", "TARGET", false},
        {&EditorTools::RotateClick, ToolMode::RotateObjects, " Pick 'Centre' point.", "TARGET", false},
        {&EditorTools::MirrorCopyClick, ToolMode::MirrorObjects, " Pick One End of Mirror Line.", "TARGET", false},
        {&EditorTools::MirrorArea1Click, ToolMode::MirrorArea, " Click and Drag the area to be Mirrored",
         "MIRRORAREACURSOR", true},
        {&EditorTools::FlipArea1Click, ToolMode::FlipArea, " Click and Drag the area to be Flipped", "FLIPAREACURSOR",
         true},
    };
    for (const Case& c : cases) {
        Editor e;
        e.Host.Buttons[ToolButton::Line] = true;
        e.Tools.ToolButtonClick(ToolButton::Line);
        // Leaves a drag and feedback on the view. Without them the checks for an empty view and a
        // finished drag would prove nothing.
        Down(e, {2, 2}, Qt::LeftButton, Qt::NoModifier, 2);      // a rubber line on the view
        (e.Tools.*c.Command)();
        EXPECT_TRUE(e.Host.Feedback.empty()) << c.Prompt;
        EXPECT_EQ(e.Tools.ToolMode, c.Mode) << c.Prompt;
        EXPECT_EQ(e.Host.Prompt, c.Prompt);
        EXPECT_EQ(e.Host.Cursor, c.Cursor) << c.Prompt;
        EXPECT_EQ(e.Host.IsToolButtonDown(ToolButton::Line), !c.ButtonsRaised) << c.Prompt;
        EXPECT_FALSE(e.Tools.Dragging || e.Tools.StartNewObject) << c.Prompt;
        EXPECT_EQ(e.Host.PromptTimers, 1) << c.Prompt;
    }
}
