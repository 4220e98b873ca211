/*
 * Strokes made here put their stitches straight into the model as the pointer moves. A press picks
 * or makes the object on top, fills `stroke_` with what an undo of the stroke needs, adds the
 * first stitch and sets Dragging. Moves then walk cell by cell from `lastCell_` to the pointer,
 * and a release has only to end the drag. Abandon reads `stroke_` to take the stroke back, so a
 * press must fill it before it changes the model. Undo text is written only when an object is
 * made, so one undo step covers all the strokes that joined it.
 */
#include "editor/tools/PencilEraseTool.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/ToolRecords.h"
#include "editor/model/EditorModel.h"
#include <algorithm>
#include <cstdlib>

using toolrecords::NewEntry;
using toolrecords::Num;
using toolrecords::OnPicture;

bool PencilEraseTool::Handles(int32_t mode) const
{
    return mode == ToolMode::Pencil || mode == ToolMode::Erase;
}

void PencilEraseTool::Press(const ToolPointer& pointer)
{
    if (tools_.ToolMode == ToolMode::Pencil)
        PressPencil(pointer.Button, pointer.Cell);
    else
        PressErase(pointer.Cell);
}

void PencilEraseTool::Move(const ToolPointer& pointer)
{
    if (!tools_.Dragging)
        return;
    if (tools_.ToolMode == ToolMode::Pencil) {
        JoinTo(pointer.Cell, [this](QPoint cell) { AddPencilStitch(cell, false); });
        return;
    }
    // Only while the stroke's object is still the one on top.
    const EditorModel& model = Model();
    // If it is not, no stitch is added, but the last cell still follows the pointer, so that a
    // later join does not draw a line from a place left long ago.
    if (!model.DisplayList.empty() && !model.EraseList.empty() &&
        model.DisplayList.back().DisplayType == DisplayType::EraseObject &&
        model.DisplayList.back().ItemNumber == model.EraseList.back().ItemNumber)
        JoinTo(pointer.Cell, [this](QPoint cell) { AddEraseStitch(cell, false); });
    else
        lastCell_ = pointer.Cell;
}

template <class Add> void PencilEraseTool::JoinTo(QPoint cell, Add add)
{
    // The stitches of a line from the last one (drawn already) to this one.
    const QPoint from = lastCell_;
    lastCell_ = cell;
    // An integer line walk: `dx` is positive, `dy` negative, and `error` decides whether the next
    // step goes sideways, up or down, or both. From (0,0) to (3,1), dx = 3, dy = -1 and error
    // starts at 2; the cells added are (1,0), (2,1) and (3,1). The start cell is left out and the
    // end cell included, and a move within one cell adds nothing.
    const int dx = std::abs(cell.x() - from.x()), dy = -std::abs(cell.y() - from.y());
    const int sx = from.x() < cell.x() ? 1 : -1, sy = from.y() < cell.y() ? 1 : -1;
    int error = dx + dy;
    QPoint at = from;
    while (at != cell) {
        // Both tests use the error from before this step; testing the value the first branch has
        // just changed would bend the line.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.rx() += sx;
        }
        if (twice <= dx) {
            error += dx;
            at.ry() += sy;
        }
        add(at);
    }
}

void PencilEraseTool::Release(const ToolPointer&)
{
    tools_.Dragging = false;
}

// The stitches drawn so far stay in the model; taking a stroke back is left to Abandon.
void PencilEraseTool::Cancel()
{
    tools_.Dragging = false;
    EndMode(false);
}

void PencilEraseTool::Abandon(bool started)
{
    if (started) {
        EditorModel& model = Model();
        if (stroke_.NewObject) {
            // The object and its undo step go as an undo takes them (nothing
            // came after them), the tool staying on.
            const bool pencil = tools_.ToolMode == ToolMode::Pencil;
            const int32_t id = model.DisplayList.empty() ? -1 : model.DisplayList.back().ItemNumber;
            {
                // The earlier value is put back afterwards rather than plain false, so a replay
                // already under way stays marked as one.
                const bool replay = model.UndoInProgress;
                model.UndoInProgress = true;
                if (pencil)
                    model.DeletePointObject(id);
                else
                    model.DeleteEraseObject(id);
                model.UndoInProgress = replay;
            }
            // The records after the newest title go first, then the title itself, which removes
            // exactly the step the press added.
            while (!model.UndoLog.empty() && model.UndoLog.back().compare(0, 6, "Title,") != 0)
                model.UndoLog.pop_back();
            if (!model.UndoLog.empty())
                model.UndoLog.pop_back();
            model.RebuildIdIndex();
            // The press cleared this flag when it made the object. Without putting it back, the
            // next stroke could join an older object on top instead of starting a new one.
            tools_.StartNewObject = stroke_.StartNewBefore;
        } else if (tools_.ToolMode == ToolMode::Pencil && !model.PointList.empty()) {
            pointitem& object = model.PointList.back();
            // New stitches are only ever appended, so cutting back to the old count removes just
            // this stroke's: 12 before and 15 now leaves the first 12. The minimum keeps `resize`
            // from padding the list with made-up points if it has become shorter.
            object.Points.resize(std::min(object.Points.size(), stroke_.Before));
            model.RefreshDisplayItem(object.ItemNumber);
        } else if (tools_.ToolMode == ToolMode::Erase && !model.EraseList.empty()) {
            eraseitem& object = model.EraseList.back();
            object.Points.resize(std::min(object.Points.size(), stroke_.Before));
            model.RefreshDisplayItem(object.ItemNumber);
        }
    }
    EditorTool::Abandon(started);
}

QString PencilEraseTool::Cursor(int32_t) const
{
    return "DRAWCURSOR";
}

void PencilEraseTool::PressPencil(Qt::MouseButton button, QPoint cell)
{
    EditorModel& model = Model();
    const int32_t colour = ButtonColour(button);
    UseColour(button != Qt::RightButton);
    const auto& list = model.DisplayList;
    // Strokes in one colour go on building the pencil object on top (the
    // last one made, unless the display order has put another on top).
    const bool newObject = tools_.StartNewObject || list.empty() ||
                           list.back().DisplayType != DisplayType::PencilObject || model.PointList.empty() ||
                           model.PointList.back().ItemNumber != list.back().ItemNumber ||
                           model.PointList.back().Colour != colour;
    // Taken before the lists grow and before StartNewObject is cleared below, since Abandon needs
    // the state from before the press. Going on with an object of 12 stitches gives a count of 12;
    // a new object gives 0.
    stroke_ = {newObject, tools_.StartNewObject, newObject ? 0 : model.PointList.back().Points.size()};
    if (newObject) {
        const int32_t id = model.NextItemNumber;
        model.DisplayList.push_back(NewEntry(id, DisplayType::PencilObject));
        model.PointList.push_back({id, colour, {}});
        model.AddUndoTitle("Add Pencil Object");
        model.AddUndoRecord("Delete," + Num(id) + ",");
        ++model.NextItemNumber;
        model.RebuildIdIndex();
        tools_.StartNewObject = false;
    }
    AddPencilStitch(cell, true);
    lastCell_ = cell;
    tools_.Dragging = true;
}

// A cell is held once per object. Crossing it again in a drag returns without drawing, while a
// press passes `always` and so refreshes and draws the object even when nothing was added.
void PencilEraseTool::AddPencilStitch(QPoint cell, bool always)
{
    EditorModel& model = Model();
    if (model.PointList.empty())
        return;
    pointitem& object = model.PointList.back();
    const bool present = std::find(object.Points.begin(), object.Points.end(), cell) != object.Points.end();
    if (!present)
        object.Points.push_back(cell);
    if (present && !always)
        return;
    model.RefreshDisplayItem(object.ItemNumber);
    Host().DrawObjectOnView(DisplayType::PencilObject, object.ItemNumber);
}

// A press off the picture returns before it records anything or sets Dragging, so it starts no
// stroke.
void PencilEraseTool::PressErase(QPoint cell)
{
    EditorModel& model = Model();
    // A stitch beyond the picture has no base colour to show again.
    if (!OnPicture(model.BasePicture, cell))
        return;
    const auto& list = model.DisplayList;
    const bool newObject = tools_.StartNewObject || list.empty() || list.back().DisplayType != DisplayType::EraseObject ||
                           model.EraseList.empty() || model.EraseList.back().ItemNumber != list.back().ItemNumber;
    stroke_ = {newObject, tools_.StartNewObject, newObject ? 0 : model.EraseList.back().Points.size()};
    if (newObject) {
        const int32_t id = model.NextItemNumber;
        model.DisplayList.push_back(NewEntry(id, DisplayType::EraseObject));
        eraseitem erase;
        erase.ItemNumber = id;
        model.EraseList.push_back(erase);
        model.AddUndoTitle("Add Erase Object");
        model.AddUndoRecord("Delete," + Num(id) + ",");
        ++model.NextItemNumber;
        tools_.StartNewObject = false;
        model.RebuildIdIndex();
    }
    AddEraseStitch(cell, true);
    lastCell_ = cell;
    tools_.Dragging = true;
}

// Cells off the picture are passed over one by one, so a drag may leave the picture and come back
// without ending the stroke.
void PencilEraseTool::AddEraseStitch(QPoint cell, bool always)
{
    EditorModel& model = Model();
    if (model.EraseList.empty() || !OnPicture(model.BasePicture, cell))
        return;
    eraseitem& object = model.EraseList.back();
    const bool present = std::any_of(object.Points.begin(), object.Points.end(),
                                     [cell](const pixel& p) { return p.X == cell.x() && p.Y == cell.y(); });
    // Each stitch keeps the base picture's colour at its cell, which is why the bounds test above
    // has to come before this read.
    if (!present)
        object.Points.push_back({cell.x(), cell.y(), model.BasePicture.Pixel(cell.x(), cell.y())});
    if (present && !always)
        return;
    model.RefreshDisplayItem(object.ItemNumber);
    Host().DrawObjectOnView(DisplayType::EraseObject, object.ItemNumber);
}
