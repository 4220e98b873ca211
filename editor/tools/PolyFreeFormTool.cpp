/*
 * Shapes are built here corner by corner, over several presses. The first press makes the display
 * entry, the shape and its undo step; each later one saves the old contents, appends a corner and
 * generates the stitches again, as an undo step of its own. Between presses Dragging stays set and
 * moves redraw rubber lines from the last corner to the pointer. The rubber state lives in
 * `tools_`, and the same lines drawn a second time take them off, so they must go before their end
 * points change. Ending the tool keeps the shape, whose stitches are in the model already.
 */
#include "editor/tools/PolyFreeFormTool.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/ToolRecords.h"
#include "editor/model/EditorModel.h"
#include "editor/model/ObjectGeometry.h"
#include <algorithm>
#include <cmath>

using toolrecords::NewEntry;
using toolrecords::Num;

bool PolyFreeFormTool::Handles(int32_t mode) const
{
    return mode == ToolMode::PolyLine || mode == ToolMode::FreeForm;
}

void PolyFreeFormTool::Press(const ToolPointer& pointer)
{
    if (tools_.ToolMode == ToolMode::PolyLine)
        PressPolyLine(pointer.Button, pointer.Cell, pointer.View);
    else
        PressFreeForm(pointer.Cell, pointer.View);
}

void PolyFreeFormTool::Move(const ToolPointer& pointer)
{
    if (!tools_.Dragging)
        return;
    if (tools_.ToolMode == ToolMode::PolyLine)
        DragLine(pointer.Shift, pointer.Cell, pointer.View);
    else
        DragFreeForm(pointer.View);
}

// Only the poly-line ends this way; a free-form shape goes on until a press on its first corner or
// a cancel.
void PolyFreeFormTool::DoubleClick()
{
    if (tools_.ToolMode == ToolMode::PolyLine)
        Cancel();
}

// Ends the drawing but keeps the corners laid down: each has its stitches and undo step already,
// so there is nothing left to commit.
void PolyFreeFormTool::Cancel()
{
    if (tools_.ToolMode == ToolMode::PolyLine) {
        tools_.HideRubberBand([&] { Line(tools_.RubberBandStart, tools_.RubberBandEnd); });
        tools_.Dragging = false;
        EndMode(true);
        Host().SetToolButtonDown(ToolButton::PolyLine, false);
        return;
    }
    // The band holds two points while the shape has one corner and three after that, so one or two
    // lines are drawn over to take them off. They must be the stored points, as other ones would
    // leave the old lines standing.
    if (!tools_.RubberBandHidden) {
        const auto& band = tools_.FreeFormRubberBand;
        if (band.size() >= 2)
            Line(band[0], band[1]);
        if (band.size() == 3)
            Line(band[1], band[2]);
        // Marked hidden at once, because drawing the band once more would bring it back.
        tools_.RubberBandHidden = true;
    }
    tools_.FreeFormRubberBand.clear();
    tools_.Dragging = false;
    Host().RedrawImage();
    EndMode(true);
    Host().SetToolButtonDown(ToolButton::FreeForm, false);
}

void PolyFreeFormTool::Finish()
{
    Cancel();
}

QString PolyFreeFormTool::Cursor(int32_t mode) const
{
    return mode == ToolMode::PolyLine ? "LINE" : "DRAWFREEFORM";
}

void PolyFreeFormTool::PressPolyLine(Qt::MouseButton button, QPoint cell, QPoint view)
{
    if (!tools_.Dragging) {
        const int32_t id = Model().NextItemNumber;
        displaylist entry = NewEntry(id, DisplayType::PolyLine);
        // The area starts as the single cell pressed: a press on (4,7) gives 4, 7, 4, 7.
        entry.Area = {cell.x(), cell.y(), cell.x(), cell.y()};
        Model().DisplayList.push_back(entry);
        const int32_t colour = ButtonColour(button);
        UseColour(button != Qt::RightButton);
        freeformshapeitem shape;
        shape.ItemNumber = id;
        shape.OutlineColour = colour;
        // A poly-line shares its type with the free-form shapes, so the fill and closing fields
        // are set to mean an open line without a fill.
        shape.FillColour = 0;
        shape.LineWidth = Model().CurrentLineWidth;
        shape.Closed = false;
        shape.Filled = false;
        shape.Corners = {cell};
        Model().PolyLineList.push_back(std::move(shape));
        Model().AddUndoTitle("Add Polyline (" + Num(id) + ")");
        Model().AddUndoRecord("Delete," + Num(id) + ",");
        Model().RebuildIdIndex();
        ++Model().NextItemNumber;
        // The first corner is a stitch of its own already, in case no other follows.
        Services().GeneratePolyLineStitches(int(Model().PolyLineList.size()) - 1, id);
        Model().RefreshDisplayItem(id);
        Host().DrawObjectOnView(DisplayType::PolyLine, id);
        // The rubber line goes over the stitch just drawn, so that taking it off leaves the stitch.
        StartRubberBand(cell, view);
        return;
    }
    // The old rubber line goes first, while its start and end are still those it was drawn with.
    tools_.HideRubberBand([&] { Line(tools_.RubberBandStart, tools_.RubberBandEnd); });
    if (Model().PolyLineList.empty())
        return;
    const int index = int(Model().PolyLineList.size()) - 1;
    const int32_t id = Model().PolyLineList.back().ItemNumber;
    Model().AddUndoTitle("Add point to Polyline (" + Num(id) + ")");
    // Saved before the corner is appended, so that the undo step holds the line without it.
    Model().SavePolyLineContentsForUndo(id);
    Model().AddUndoRecord("ElasticBandStart," + Num(tools_.MouseDownPoint.x()) + "," + Num(tools_.MouseDownPoint.y()) + ",");
    Model().PolyLineList.back().Corners.push_back(cell);
    Services().GeneratePolyLineStitches(index, id);
    Model().RefreshDisplayItem(id);
    Host().DrawObjectOnView(DisplayType::PolyLine, id);
    StartRubberBand(cell, view);
}

// Used both to draw the rubber lines and to take them off, so both passes cover the same segments.
// Two points give one line and three give two; an empty path draws nothing.
void PolyFreeFormTool::FreeFormPath(const std::vector<QPoint>& path)
{
    if (path.size() >= 2)
        Line(path[0], path[1]);
    if (path.size() == 3)
        Line(path[1], path[2]);
}

void PolyFreeFormTool::PressFreeForm(QPoint cell, QPoint view)
{
    // Dragging is set below and cleared by Cancel, so it tells the first press of a shape from the
    // later ones.
    if (!tools_.Dragging) {
        const int32_t id = Model().NextItemNumber;
        displaylist entry = NewEntry(id, DisplayType::FreeForm);
        entry.Area = {cell.x(), cell.y(), cell.x(), cell.y()};
        Model().DisplayList.push_back(entry);
        // Both colours go into the shape, so both pending blends are honoured.
        UseColour(true);
        UseColour(false);
        freeformshapeitem shape;
        shape.ItemNumber = id;
        shape.OutlineColour = Model().ForegroundColour;
        shape.FillColour = Model().BackgroundColour;
        shape.LineWidth = Model().CurrentLineWidth;
        shape.Closed = true;
        shape.Filled = Model().FillShapes;
        shape.Corners = {cell};
        Model().FreeFormList.push_back(std::move(shape));
        Model().AddUndoTitle("Add Free Form Shape (" + Num(id) + ")");
        Model().AddUndoRecord("Delete," + Num(id) + ",");
        Model().RebuildIdIndex();
        ++Model().NextItemNumber;
        // The first corner is a stitch of its own already, in case no other follows.
        Services().GenerateFreeFormStitches(int(Model().FreeFormList.size()) - 1, id);
        Model().RefreshDisplayItem(id);
        Host().RedrawImage();
        // The rubber line goes over the redrawn view.
        tools_.Dragging = true;
        tools_.MouseDownPoint = cell;
        tools_.RubberBandStart = Host().StitchToView(cell.x(), cell.y());
        tools_.RubberBandEnd = view;
        tools_.FreeFormRubberBand.clear();
        // With the pointer exactly on the corner there is no line to draw. The flag has to match
        // what is on the view, or Cancel would draw a line where it means to remove one.
        tools_.RubberBandHidden = tools_.RubberBandEnd == tools_.RubberBandStart;
        if (!tools_.RubberBandHidden) {
            tools_.FreeFormRubberBand = {tools_.RubberBandStart, tools_.RubberBandEnd};
            FreeFormPath(tools_.FreeFormRubberBand);
        }
        return;
    }
    tools_.HideRubberBand([&] { FreeFormPath(tools_.FreeFormRubberBand); });
    if (Model().FreeFormList.empty())
        return;
    const int index = int(Model().FreeFormList.size()) - 1;
    // This refers into the list, so nothing may add or remove shapes while it is still in use
    // below.
    freeformshapeitem& shape = Model().FreeFormList.back();
    // A press on the first corner closes the shape.
    if (!shape.Corners.empty() && cell == shape.Corners.front()) {
        // No corner or undo step is added, as the shape was marked closed from its first press.
        // With only one corner so far, a second press on the same cell also ends here and leaves a
        // one-corner shape.
        tools_.CancelCurrentOperation();
        return;
    }
    const int32_t id = shape.ItemNumber;
    Model().AddUndoTitle("Add point to Free Form Shape (" + Num(id) + ")");
    Model().SaveFreeFormContentsForUndo(id);
    // The corner before this one, written before MouseDownPoint moves on. With a corner at (2,3)
    // and a press on (8,3), the record holds 2,3 and MouseDownPoint then becomes (8,3).
    Model().AddUndoRecord("ElasticBandStart," + Num(tools_.MouseDownPoint.x()) + "," + Num(tools_.MouseDownPoint.y()) + ",");
    shape.Corners.push_back(cell);
    const QPoint first = shape.Corners.front();
    Services().GenerateFreeFormStitches(index, id);
    Model().RefreshDisplayItem(id);
    Host().RedrawImage();
    tools_.MouseDownPoint = cell;
    tools_.RubberBandStart = Host().StitchToView(cell.x(), cell.y());
    tools_.RubberBandEnd = view;
    const QPoint firstView = Host().StitchToView(first.x(), first.y());
    tools_.FreeFormRubberBand.clear();
    // All three points must coincide before nothing is drawn: with the pointer resting on the last
    // corner, the line back to the first is still needed.
    tools_.RubberBandHidden = tools_.RubberBandEnd == tools_.RubberBandStart && tools_.RubberBandStart == firstView;
    if (!tools_.RubberBandHidden) {
        tools_.FreeFormRubberBand = {tools_.RubberBandStart, tools_.RubberBandEnd, firstView};
        FreeFormPath(tools_.FreeFormRubberBand);
    }
}

// With one corner the path is corner to pointer. From two corners on it also runs back to the
// first: after corners A and B, with the pointer at P, it is B, P, A, which previews the closed
// outline.
void PolyFreeFormTool::DragFreeForm(QPoint view)
{
    if (Model().FreeFormList.empty())
        return;
    tools_.HideRubberBand([&] { FreeFormPath(tools_.FreeFormRubberBand); });
    tools_.RubberBandEnd = view;
    const auto& corners = Model().FreeFormList.back().Corners;
    std::vector<QPoint> path{tools_.RubberBandStart, tools_.RubberBandEnd};
    if (corners.size() >= 2)
        path.push_back(Host().StitchToView(corners.front().x(), corners.front().y()));
    tools_.FreeFormRubberBand.clear();
    const bool onePoint = std::all_of(path.begin(), path.end(), [&](const QPoint& p) { return p == path.front(); });
    tools_.RubberBandHidden = onePoint;
    if (!onePoint) {
        tools_.FreeFormRubberBand = path;
        FreeFormPath(tools_.FreeFormRubberBand);
    }
}
