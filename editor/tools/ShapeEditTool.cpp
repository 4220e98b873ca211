/*
 * Turns pointer events into edits of the first selected visible object of the kind that the tool
 * mode stands for. The handlers look the object up again on each event, so what lasts between
 * events is the state in tools_ and the VertexMoved flag. Line ends and sizes are written on a
 * press; pencil and erase stitches change on press and while a button is held. Moving a corner
 * takes three events in order: Move picks ActiveVertex, Press starts the rubber path, Release
 * writes the corner.
 */
#include "editor/tools/ShapeEditTool.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/SelectionQueries.h"
#include "editor/tools/ToolConstraints.h"
#include "editor/tools/ToolRecords.h"
#include "editor/model/EditorModel.h"
#include "editor/model/ObjectGeometry.h"
#include <algorithm>
#include <cmath>

using toolrecords::NewEntry;
using toolrecords::Num;
using toolrecords::OnPicture;

namespace {

bool EditsPoints(int32_t mode)
{
    return mode == ToolMode::EditPencilObjectPoints || mode == ToolMode::EditEraseItem;
}

bool MovesLineEnd(int32_t mode)
{
    return mode == ToolMode::MoveLineStart || mode == ToolMode::MoveLineEnd;
}

bool ChangesSize(int32_t mode)
{
    return mode == ToolMode::ChangeRectangleSize || mode == ToolMode::ChangeCircleSize;
}

bool MovesCorners(int32_t mode)
{
    return mode == ToolMode::MovePolyLinePoints || mode == ToolMode::MoveFreeFormPoints;
}

// Any mode but the pencil one counts as the erase object, so callers test EditsPoints first.
int32_t PointKind(int32_t mode)
{
    return mode == ToolMode::EditPencilObjectPoints ? DisplayType::PencilObject : DisplayType::EraseObject;
}

} // namespace

bool ShapeEditTool::Handles(int32_t mode) const
{
    return EditsPoints(mode) || MovesLineEnd(mode) || ChangesSize(mode) || MovesCorners(mode);
}

void ShapeEditTool::Press(const ToolPointer& pointer)
{
    const int32_t mode = tools_.ToolMode;
    if (EditsPoints(mode))
        EditPointsAt(PointKind(mode), pointer.Button != Qt::RightButton, pointer.Button == Qt::RightButton,
                     pointer.Cell, true);
    else if (MovesLineEnd(mode))
        PressLineEnd(pointer.Cell);
    else if (ChangesSize(mode)) {
        if (pointer.Button == Qt::LeftButton && tools_.Dragging)
            PressChangeSize(pointer.Shift, pointer.Cell);
    } else
        PressVertex(pointer.Cell, pointer.View);
}

void ShapeEditTool::Move(const ToolPointer& pointer)
{
    const int32_t mode = tools_.ToolMode;
    if (EditsPoints(mode)) {
        // Painting wins when the left or middle button is held together with the right one. With
        // no button held both flags are false and EditPointsAt changes nothing.
        const bool paint = pointer.Buttons & (Qt::LeftButton | Qt::MiddleButton);
        const bool clear = !paint && (pointer.Buttons & Qt::RightButton);
        EditPointsAt(PointKind(mode), paint, clear, pointer.Cell, false);
    } else if (MovesLineEnd(mode)) {
        if (tools_.Dragging)
            DragLine(pointer.Shift, pointer.Cell, pointer.View);
    } else if (ChangesSize(mode)) {
        if (tools_.Dragging)
            DragBox(pointer.Shift, pointer.Cell, pointer.View);
    } else {
        MoveVertex(pointer.Cell, pointer.View);
    }
}

void ShapeEditTool::Release(const ToolPointer& pointer)
{
    if (MovesCorners(tools_.ToolMode))
        ReleaseVertexMove(pointer.Cell);
}

void ShapeEditTool::DoubleClick()
{
    // Ends the move of polyline corners.
    if (tools_.ToolMode == ToolMode::MovePolyLinePoints)
        Cancel();
}

void ShapeEditTool::Cancel()
{
    // Leaving a point edit takes its changes back, while corner moves stay, as each release has
    // already recorded its own undo step. The mode is copied first because the button reset at the
    // end still asks for it after EndMode.
    const int32_t mode = tools_.ToolMode;
    if (EditsPoints(mode)) {
        EndMode(false);
        RollBackEdit(true);
        return;
    }
    if (MovesCorners(mode)) {
        EndVertexMove(mode == ToolMode::MovePolyLinePoints ? DisplayType::PolyLine : DisplayType::FreeForm);
        EndMode(true);
        return;
    }
    // Drawing the band a second time at the same points takes it off the view, so it has to be
    // drawn in the shape the drag used, before anything changes its ends.
    if (!tools_.RubberBandHidden) {
        if (MovesLineEnd(mode))
            Line(tools_.RubberBandStart, tools_.RubberBandEnd);
        else
            DrawRubberBand();
        tools_.RubberBandHidden = true;
    }
    tools_.Dragging = false;
    EndMode(true);
    if (ChangesSize(mode))
        for (ToolButton b : {ToolButton::Select, ToolButton::Rectangle, ToolButton::Circle, ToolButton::Block})
            Host().SetToolButtonDown(b, false);
}

void ShapeEditTool::Finish()
{
    // Corner moves are already in the model, so keeping them and cancelling come to the same; the
    // line and size modes do nothing here.
    const int32_t mode = tools_.ToolMode;
    if (EditsPoints(mode))
        AcceptPointEdit(PointKind(mode));
    else if (MovesCorners(mode))
        Cancel();
}

QString ShapeEditTool::Cursor(int32_t mode) const
{
    return EditsPoints(mode) ? "DRAWCURSOR" : "TARGET";
}

// One stitch added to or taken from the selected pencil or erase object.
void ShapeEditTool::EditPointsAt(int32_t kind, bool add, bool remove, QPoint cell, bool redrawAlways)
{
    int item;
    if (FirstSelectedVisibleObject(Model(), kind, item) < 0)
        return;
    bool changed = false;
    if (kind == DisplayType::PencilObject) {
        auto& points = Model().PointList[size_t(item)].Points;
        const auto found = std::find(points.begin(), points.end(), cell);
        // A stitch is held once: adding one that is there, or removing one that is not, leaves the
        // list as it is. This lets a drag pass over the same stitch repeatedly.
        if (add && found == points.end()) {
            points.push_back(cell);
            changed = true;
        } else if (!add && remove && found != points.end()) {
            points.erase(found);
            changed = true;
        }
    } else {
        auto& points = Model().EraseList[size_t(item)].Points;
        const auto found = std::find_if(points.begin(), points.end(),
                                        [cell](const pixel& p) { return p.X == cell.x() && p.Y == cell.y(); });
        // An erase point keeps the base picture's colour at that stitch, so the stitch must lie on
        // the picture before Pixel is read. Pencil points hold just a position and are not tested.
        if (add && found == points.end() && OnPicture(Model().BasePicture, cell)) {
            points.push_back({cell.x(), cell.y(), Model().BasePicture.Pixel(cell.x(), cell.y())});
            changed = true;
        } else if (!add && remove && found != points.end()) {
            points.erase(found);
            changed = true;
        }
    }
    if (changed || redrawAlways)
        Host().RedrawImage();
}

void ShapeEditTool::AcceptPointEdit(int32_t kind)
{
    tools_.ToolMode = ToolMode::None;
    const int entry = FirstSelectedVisible(Model(), kind);
    // The re-selection goes on record along with the deselection; for item 12 the record is
    // "Select,12,".
    if (entry >= 0 && Model().DeselectAfterOperation) {
        displaylist& e = Model().DisplayList[size_t(entry)];
        Model().AddUndoRecord("Select," + std::to_string(e.ItemNumber) + ",");
        e.Selected = false;
    }
    Host().ShowPalettes(true);
    Host().RestoreSwatches();
    Host().StartPromptTimer();
    Host().SetImageCursor("TARGET");
    if (entry >= 0)
        Model().RefreshDisplayItem(Model().DisplayList[size_t(entry)].ItemNumber);
    Host().RedrawImage();
}

void ShapeEditTool::PressLineEnd(QPoint cell)
{
    int item;
    const int entry = FirstSelectedVisibleObject(Model(), DisplayType::Line, item);
    if (entry < 0)
        return;
    lineitem& line = Model().LineList[size_t(item)];
    const int32_t id = line.ItemNumber;
    // The old contents must be saved before the end is changed; saved later, they would hold the
    // new position.
    Model().AddUndoTitle("Edit Line");
    Model().SaveLineContentsForUndo(id);
    if (tools_.ToolMode == ToolMode::MoveLineStart)
        line.Start = cell;
    else
        line.End = cell;
    Services().GenerateLineStitches(item, id);
    Model().RefreshDisplayItem(id);
    if (Model().DeselectAfterOperation) {
        Model().AddUndoRecord("Select," + Num(id) + ",");
        Model().DisplayList[size_t(entry)].Selected = false;
    }
    tools_.CancelCurrentOperation();
    tools_.ReleaseToolButtons();
    Host().RedrawImage();
}

// Left and Top stay where they are and the far corner moves: with Left at 10, a press in column 25
// leaves the shape on columns 10 to 25, 16 in all. Shift first forces the pressed stitch to a
// square with the mouse-down point.
void ShapeEditTool::PressChangeSize(Qt::KeyboardModifiers shift, QPoint cell)
{
    const bool circle = tools_.ToolMode == ToolMode::ChangeCircleSize;
    if (shift & Qt::ShiftModifier)
        cell = ConstrainToSquare(cell, tools_.MouseDownPoint, Model().BasePicture.Width(), Model().BasePicture.Height());
    tools_.HideRubberBand([&] { DrawRubberBand(); });
    tools_.Dragging = false;
    int item;
    const int entry = FirstSelectedVisibleObject(Model(), circle ? DisplayType::Circle : DisplayType::Rectangle, item);
    if (entry < 0)
        return;
    auto& list = circle ? Model().CircleList : Model().RectangleList;
    stdshapeitem& shape = list[size_t(item)];
    const int32_t id = shape.ItemNumber;
    if (circle) {
        Model().AddUndoTitle("Change Size of Circle");
        Model().SaveCircleContentsForUndo(id);
    } else {
        Model().AddUndoTitle("Change Size of Rectangle");
        Model().SaveRectangleContentsForUndo(id);
    }
    // The pressed stitch is the new far corner: the shape's last column and row.
    shape.Area.Right = cell.x();
    shape.Area.Bottom = cell.y();
    if (circle)
        Services().GenerateCircleStitches(item, id);
    else
        Services().GenerateRectangleStitches(item, id);
    Model().RefreshDisplayItem(id);
    if (Model().DeselectAfterOperation) {
        Model().AddUndoRecord("Select," + Num(id) + ",");
        Model().DisplayList[size_t(entry)].Selected = false;
    }
    tools_.CancelCurrentOperation();
    Host().RedrawImage();
}

void ShapeEditTool::PressVertex(QPoint cell, QPoint view)
{
    const bool polyline = tools_.ToolMode == ToolMode::MovePolyLinePoints;
    int item;
    if (FirstSelectedVisibleObject(Model(), polyline ? DisplayType::PolyLine : DisplayType::FreeForm, item) < 0)
        return;
    const auto& corners = (polyline ? Model().PolyLineList : Model().FreeFormList)[size_t(item)].Corners;
    // MoveVertex picks the corner while hovering; a negative or outdated index makes the press do
    // nothing.
    if (tools_.ActiveVertex < 0 || size_t(tools_.ActiveVertex) >= corners.size())
        return;
    // The hover handles include the active corner and its two extra frames. They are drawn over
    // once more to remove them, then the other corners alone get theirs back for the drag.
    if (!tools_.RubberBandHidden)
        VertexHandles(corners, true, true);
    VertexHandles(corners, false, false);
    // With three corners and the middle one active, the path runs from corner 0 through the
    // pointer to corner 2. With corner 0 active the start lies under the pointer, so the first
    // line has no length.
    tools_.RubberBandEnd = view;
    // The corner's neighbours are the fixed ends of the rubber path; the
    // first and the last corner have only one, and follow the pointer.
    if (tools_.ActiveVertex > 0) {
        tools_.MouseDownPoint = corners[size_t(tools_.ActiveVertex) - 1];
        tools_.RubberBandStart = Host().StitchToView(tools_.MouseDownPoint.x(), tools_.MouseDownPoint.y());
    } else {
        tools_.MouseDownPoint = cell;
        tools_.RubberBandStart = view;
    }
    if (size_t(tools_.ActiveVertex) + 1 == corners.size()) {
        tools_.NextVertexPoint = cell;
        tools_.RubberBandNext = view;
    } else {
        tools_.NextVertexPoint = corners[size_t(tools_.ActiveVertex) + 1];
        tools_.RubberBandNext = Host().StitchToView(tools_.NextVertexPoint.x(), tools_.NextVertexPoint.y());
    }
    Line(tools_.RubberBandStart, tools_.RubberBandEnd);
    Line(tools_.RubberBandEnd, tools_.RubberBandNext);
    tools_.RubberBandHidden = false;
    tools_.Dragging = true;
}

// Before the press this just marks the corner nearest the pointer; during the drag it redraws the
// two lines that meet at the active corner. The corner itself is not written until
// ReleaseVertexMove.
void ShapeEditTool::MoveVertex(QPoint cell, QPoint view)
{
    const bool polyline = tools_.ToolMode == ToolMode::MovePolyLinePoints;
    int item;
    if (FirstSelectedVisibleObject(Model(), polyline ? DisplayType::PolyLine : DisplayType::FreeForm, item) < 0)
        return;
    const auto& corners = (polyline ? Model().PolyLineList : Model().FreeFormList)[size_t(item)].Corners;
    if (corners.empty())
        return;
    if (!tools_.Dragging) {
        // The old handles must go before ActiveVertex changes, since it decides which corner wears
        // the extra frames.
        tools_.HideRubberBand([&] { VertexHandles(corners, true, true); });
        // The nearest corner; of equally near ones the first.
        const auto distance = [cell](QPoint c) {
            // Squares are compared in 64 bits, without a root. From stitch (5,5), corners (2,1)
            // and (9,8) both give 25, and the earlier one in the list stays active.
            const int64_t dx = c.x() - cell.x(), dy = c.y() - cell.y();
            return dx * dx + dy * dy;
        };
        tools_.ActiveVertex = 0;
        for (size_t k = 1; k < corners.size(); ++k)
            if (distance(corners[k]) < distance(corners[size_t(tools_.ActiveVertex)]))
                tools_.ActiveVertex = int32_t(k);
        tools_.RubberBandEnd = view;
        VertexHandles(corners, true, true);
        tools_.RubberBandHidden = false;
        return;
    }
    if (tools_.ActiveVertex < 0 || size_t(tools_.ActiveVertex) >= corners.size())
        return;
    // One function both draws and removes the feedback, so the two passes cover the same lines. It
    // reads the band's ends when called, which is why hiding comes before they are set.
    const auto feedback = [&] {
        VertexHandles(corners, false, false);
        Line(tools_.RubberBandStart, tools_.RubberBandEnd);
        Line(tools_.RubberBandEnd, tools_.RubberBandNext);
    };
    tools_.HideRubberBand([&] { feedback(); });
    tools_.RubberBandEnd = view;
    if (tools_.ActiveVertex == 0) {
        tools_.MouseDownPoint = cell;
        tools_.RubberBandStart = view;
    }
    if (size_t(tools_.ActiveVertex) + 1 == corners.size()) {
        tools_.NextVertexPoint = cell;
        tools_.RubberBandNext = view;
    }
    feedback();
    tools_.RubberBandHidden = false;
}

// Writes one corner as an undo step of its own and leaves the mode on, so the next corner can be
// picked at once.
void ShapeEditTool::ReleaseVertexMove(QPoint cell)
{
    const bool polyline = tools_.ToolMode == ToolMode::MovePolyLinePoints;
    const int32_t kind = polyline ? DisplayType::PolyLine : DisplayType::FreeForm;
    int item;
    const int entry = FirstSelectedVisibleObject(Model(), kind, item);
    if (entry < 0)
        return;
    auto& list = polyline ? Model().PolyLineList : Model().FreeFormList;
    freeformshapeitem& shape = list[size_t(item)];
    if (!tools_.Dragging || tools_.ActiveVertex < 0 || size_t(tools_.ActiveVertex) >= shape.Corners.size())
        return;
    tools_.HideRubberBand([&] {
        VertexHandles(shape.Corners, false, false);
        Line(tools_.RubberBandStart, tools_.RubberBandEnd);
        Line(tools_.RubberBandEnd, tools_.RubberBandNext);
    });
    tools_.Dragging = false;
    const int32_t id = shape.ItemNumber;
    if (polyline) {
        Model().AddUndoTitle("Move Polyline Point");
        Model().SavePolyLineContentsForUndo(id);
    } else {
        Model().AddUndoTitle("Move Free-Form Shape Point");
        Model().SaveFreeFormContentsForUndo(id);
    }
    // Tells EndVertexMove that a step exists for the re-selection to join.
    VertexMoved() = true;
    shape.Corners[size_t(tools_.ActiveVertex)] = cell;
    if (polyline)
        Services().GeneratePolyLineStitches(item, id);
    else
        Services().GenerateFreeFormStitches(item, id);
    Model().RefreshDisplayItem(id);
    Host().RedrawImage();
    // The handles are drawn on top of the fresh image, at the corner's new place. Marking the band
    // visible makes the next move take them off first.
    VertexHandles(list[size_t(item)].Corners, true, true);
    tools_.RubberBandHidden = false;
}

void ShapeEditTool::EndVertexMove(int32_t kind)
{
    int item;
    const int entry = FirstSelectedVisibleObject(Model(), kind, item);
    if (entry >= 0) {
        tools_.Dragging = false;
        displaylist& e = Model().DisplayList[size_t(entry)];
        if (Model().DeselectAfterOperation && e.Selected) {
            // The re-selection belongs to the last vertex move's step; without
            // a move there is no step of the mode to join.
            if (VertexMoved())
                Model().AddUndoRecord("Select," + std::to_string(e.ItemNumber) + ",");
            e.Selected = false;
        }
    }
    // Both are reset even when no object was found, so the next corner edit starts with no corner
    // picked and no move recorded.
    tools_.ActiveVertex = -1;
    VertexMoved() = false;
    Host().RedrawImage();
}

// Two calls with the same corners, flags and ActiveVertex cancel out, so a removal has to repeat
// the flags of the drawing. At zoom 10 a corner at view point (40,60) is framed with margin 1 from
// (39,59) to (51,71); the active flag adds margins 3 and 5 around the active corner.
void ShapeEditTool::VertexHandles(const std::vector<QPoint>& corners, bool all, bool active)
{
    const int zoom = Host().Zoom();
    const auto frame = [&](QPoint corner, int margin) {
        const QPoint v = Host().StitchToView(corner.x(), corner.y());
        Host().DrawFocusRect({v.x() - margin, v.y() - margin, v.x() + zoom + margin, v.y() + zoom + margin});
    };
    for (size_t k = 0; k < corners.size(); ++k)
        if (all || int32_t(k) != tools_.ActiveVertex)
            frame(corners[k], 1);
    if (active && tools_.ActiveVertex >= 0 && size_t(tools_.ActiveVertex) < corners.size()) {
        frame(corners[size_t(tools_.ActiveVertex)], 3);
        frame(corners[size_t(tools_.ActiveVertex)], 5);
    }
}
