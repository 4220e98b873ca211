/*
 * A left press starts a rubber box, moves drag it, and the release decides what was meant: a click
 * when the pointer is still in the cell pressed, else a box. Either way the Selected flags in the
 * display list change, with an undo record of the opposite action for each, and the view is
 * redrawn. The title of an undo step has to be added before its records.
 */
#include "editor/tools/SelectTool.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/HitTest.h"
#include "editor/tools/SelectionQueries.h"
#include "editor/tools/ToolRecords.h"
#include "editor/model/EditorModel.h"
#include <algorithm>

using toolrecords::Num;

void SelectTool::Press(const ToolPointer& pointer)
{
    if (pointer.Button == Qt::LeftButton)
        StartRubberBand(pointer.Cell, pointer.View);
}

void SelectTool::Cancel()
{
    Host().SetObjectPopupMenu(false);
    CancelRubberBox();
}

void SelectTool::Release(const ToolPointer& pointer)
{
    // Done before the early return, so that a release of another button or off the view also
    // removes the box and ends the drag.
    tools_.HideRubberBand([&] { Box(tools_.RubberBandStart, tools_.RubberBandEnd); });
    tools_.Dragging = false;
    if (pointer.Button != Qt::LeftButton || pointer.Off)
        return;
    const QPoint cell = pointer.Cell;
    const bool ctrl = pointer.Shift & Qt::ControlModifier;
    auto& list = Model().DisplayList;
    const auto clearSelection = [&] {
        for (displaylist& e : list)
            if (e.Selected) {
                Model().AddUndoRecord("Select," + Num(e.ItemNumber) + ",");
                e.Selected = false;
            }
    };

    if (cell == tools_.MouseDownPoint) {
        const int p = tools_.FindObjectAt(cell.x(), cell.y(), pointer.View.x(), pointer.View.y());
        if (p >= 0) {
            const displaylist& hit = list[size_t(p)];
            Model().AddUndoTitle(std::string(hit.Selected && ctrl ? "Deselect Item " : "Select Item ") + Num(hit.ItemNumber));
            // Written before the selection is cleared, since `hit` refers to the live entry and
            // its flag may change there.
            Model().AddUndoRecord(std::string(hit.Selected ? "Select," : "Deselect,") + Num(hit.ItemNumber) + ",");
            if (!ctrl)
                clearSelection();
            // The toggle fits each case: without Ctrl the flag was just cleared, so the object
            // ends up selected even if it was before; with Ctrl a selected object is dropped and
            // another one added.
            list[size_t(p)].Selected = !list[size_t(p)].Selected;
        } else if (!ctrl && AnyObjectSelected(Model())) {
            // A click beside every object clears the selection as a step of its own.
            Model().AddUndoTitle("Deselect All Objects");
            clearSelection();
        }
        Host().RedrawImage();
        return;
    }

    Model().AddUndoTitle("Select Objects");
    if (!ctrl)
        clearSelection();
    // Corners are sorted so that a drag in any direction gives a proper rectangle: from (9,2) to
    // (4,6) gives 4, 2, 9, 6, and as 4 is less than 9 it selects by touch. A straight vertical
    // drag counts as one to the right.
    const arearect band{std::min(tools_.MouseDownPoint.x(), cell.x()), std::min(tools_.MouseDownPoint.y(), cell.y()),
                        std::max(tools_.MouseDownPoint.x(), cell.x()), std::max(tools_.MouseDownPoint.y(), cell.y())};
    // Dragged to the right: what lies inside the band; to the left: what it touches.
    const bool window = cell.x() >= tools_.MouseDownPoint.x();
    const HitTest test(Model(), &Host().StitchLibrary());
    for (displaylist& e : list) {
        if (!e.Visible)
            continue;
        const bool caught = window ? e.Area.Left >= band.Left && e.Area.Right <= band.Right && e.Area.Top >= band.Top &&
                                         e.Area.Bottom <= band.Bottom
                                   : test.InRect(e.DisplayType, e.ItemNumber, band);
        if (!caught)
            continue;
        if (!e.Selected)
            Model().AddUndoRecord("Deselect," + Num(e.ItemNumber) + ",");
        e.Selected = true;
    }
    Host().RedrawImage();
}
