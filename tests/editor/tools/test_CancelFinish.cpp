/*
 * Checks how an operation under way ends, by Escape, by Enter or by a direct call to cancel or
 * finish. Each test puts the tools into the state that the mouse handlers would have left, ends
 * the operation, and then looks at the mode, the drag flag, the feedback set, the objects and the
 * undo log. The edits of existing objects log their step when they start, so Escape can take that
 * step back and Enter can leave it for a later Undo. Feedback inverts, so a figure drawn by the
 * test has to match the one that the cancel draws to remove it.
 */
#include "tests/editor/tools/ToolFixture.h"
#include "editor/tools/SelectionQueries.h"
#include <gtest/gtest.h>

namespace {

// Stands in for the move handler: draws the box from the band's start to stitch `to` and marks it
// as shown. The corners are sorted so that a band pulled up or left still gives a rectangle with
// left before right. At zoom 5, stitch (6, 5) becomes view point (30, 25).
void ShowBox(Editor& e, QPoint to, bool ellipse)
{
    e.Tools.RubberBandEnd = e.Host.StitchToView(to.x(), to.y());
    const arearect r{std::min(e.Tools.RubberBandStart.x(), e.Tools.RubberBandEnd.x()),
                     std::min(e.Tools.RubberBandStart.y(), e.Tools.RubberBandEnd.y()),
                     std::max(e.Tools.RubberBandStart.x(), e.Tools.RubberBandEnd.x()),
                     std::max(e.Tools.RubberBandStart.y(), e.Tools.RubberBandEnd.y())};
    e.Host.DrawFocusRect(r);
    // An ellipse is shown together with its bounding box, so the cancel has two figures to remove
    // for a circle and one otherwise.
    if (ellipse)
        e.Host.InvertEllipse(r);
    // Tells the tools that there is something to erase; the figures above would otherwise be in
    // the set without the tools knowing.
    e.Tools.RubberBandHidden = false;
}

// What Paste As Block leaves waiting for its place: its step, the selection
// of `chosen` cleared, a hidden selected block at (0, 0), whose identifier
// it gives.
int32_t LeavePastedBlockWaiting(Editor& e, int32_t chosen)
{
    e.Model.AddUndoTitle("Paste Bitmap as Block");
    // The records hold what Undo has to do, with display positions written as fixed numbers.
    // `chosen` must therefore be entry 0 and the only object, which makes the new block entry 1.
    e.Model.AddUndoRecord("Select,0,");
    e.Entry(chosen).Selected = false;
    const int32_t block = e.AddBlock({0, 0, 1, 1}, true);
    // A block that waits for its place is in the model but not seen; finishing makes it visible,
    // cancelling removes it.
    e.Entry(block).Visible = false;
    e.Model.AddUndoRecord("Delete,1,");
    e.Tools.ToolMode = ToolMode::PasteAsBlock;
    return block;
}

} // namespace

// The three modes share one band, but only the circle adds an ellipse. Erasing too little or too
// much leaves a figure in the set in either case.
TEST(Cancel, EscapeErasesTheFeedbackOnceAndEndsTheMode)
{
    struct Case {
        int32_t Mode;
        bool Ellipse;
        ToolButton Button;
    };
    for (const Case c : {Case{ToolMode::Circle, true, ToolButton::Circle}, Case{ToolMode::Rectangle, false, ToolButton::Rectangle},
                         Case{ToolMode::CreateBlock, false, ToolButton::Block}}) {
        Editor e;
        e.Tools.ToolMode = c.Mode;
        e.Host.Buttons[c.Button] = true;
        e.Press(QPoint(2, 2));
        ShowBox(e, QPoint(6, 5), c.Ellipse);
        // Any name other than the host's starting one will do; without it the check for "TARGET"
        // would pass even if the cancel never reset the cursor.
        e.Host.Cursor = "DRAWCIRCLE";
        EXPECT_TRUE(e.Tools.FormKeyDown(Qt::Key_Escape));
        EXPECT_TRUE(e.Host.Feedback.empty());
        EXPECT_TRUE(e.Tools.RubberBandHidden);
        EXPECT_FALSE(e.Tools.Dragging);
        EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
        EXPECT_FALSE(e.Host.IsToolButtonDown(c.Button));
        EXPECT_EQ(e.Host.Cursor, "TARGET");
        // A second Escape finds nothing shown and draws nothing.
        e.Tools.FormKeyDown(Qt::Key_Escape);
        EXPECT_TRUE(e.Host.Feedback.empty());
    }
    // With no mode active, Escape must leave the undo log empty as well as the eyedropper button
    // down.
    Editor idle;
    idle.Host.Buttons[ToolButton::Eyedropper] = true;
    idle.Tools.FormKeyDown(Qt::Key_Escape);
    EXPECT_TRUE(idle.Model.UndoLog.empty());
    EXPECT_TRUE(idle.Host.IsToolButtonDown(ToolButton::Eyedropper));   // not a tool button it raises
}

// The band is marked hidden before each cancel, so there is nothing to erase. A cancel that drew
// regardless of the flag would add figures to the set instead of removing them.
TEST(Cancel, FeedbackOfTransformsIsErased)
{
    Editor e;
    e.AddPencil({QPoint(2, 2)}, 0xFF, true);
    // One editor serves all three modes, so a figure left by one would also fail the next; the
    // mode is printed to tell which came first.
    for (int32_t mode : {ToolMode::CopyObjects, ToolMode::RotateObjects, ToolMode::MirrorObjects}) {
        e.Tools.ToolMode = mode;
        e.Press(QPoint(4, 4));
        e.Tools.RubberBandEnd = QPoint(40, 32);
        e.Tools.RubberBandAngle = 30;
        // Drawn by the same means as the press and move handlers: the release path.
        e.Tools.RubberBandHidden = true;
        e.Tools.CancelCurrentOperation();
        EXPECT_TRUE(e.Host.Feedback.empty()) << mode;
        EXPECT_FALSE(e.Tools.Dragging);
    }
    // Rotation keeps its mode for the caller; the others end.
    e.Tools.ToolMode = ToolMode::RotateObjects;
    e.Tools.CancelCurrentOperation();
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::RotateObjects);
    e.Tools.ToolMode = ToolMode::MirrorObjects;
    e.Tools.CancelCurrentOperation();
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
}

// Escape keeps a pan rather than dropping it. The pointer moved by 61 - 50 = 11 and 44 - 50 = -6
// pixels, which at zoom 5 is 2 and -1 whole stitches, and the pan goes the opposite way: 10 - 2 =
// 8 and 0 + 1 = 1. Rounding down would turn -6 into -2 stitches and give a PanY of 2.
TEST(Cancel, PanDragIsCompleted)
{
    Editor e;
    e.Model.PanX = 10;
    e.Tools.ToolMode = ToolMode::Pan;
    e.Tools.RubberBandEnd = QPoint(50, 50);
    e.Tools.RubberBandNext = QPoint(61, 44);
    e.Tools.Dragging = true;
    e.Tools.FormKeyDown(Qt::Key_Escape);
    EXPECT_EQ(e.Model.PanX, 8);
    EXPECT_EQ(e.Model.PanY, 1);
    EXPECT_GT(e.Host.Redraws, 0);
    EXPECT_FALSE(e.Tools.Dragging);
    // The band's points still hold the old distance, so only the cleared `Dragging` keeps the
    // second Escape from panning again.
    e.Tools.ToolMode = ToolMode::Pan;
    e.Tools.FormKeyDown(Qt::Key_Escape);       // no drag under way: no pan
    EXPECT_EQ(e.Model.PanX, 8);
}

// Without a selected block there is no outline to work out: the drag ends but the mode stays. With
// one, the mode ends too.
TEST(Cancel, LinearArrayOutlinesNeedASelectedBlock)
{
    Editor e;
    e.Tools.ToolMode = ToolMode::LinearArray;
    e.Tools.Dragging = true;
    e.Tools.CancelCurrentOperation();
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::LinearArray);
    EXPECT_FALSE(e.Tools.Dragging);
    e.AddBlock({2, 2, 3, 3}, true);
    // Counts of (1, 1) leave a single outline, at the block's own place: its area {2, 2, 4, 4}
    // times 5 is the {10, 10, 20, 20} drawn below. The line and this box have to equal what the
    // cancel draws, or they would stay in the set.
    e.Tools.LinearArrayCount = QPoint(1, 1);
    e.Tools.RubberBandStart = QPoint(10, 10);
    e.Tools.RubberBandEnd = QPoint(30, 10);
    e.Host.InvertLine(QPoint(10, 10), QPoint(30, 10));
    e.Host.DrawFocusRect({10, 10, 20, 20});
    e.Tools.RubberBandHidden = false;
    e.Tools.CancelCurrentOperation();
    EXPECT_TRUE(e.Host.Feedback.empty());
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
}

// Enter followed by Undo must lead to the same state as Escape, so both runs share the checks at
// the end.
TEST(ObjectEdit, PencilPointsEscapeRestoresEnterKeeps)
{
    for (bool accept : {false, true}) {
        Editor e;
        // The line takes display position 0, so the pencil is entry 1 in the display list but item
        // 0 in its own list. Code that mixed up the two indexes would touch the line.
        e.AddLine(QPoint(0, 0), QPoint(1, 0));
        const int32_t pencil = e.AddPencil({QPoint(3, 3), QPoint(4, 3)}, 0xFF, true);
        // A copy, not a reference: it has to keep the contents from before the edit.
        const pointitem before = e.Model.PointList[0];
        e.Tools.EditPencilObjectPoints1Click();
        EXPECT_EQ(e.Tools.ToolMode, ToolMode::EditPencilObjectPoints);
        EXPECT_EQ(e.Host.Prompt, "Edit Pencil Tool. Press 'Enter' Key to Accept, 'Esc' to abandon.");
        EXPECT_FALSE(e.Host.PalettesShown);
        EXPECT_TRUE(e.Host.EditSwatches);
        EXPECT_EQ(e.Host.Cursor, "DRAWCURSOR");
        // What the press handler does in the mode.
        e.Model.PointList[0].Points.push_back(QPoint(9, 9));
        e.Model.PointList[0].Points.erase(e.Model.PointList[0].Points.begin());
        e.Tools.FormKeyDown(accept ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
        EXPECT_TRUE(e.Host.PalettesShown);
        EXPECT_FALSE(e.Host.EditSwatches);
        EXPECT_EQ(e.Host.Cursor, "TARGET");
        if (accept) {
            EXPECT_FALSE(e.Entry(pencil).Selected);
            // The points left are (4, 3) and (9, 9); the right and bottom edges lie one past the
            // last stitch, hence 10 and 10.
            EXPECT_EQ(e.Entry(pencil).Area, (arearect{4, 3, 10, 10}));
            e.Undo();
        }
        EXPECT_EQ(e.Model.PointList[0], before);
        EXPECT_TRUE(e.Entry(pencil).Selected);
        EXPECT_EQ(e.Model.LineList.size(), 1u);
        EXPECT_TRUE(e.Model.UndoLog.empty());
    }
}

// Starting an edit while another is open abandons the open one, so the added point is gone and the
// log holds one title. Otherwise two steps would be stacked and one Escape would not get back to
// the start.
TEST(ObjectEdit, SecondEditTakesTheFirstBack)
{
    Editor e;
    e.AddPencil({QPoint(3, 3)}, 0xFF, true);
    e.Tools.EditPencilObjectPoints1Click();
    e.Model.PointList[0].Points.push_back(QPoint(9, 9));
    e.Tools.EditPencilObjectPoints1Click();
    EXPECT_EQ(e.Model.PointList[0].Points.size(), 1u);
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::EditPencilObjectPoints);
    EXPECT_EQ(std::count(e.Model.UndoLog.begin(), e.Model.UndoLog.end(), "Title,Edit Pencil Object"), 1);
}

// The record is written before anything changes and carries the old contents: list position 0, the
// stitch (1, 2), and 16777215, which is 0xFFFFFF. That is enough for Escape to bring the stitch
// back after the list was emptied.
TEST(ObjectEdit, EraseObjectEditRecordsItsStitches)
{
    Editor e;
    e.AddErase({QPoint(1, 2)}, true);
    e.Tools.EditEraseItem1Click();
    EXPECT_EQ(e.LogSince(0), (std::vector<std::string>{"Title,Edit Erase Object", "Erase,ChangeContents,0,1,2,16777215,"}));
    e.Model.EraseList[0].Points.clear();
    e.Tools.FormKeyDown(Qt::Key_Escape);
    EXPECT_EQ(e.Model.EraseList[0].Points.size(), 1u);
}

// Linked blocks take their pattern from the master, so the edit moves the selection there, and
// cancelling has to move it back as well as restore the stitches. `LinkedBlock` holds an
// identifier, whereas the undo record names a position in `BlockList`.
TEST(ObjectEdit, EditBlockWorksOnTheMasterAndEscapeGivesTheSelectionBack)
{
    Editor e;
    const int32_t master = e.AddBlock({2, 2, 3, 3});
    const int32_t follower = e.AddBlock({10, 2, 11, 3}, true);
    e.Model.BlockList[1].Linked = true;
    e.Model.BlockList[1].LinkedBlock = master;
    e.Tools.EditBlockClick();
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::EditBlock);
    EXPECT_TRUE(e.Entry(master).Selected);
    EXPECT_FALSE(e.Entry(follower).Selected);
    // `rfind` with position 0 looks only at the start of the text, so this asks whether the entry
    // after the title begins with these words.
    EXPECT_EQ(e.Model.UndoLog[1].rfind("Block,ChangeContents,0,", 0), 0u);
    e.Model.BlockList[0].Points.pop_back();
    e.Tools.FormKeyDown(Qt::Key_Escape);
    EXPECT_TRUE(e.Entry(follower).Selected);
    EXPECT_FALSE(e.Entry(master).Selected);
    EXPECT_EQ(e.Model.BlockList[0].Points.size(), 4u);

    // A master that no longer exists: the block itself, no selection change.
    e.Model.BlockList[1].LinkedBlock = 77;
    e.Tools.EditBlockClick();
    EXPECT_EQ(e.Model.UndoLog[1].rfind("Block,ChangeContents,1,", 0), 0u);
    // The title and the old contents only; a change of selection would have added records.
    EXPECT_EQ(e.Model.UndoLog.size(), 2u);
    EXPECT_TRUE(e.Entry(follower).Selected);
}

// The end that stays put becomes the anchor: moving the start of (2, 3)-(8, 6) anchors at (8, 6),
// view point (40, 30). Dragging begins without a press, and the band is hidden because no line has
// been drawn yet. An argument of 5 leaves no mode set instead of being stored as one.
TEST(ObjectEdit, MoveLineEndAnchorsTheRubberLineAtTheOtherEnd)
{
    Editor e;
    e.AddLine(QPoint(2, 3), QPoint(8, 6), true);
    e.Tools.MoveLineEndPointClick(ToolMode::MoveLineStart);
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::MoveLineStart);
    EXPECT_EQ(e.Tools.MouseDownPoint, QPoint(8, 6));
    EXPECT_EQ(e.Tools.RubberBandStart, QPoint(40, 30));
    EXPECT_TRUE(e.Tools.Dragging);
    EXPECT_TRUE(e.Tools.RubberBandHidden);
    e.Tools.MoveLineEndPointClick(ToolMode::MoveLineEnd);
    EXPECT_EQ(e.Tools.MouseDownPoint, QPoint(2, 3));
    e.Tools.MoveLineEndPointClick(5);
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
}

// The paste has already logged its step, and removing the block undoes it wherever it was put, so
// placing it adds no record. View point (52, 33) divided by 5 gives stitch (10, 6), the top-left
// corner of the 2 by 2 block.
TEST(Finish, PastedBlockGoesUnderThePointerWithoutARecord)
{
    Editor e;
    const int32_t before = e.AddPencil({QPoint(1, 1)}, 0xFF, true);
    const int32_t block = LeavePastedBlockWaiting(e, before);
    e.Tools.RubberBandEnd = QPoint(52, 33);       // stitch (10, 6)
    const size_t logged = e.Model.UndoLog.size();
    e.Tools.FormKeyDown(Qt::Key_Return);
    EXPECT_EQ(e.Model.UndoLog.size(), logged);
    EXPECT_TRUE(e.Entry(block).Visible);
    EXPECT_FALSE(e.Entry(block).Selected);
    EXPECT_EQ(e.Model.BlockList[0].Area, (arearect{10, 6, 12, 8}));
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
    e.Undo();
    EXPECT_TRUE(e.Model.BlockList.empty());
    EXPECT_TRUE(e.Entry(before).Selected);

    // Escape while it waits: the block goes and the selection comes back.
    Editor f;
    const int32_t chosen = f.AddPencil({QPoint(1, 1)}, 0xFF, true);
    LeavePastedBlockWaiting(f, chosen);
    f.Tools.FormKeyDown(Qt::Key_Escape);
    EXPECT_TRUE(f.Model.BlockList.empty());
    EXPECT_EQ(f.Model.DisplayList.size(), 1u);
    EXPECT_TRUE(f.Entry(chosen).Selected);
}

// The entry is found by its library number 4, not by its position 0 in the list. Its stitches are
// stored from (0, 0), so placing at stitch (5, 2) shifts both coordinate pairs of each: (1, 0)
// becomes (6, 2).
TEST(Finish, LibraryBlockIsPlacedOnceAndTheToolEnds)
{
    Editor e;
    blocklibrary entry;
    entry.LibraryNumber = 4;
    entry.Block.Area = {0, 0, 2, 1};
    entry.Block.Points = {{0, 0, 0, 0, 11, false}, {1, 0, 1, 0, 12, false}};
    e.Host.Blocks.BlockLibrary.push_back(entry);
    e.Tools.CurrentLibraryBlock = 4;
    e.Tools.LibraryLinkMaster = -1;
    e.Tools.ToolMode = ToolMode::InsertLibraryBlock;
    e.Tools.RubberBandEnd = QPoint(25, 10);       // stitch (5, 2)
    // Qt gives the keypad's Enter its own code, apart from `Key_Return` used in the other tests;
    // both have to finish the operation.
    e.Tools.FormKeyDown(Qt::Key_Enter);
    ASSERT_EQ(e.Model.BlockList.size(), 1u);
    const blockitem& b = e.Model.BlockList[0];
    EXPECT_EQ(b.Area, (arearect{5, 2, 7, 3}));
    EXPECT_FALSE(b.Linked);
    EXPECT_EQ(b.Points[1], (transpixel{6, 2, 6, 2, 12, false}));
    EXPECT_EQ(e.Model.GetLastUndoTitle(), "Add Block 0 from Library");
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
    EXPECT_EQ(e.Tools.LibraryLinkMaster, -1);

    // A library number that is not in the library: nothing added, the tool still ends.
    e.Tools.CurrentLibraryBlock = 9;
    e.Tools.ToolMode = ToolMode::InsertLibraryBlock;
    // Set to something other than -1 so that the check below proves the reset also happens when no
    // block is placed.
    e.Tools.LibraryLinkMaster = 0;
    e.Tools.FinishCurrentOperation();
    EXPECT_EQ(e.Model.BlockList.size(), 1u);
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
    EXPECT_EQ(e.Tools.LibraryLinkMaster, -1);
}

// A polyline has no fixed number of corners, so Enter is what ends it. A single line ends with its
// drag, and finishing must leave that drag as it is.
TEST(Finish, EnterEndsPolylinesAndDoesNothingElsewhere)
{
    Editor e;
    e.Host.Buttons[ToolButton::PolyLine] = true;
    e.Tools.ToolMode = ToolMode::PolyLine;
    e.Tools.FinishCurrentOperation();
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
    EXPECT_FALSE(e.Host.IsToolButtonDown(ToolButton::PolyLine));
    e.Tools.ToolMode = ToolMode::Line;
    e.Tools.Dragging = true;
    e.Tools.FinishCurrentOperation();
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::Line);
    EXPECT_TRUE(e.Tools.Dragging);
}
