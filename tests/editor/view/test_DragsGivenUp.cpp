// A drag on the image editor's picture given up part way: another button
// pressed while the first is held, or a menu opening over it. Nothing of the
// drag stays (no object, no undo step, no feedback left on the picture), the
// user's later releases do nothing, and the tool's next drag works.
#include "tests/editor/view/EditorFixture.h"
#include "tests/support/ScriptedResponder.h"
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace test_DragsGivenUp {

namespace {

struct DragEditor : EditorFixture {
    DragEditor() : EditorFixture(20, 10)
    {
        OpenAtZoom(5);
        editor->ForegroundColour = editor->StandardPalette[2].Colour;
        editor->BackgroundColour = editor->StandardPalette[3].Colour;
    }
    // The middle of stitch (x, y) on the editing view.
    static QPoint View(int x, int y) { return QPoint(x * 5 + 2, y * 5 + 2); }
    QWidget* Picture() const { return editor->EditorPicture; }
    void Press(Qt::MouseButton button, QPoint at) const { QTest::mousePress(Picture(), button, Qt::NoModifier, at); }
    void Release(Qt::MouseButton button, QPoint at) const
    {
        QTest::mouseRelease(Picture(), button, Qt::NoModifier, at);
    }
    // The pointer moved with the buttons held.
    void MoveHeld(QPoint at, Qt::MouseButtons held) const
    {
        QMouseEvent move(QEvent::MouseMove, at, Picture()->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(Picture(), &move);
    }
    // Whether the view shows more than the picture drawn anew would: feedback left behind.
    bool FeedbackLeft() const
    {
        const QImage shown = editor->EditorPicture->Picture.Image().copy();
        editor->RedrawImage();
        return shown != editor->EditorPicture->Picture.Image();
    }
};

} // namespace

TEST(DragsGivenUp, AnotherButtonOrAMenuDuringADragLeavesNothingAndTheNextDragWorks)
{
    struct Tool {
        const char* button;
        const char* undoTitle;   // of the drag's undo step
    };
    const Tool tools[] = {
        {"LineButton", "Add Line"},          {"RectangleButton", "Add Rectangle"},
        {"CircleButton", "Add Ellipse/Circle"}, {"BlockButton", "Add Block"},
        {"SelectButton", "Select Objects"},  {"PixelEditButton", "Add Pencil Object"},
        {"EraseButton", "Add Erase Object"}, {"BackStitchButton", "Add Back Stitch"},
        {"PanButton", "Pan image from"},
    };
    enum class End { RightClick, MiddleClick, RightHeldPastTheLeft, Menu };
    const struct {
        End end;
        const char* name;
    } ends[] = {{End::RightClick, "right click"},
                {End::MiddleClick, "middle click"},
                {End::RightHeldPastTheLeft, "right pressed, left let go first"},
                {End::Menu, "a menu opens"}};
    const QPoint from = DragEditor::View(2, 2), to = DragEditor::View(12, 7);
    for (const Tool& tool : tools)
        for (const auto& end : ends) {
            SCOPED_TRACE(testing::Message() << tool.button << ", " << end.name);
            DragEditor f;
            f->ToolButton(tool.button)->click();
            const std::vector<std::string> log = f->UndoLog;
            const size_t objects = f->DisplayList.size();

            f.Press(Qt::LeftButton, from);
            f.MoveHeld(DragEditor::View(7, 4), Qt::LeftButton);
            f.MoveHeld(to, Qt::LeftButton);
            switch (end.end) {
            case End::RightClick:
            case End::MiddleClick: {
                const Qt::MouseButton other = end.end == End::RightClick ? Qt::RightButton : Qt::MiddleButton;
                f.Press(other, to);
                f.Release(other, to);
                f.MoveHeld(DragEditor::View(14, 8), Qt::LeftButton);
                f.Release(Qt::LeftButton, DragEditor::View(14, 8));
                break;
            }
            case End::RightHeldPastTheLeft:
                f.Press(Qt::RightButton, to);
                f.Release(Qt::LeftButton, to);
                f.MoveHeld(DragEditor::View(14, 8), Qt::RightButton);
                f.Release(Qt::RightButton, DragEditor::View(14, 8));
                break;
            case End::Menu: {
                QMenu menu;
                menu.addAction("Item");
                menu.popup(f.Picture()->mapToGlobal(to));
                QCoreApplication::processEvents();
                menu.close();
                f.Release(Qt::LeftButton, to);
                break;
            }
            }
            EXPECT_EQ(f->UndoLog, log) << "the drag given up left an undo step: " << f->GetLastUndoTitle();
            EXPECT_EQ(f->DisplayList.size(), objects) << "the drag given up left an object";
            EXPECT_FALSE(f.FeedbackLeft()) << "the drag's feedback stayed on the picture";

            // The tool's next drag does what a drag does, once. (Back from
            // where the first went: the pan tool keeps the pan made so far.)
            f.Press(Qt::LeftButton, to);
            f.MoveHeld(from, Qt::LeftButton);
            f.Release(Qt::LeftButton, from);
            EXPECT_GT(f->UndoLog.size(), log.size()) << "the next drag did nothing";
            EXPECT_EQ(f->GetLastUndoTitle().rfind(tool.undoTitle, 0), 0u) << f->GetLastUndoTitle();
        }
}

// A drag given up changes nothing, so closing the editor after it asks no
// question and the editor simply closes. (The poly-line and free-form tools
// add a corner at each press, which stays: they have no drag to give up.)
TEST(DragsGivenUp, ClosingAfterADragGivenUpAsksNothing)
{
    const char* buttons[] = {"PixelEditButton", "EraseButton", "LineButton",       "RectangleButton", "CircleButton",
                             "BlockButton",     "SelectButton", "BackStitchButton", "PanButton"};
    for (const char* button : buttons) {
        SCOPED_TRACE(button);
        DragEditor f;
        f->show();
        f->ToolButton(button)->click();
        f.Press(Qt::LeftButton, DragEditor::View(2, 2));
        f.MoveHeld(DragEditor::View(7, 4), Qt::LeftButton);
        f.Press(Qt::RightButton, DragEditor::View(7, 4));
        f.Release(Qt::RightButton, DragEditor::View(7, 4));
        f.Release(Qt::LeftButton, DragEditor::View(8, 4));
        ScriptedResponder dialogs;
        f->close();
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();
        EXPECT_FALSE(f->isVisible());
    }
}

} // namespace test_DragsGivenUp
