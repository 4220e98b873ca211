/*
 * Adds a line, rectangle or ellipse from one drag. The press sets the anchor and the dragging flag
 * in the shared tools object, moves update the rubber band, and the release erases the band and
 * builds the object from the anchor and the released cell. The new record goes into the list of
 * its kind before its stitches are generated, and one undo step deletes it by id.
 */
#include "editor/tools/LineShapeTool.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/ToolConstraints.h"
#include "editor/tools/ToolRecords.h"
#include "editor/model/EditorModel.h"
#include "editor/model/ObjectGeometry.h"
#include <algorithm>
#include <cmath>

using toolrecords::NewEntry;
using toolrecords::Num;

bool LineShapeTool::Handles(int32_t mode) const
{
    return mode == ToolMode::Line || mode == ToolMode::Rectangle || mode == ToolMode::Circle;
}

void LineShapeTool::Press(const ToolPointer& pointer)
{
    StartRubberBand(pointer.Cell, pointer.View);
}

void LineShapeTool::Move(const ToolPointer& pointer)
{
    // Moves also arrive without a drag, when there is no anchor to draw from.
    if (!tools_.Dragging)
        return;
    if (tools_.ToolMode == ToolMode::Line)
        DragLine(pointer.Shift, pointer.Cell, pointer.View);
    else
        DragBox(pointer.Shift, pointer.Cell, pointer.View);
}

void LineShapeTool::Release(const ToolPointer& pointer)
{
    if (tools_.ToolMode == ToolMode::Line)
        ReleaseLine(pointer.Button, pointer.Shift, pointer.Cell, pointer.Off);
    else
        ReleaseShape(tools_.ToolMode == ToolMode::Circle, pointer.Shift, pointer.Cell, pointer.Off);
}

void LineShapeTool::Cancel()
{
    // The mode is read before EndMode, because the button handling below depends on the mode being
    // cancelled.
    const int32_t mode = tools_.ToolMode;
    // The band must go while the mode still stands, since the mode decides whether a line, a box
    // or an ellipse is drawn.
    tools_.HideRubberBand([&] { DrawRubberBand(); });
    tools_.Dragging = false;
    EndMode(true);
    if (mode != ToolMode::Line)
        for (ToolButton b : {ToolButton::Select, ToolButton::Rectangle, ToolButton::Circle, ToolButton::Block})
            Host().SetToolButtonDown(b, false);
}

QString LineShapeTool::Cursor(int32_t mode) const
{
    return mode == ToolMode::Line ? "LINE" : mode == ToolMode::Rectangle ? "DRAWRECTANGLE" : "DRAWCIRCLE";
}

QString LineShapeTool::Hint(int32_t mode) const
{
    const QString width = QString::number(Model().CurrentLineWidth);
    return mode == ToolMode::Line        ? "Line Tool, Width = " + width
           : mode == ToolMode::Rectangle ? "Draw Rectangle, Line Width = " + width
                                         : "Draw Ellipse/Circle, Line Width = " + width;
}

void LineShapeTool::ReleaseLine(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint cell, bool off)
{
    // Returning before any state changes leaves the drag and its band as they were.
    if (off)
        return;
    if (shift & Qt::ShiftModifier) {
        // The longer displacement wins and the other is flattened. From (10,10), a release at
        // (18,13) ends at (18,10); a tie such as (15,15) becomes vertical and ends at (10,15).
        if (std::abs(cell.x() - tools_.MouseDownPoint.x()) > std::abs(cell.y() - tools_.MouseDownPoint.y()))
            cell.setY(tools_.MouseDownPoint.y());
        else
            cell.setX(tools_.MouseDownPoint.x());
    }
    tools_.HideRubberBand([&] { Line(tools_.RubberBandStart, tools_.RubberBandEnd); });
    tools_.Dragging = false;
    // The button of the release picks the colour: right takes the background, any other the
    // foreground.
    const int32_t colour = ButtonColour(button);
    UseColour(button != Qt::RightButton);

    const int32_t id = Model().NextItemNumber;
    Model().DisplayList.push_back(NewEntry(id, DisplayType::Line));
    lineitem line;
    line.ItemNumber = id;
    line.Colour = colour;
    line.LineWidth = Model().CurrentLineWidth;
    line.Start = tools_.MouseDownPoint;
    line.End = cell;
    Model().LineList.push_back(line);
    // The generator is given the record's position, so the line has to be in the list already; it
    // was just appended, hence size - 1.
    Services().GenerateLineStitches(int(Model().LineList.size()) - 1, id);
    Model().AddUndoTitle("Add Line " + Num(id));
    Model().AddUndoRecord("Delete," + Num(id) + ",");
    // The id is used up only now that the entry, the line and the undo record all carry it.
    ++Model().NextItemNumber;
    Model().RebuildIdIndex();
    Model().RefreshDisplayItem(id);
    Host().DrawObjectOnView(DisplayType::Line, id);
}

// The direction of the drag does not matter, because the box is built from the smaller and larger
// coordinates: from (9,7) to (4,12) it spans columns 4 to 9 and rows 7 to 12.
void LineShapeTool::ReleaseShape(bool circle, Qt::KeyboardModifiers shift, QPoint cell, bool off)
{
    if (off)
        return;
    // The shorter side sets the square: from (10,10), a release at (18,13) becomes (13,13).
    if (shift & Qt::ShiftModifier)
        cell = Square(cell);
    tools_.HideRubberBand([&] { DrawRubberBand(); });
    tools_.Dragging = false;
    // A shape takes both colours whichever button was used, so both pending blends are settled
    // before the colours are read below.
    UseColour(true);
    UseColour(false);

    const int32_t id = Model().NextItemNumber;
    const int32_t kind = circle ? DisplayType::Circle : DisplayType::Rectangle;
    Model().DisplayList.push_back(NewEntry(id, kind));
    stdshapeitem shape;
    shape.ItemNumber = id;
    shape.OutlineColour = Model().ForegroundColour;
    shape.FillColour = Model().BackgroundColour;
    shape.OutlineWidth = Model().CurrentLineWidth;
    // The shape's box: its first and last column and row.
    shape.Area = {std::min(tools_.MouseDownPoint.x(), cell.x()), std::min(tools_.MouseDownPoint.y(), cell.y()),
                  std::max(tools_.MouseDownPoint.x(), cell.x()), std::max(tools_.MouseDownPoint.y(), cell.y())};
    shape.Shape = circle ? 4 : 0;
    shape.Filled = Model().FillShapes;
    // One reference serves the append and the position passed to the generator, so both mean the
    // same list.
    auto& list = circle ? Model().CircleList : Model().RectangleList;
    list.push_back(shape);
    if (circle)
        Services().GenerateCircleStitches(int(list.size()) - 1, id);
    else
        Services().GenerateRectangleStitches(int(list.size()) - 1, id);
    Model().RebuildIdIndex();
    Model().RefreshDisplayItem(id);
    Model().AddUndoTitle((circle ? "Add Ellipse/Circle " : "Add Rectangle ") + Num(id));
    Model().AddUndoRecord("Delete," + Num(id) + ",");
    ++Model().NextItemNumber;
    Host().DrawObjectOnView(kind, id);
}
