// A pencil or erase stroke made with a fast pointer: the motion events come
// several stitches apart, and the stitches between them join the stroke.
#include "tests/editor/view/EditorFixture.h"
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>

namespace test_FreehandStrokes {

namespace {

// Drags a held pointer across a 20 by 10 chart at zoom 5, once with the pencil and once with the
// eraser, and compares the recorded stitches with a picture drawn in text. Press, moves and
// release go to the picture widget in that order, with gaps of two to four stitches that the
// editor has to fill. Rows gives the recorded points the shape of the expected picture, and titles
// in the undo log are counted before and after the drag.
struct StrokeEditor : EditorFixture {
    StrokeEditor() : EditorFixture(20, 10) { OpenAtZoom(5); }
    static QPoint View(int x, int y) { return QPoint(x * 5 + 2, y * 5 + 2); }
    void MoveHeld(QPoint at) const
    {
        // A move event has no button of its own; the held left button is given in the buttons
        // state, which is what makes this a drag.
        QMouseEvent move(QEvent::MouseMove, at, editor->EditorPicture->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editor->EditorPicture, &move);
    }
};

template <class Points> std::vector<std::string> Rows(const Points& points)
{
    // Repeated points mark the same cell, so order and duplicates don't show in the result. Points
    // must lie inside 20 by 10, as the indexes below aren't checked.
    std::vector<std::string> rows(10, std::string(20, '.'));
    for (const auto& p : points)
        rows[size_t(p.y())][size_t(p.x())] = '#';
    return rows;
}

} // namespace

TEST(FreehandStrokes, StitchesBetweenFarApartPointerPositionsJoinTheStroke)
{
    const std::vector<std::string> expected = {
        "....................",   //
        ".#####..............",   // right along row 1
        "......#.............",   // then diagonally down
        ".......#............",   //
        "........#...........",   //
        ".........#..........",   // then straight down
        ".........#..........",   //
        ".........#..........",   //
        "....................",   //
        "....................",
    };
    for (const char* button : {"PixelEditButton", "EraseButton"}) {
        SCOPED_TRACE(button);
        StrokeEditor f;
        f->ToolButton(button)->click();
        // Counted after the tool is chosen, so a title logged by that click isn't taken for the
        // stroke's.
        const auto titles = std::count_if(f->UndoLog.begin(), f->UndoLog.end(),
                                          [](const std::string& r) { return r.rfind("Title,", 0) == 0; });
        QTest::mousePress(f->EditorPicture, Qt::LeftButton, Qt::NoModifier, StrokeEditor::View(1, 1));
        f.MoveHeld(StrokeEditor::View(5, 1));
        f.MoveHeld(StrokeEditor::View(9, 5));
        f.MoveHeld(StrokeEditor::View(9, 7));
        QTest::mouseRelease(f->EditorPicture, Qt::LeftButton, Qt::NoModifier, StrokeEditor::View(9, 7));

        std::vector<QPoint> stitches;
        if (std::string(button) == "PixelEditButton") {
            ASSERT_EQ(f->PointList.size(), 1u);
            stitches = f->PointList.back().Points;
        } else {
            ASSERT_EQ(f->EraseList.size(), 1u);
            for (const auto& p : f->EraseList.back().Points)
                stitches.push_back(QPoint(p.X, p.Y));
        }
        EXPECT_EQ(Rows(stitches), expected);
        EXPECT_EQ(std::count_if(f->UndoLog.begin(), f->UndoLog.end(),
                                [](const std::string& r) { return r.rfind("Title,", 0) == 0; }),
                  titles + 1)
            << "the stroke is one undo step";
    }
}

} // namespace test_FreehandStrokes
