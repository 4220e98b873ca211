// The press of the mouse on the editing view: each tool starts its gesture
// (anchor and first feedback) or, for the one-click tools, does its work.
#include "ColourAreaTrace.h"
#include "EditorTools.h"
#include "SelectionQueries.h"
#include "ToolConstraints.h"
#include "ToolRecords.h"
#include "editor/library/BlockLibraryStore.h"
#include "editor/library/StitchLibraryStore.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorServices.h"
#include "editor/model/ObjectGeometry.h"
#include "platform/Ansi.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include <algorithm>
#include <cmath>

using toolrecords::NewEntry;
using toolrecords::Num;
using toolrecords::OnPicture;

namespace {

// The block that Paste As Block made and that still waits for its place.
bool PastePending(const EditorModel& model)
{
    if (model.DisplayList.empty())
        return false;
    const displaylist& e = model.DisplayList.back();
    return e.Selected && !e.Visible && e.DisplayType == DisplayType::Block;
}

} // namespace

void EditorTools::Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    bool off = false;
    const QPoint cell = host_.ViewToStitch(x, y, &off);
    if (off)
        return;
    const QPoint view(x, y);
    if (EditorTool* tool = ToolFor(ToolMode)) {
        tool->Press({button, Qt::NoButton, shift, cell, view, false});
        return;
    }
    const bool left = button == Qt::LeftButton;
    switch (ToolMode) {
    case ToolMode::Line:
    case ToolMode::Rectangle:
    case ToolMode::Circle:
    case ToolMode::CreateBlock:
    case ToolMode::MirrorArea:
    case ToolMode::FlipArea: StartRubberBand(cell, view); break;
    case ToolMode::Select:
        if (left)
            StartRubberBand(cell, view);
        break;
    case ToolMode::CopyObjects:
    case ToolMode::MoveObjects:
        if (left)
            PressCopyMove(cell, view);
        break;
    case ToolMode::EditPencilObjectPoints:
        EditPointsAt(DisplayType::PencilObject, button != Qt::RightButton, button == Qt::RightButton, cell, true);
        break;
    case ToolMode::EditEraseItem:
        EditPointsAt(DisplayType::EraseObject, button != Qt::RightButton, button == Qt::RightButton, cell, true);
        break;
    case ToolMode::EditBlock:
        EditBlockAt(button != Qt::RightButton, button == Qt::RightButton, cell);
        host_.RedrawImage();
        break;
    case ToolMode::MoveLineStart:
    case ToolMode::MoveLineEnd: PressLineEnd(cell); break;
    case ToolMode::LinearArray: PressLinearArray(cell, view); break;
    case ToolMode::RotateObjects:
        if (left)
            PressRotate(cell, view);
        break;
    case ToolMode::MirrorObjects:
        if (left)
            PressMirror(cell, view);
        break;
    case ToolMode::ChangeRectangleSize:
    case ToolMode::ChangeCircleSize:
        if (left && Dragging)
            PressChangeSize(shift, cell);
        break;
    case ToolMode::PolyLine: PressPolyLine(button, cell, view); break;
    case ToolMode::FreeForm: PressFreeForm(cell, view); break;
    case ToolMode::MovePolyLinePoints:
    case ToolMode::MoveFreeFormPoints: PressVertex(cell, view); break;
    case ToolMode::PasteAsBlock: PressPasteBlock(cell); break;
    case ToolMode::InsertLibraryBlock: PressLibraryBlock(cell, view); break;
    default: break;
    }
}

platform::Bitmap EditorTools::ComposeAtStitchScale(bool withBase)
{
    return withBase ? host_.FlattenedPicture() : host_.FlattenedObjects();
}

// ---- Rubber bands

void EditorTools::DrawRubberBand()
{
    switch (ToolMode) {
    case ToolMode::Line:
    case ToolMode::MoveLineStart:
    case ToolMode::MoveLineEnd:
    case ToolMode::PolyLine: Line(RubberBandStart, RubberBandEnd); break;
    case ToolMode::Circle:
    case ToolMode::ChangeCircleSize: BoxAndEllipse(RubberBandStart, RubberBandEnd); break;
    default: Box(RubberBandStart, RubberBandEnd); break;
    }
}

void EditorTools::StartRubberBand(QPoint cell, QPoint view)
{
    RubberBandEnd = view;
    MouseDownPoint = cell;
    RubberBandStart = host_.StitchToView(cell.x(), cell.y());
    RubberBandHidden = RubberBandEnd == RubberBandStart;
    if (!RubberBandHidden)
        DrawRubberBand();
    Dragging = true;
}

// One stitch added to or taken from the selected pencil or erase object.
void EditorTools::EditPointsAt(int32_t kind, bool add, bool remove, QPoint cell, bool redrawAlways)
{
    int item;
    if (FirstSelectedVisibleObject(model_, kind, item) < 0)
        return;
    bool changed = false;
    if (kind == DisplayType::PencilObject) {
        auto& points = model_.PointList[size_t(item)].Points;
        const auto found = std::find(points.begin(), points.end(), cell);
        if (add && found == points.end()) {
            points.push_back(cell);
            changed = true;
        } else if (!add && remove && found != points.end()) {
            points.erase(found);
            changed = true;
        }
    } else {
        auto& points = model_.EraseList[size_t(item)].Points;
        const auto found = std::find_if(points.begin(), points.end(),
                                        [cell](const pixel& p) { return p.X == cell.x() && p.Y == cell.y(); });
        if (add && found == points.end() && OnPicture(model_.BasePicture, cell)) {
            points.push_back({cell.x(), cell.y(), model_.BasePicture.Pixel(cell.x(), cell.y())});
            changed = true;
        } else if (!add && remove && found != points.end()) {
            points.erase(found);
            changed = true;
        }
    }
    if (changed || redrawAlways)
        host_.RedrawImage();
}

// ---- Copy, move, rotate, mirror and the linear array

void EditorTools::PressCopyMove(QPoint cell, QPoint view)
{
    host_.ShowPrompt(" Pick 'To' point.");
    host_.StartPromptTimer();
    RubberBandEnd = view;
    MouseDownPoint = cell;
    RubberBandStart = host_.StitchToView(cell.x(), cell.y());
    RubberBandHidden = RubberBandEnd == RubberBandStart;
    if (!RubberBandHidden)
        CopyMoveFeedback();
    Dragging = true;
}

void EditorTools::PressRotate(QPoint cell, QPoint view)
{
    host_.ShowPrompt(" Pick point that defines angle.");
    host_.StartPromptTimer();
    RubberBandEnd = view;
    MouseDownPoint = cell;
    RubberBandStart = host_.StitchToView(cell.x(), cell.y());
    if (RubberBandEnd == RubberBandStart) {
        RubberBandHidden = true;
        RubberBandAngle = 0;
    } else {
        RubberBandAngle = VectorAngleDegrees(RubberBandEnd.x() - RubberBandStart.x(), RubberBandEnd.y() - RubberBandStart.y());
        RotateFeedback();
        RubberBandHidden = false;
    }
    Dragging = true;
}

void EditorTools::PressMirror(QPoint cell, QPoint view)
{
    host_.ShowPrompt(" Pick End Point of Mirror Line.");
    host_.StartPromptTimer();
    RubberBandEnd = view;
    MouseDownPoint = cell;
    RubberBandStart = host_.StitchToView(cell.x(), cell.y());
    RubberBandHidden = RubberBandEnd == RubberBandStart;
    if (!RubberBandHidden)
        MirrorFeedback();
    Dragging = true;
}

void EditorTools::PressLinearArray(QPoint cell, QPoint view)
{
    const int entry = FirstSelectedVisible(model_, DisplayType::Block);
    if (entry < 0)
        return;
    const displaylist block = model_.DisplayList[size_t(entry)];
    if (!RubberBandHidden) {
        LinearArrayFeedback(block);
        RubberBandHidden = true;
    }
    RubberBandEnd = view;
    // The press gives the place of the last copy; the others lie evenly
    // between, each step whole stitches truncated toward zero.
    const int32_t nx = LinearArrayCount.x(), ny = LinearArrayCount.y();
    const int32_t dx = nx >= 2 ? (cell.x() - MouseDownPoint.x()) / (nx - 1) : 0;
    const int32_t dy = ny >= 2 ? (cell.y() - MouseDownPoint.y()) / (ny - 1) : 0;
    const int32_t id = block.ItemNumber;
    model_.AddUndoTitle("Linear Array of Block " + Num(id));
    model_.RecordUndoTitles = false;
    for (int32_t i = 0; i < nx; ++i)
        for (int32_t j = 0; j < ny; ++j) {
            if (i == 0 && j == 0)
                continue;
            const displaylist copy = model_.CopyBlockObject(id, i * dx, j * dy);
            if (copy.ItemNumber < 0)
                continue;
            model_.DisplayList.push_back(copy);
            model_.RefreshDisplayItem(copy.ItemNumber);
        }
    model_.RecordUndoTitles = true;
    if (model_.DeselectAfterOperation) {
        model_.DisplayList[size_t(entry)].Selected = false;
        model_.AddUndoRecord("Select," + Num(id) + ",");
    }
    Dragging = false;
    host_.SetImageCursor("TARGET");
    ToolMode = ToolMode::None;
    model_.RebuildIdIndex();
    host_.RedrawImage();
}

// ---- Changing one selected object

void EditorTools::PressLineEnd(QPoint cell)
{
    int item;
    const int entry = FirstSelectedVisibleObject(model_, DisplayType::Line, item);
    if (entry < 0)
        return;
    lineitem& line = model_.LineList[size_t(item)];
    const int32_t id = line.ItemNumber;
    model_.AddUndoTitle("Edit Line");
    model_.SaveLineContentsForUndo(id);
    if (ToolMode == ToolMode::MoveLineStart)
        line.Start = cell;
    else
        line.End = cell;
    services_.GenerateLineStitches(item, id);
    model_.RefreshDisplayItem(id);
    if (model_.DeselectAfterOperation) {
        model_.AddUndoRecord("Select," + Num(id) + ",");
        model_.DisplayList[size_t(entry)].Selected = false;
    }
    CancelCurrentOperation();
    ReleaseToolButtons();
    host_.RedrawImage();
}

void EditorTools::PressChangeSize(Qt::KeyboardModifiers shift, QPoint cell)
{
    const bool circle = ToolMode == ToolMode::ChangeCircleSize;
    if (shift & Qt::ShiftModifier)
        cell = ConstrainToSquare(cell, MouseDownPoint, model_.BasePicture.Width(), model_.BasePicture.Height());
    if (!RubberBandHidden) {
        DrawRubberBand();
        RubberBandHidden = true;
    }
    Dragging = false;
    int item;
    const int entry = FirstSelectedVisibleObject(model_, circle ? DisplayType::Circle : DisplayType::Rectangle, item);
    if (entry < 0)
        return;
    auto& list = circle ? model_.CircleList : model_.RectangleList;
    stdshapeitem& shape = list[size_t(item)];
    const int32_t id = shape.ItemNumber;
    if (circle) {
        model_.AddUndoTitle("Change Size of Circle");
        model_.SaveCircleContentsForUndo(id);
    } else {
        model_.AddUndoTitle("Change Size of Rectangle");
        model_.SaveRectangleContentsForUndo(id);
    }
    // The pressed stitch is the new far corner: the shape's last column and row.
    shape.Area.Right = cell.x();
    shape.Area.Bottom = cell.y();
    if (circle)
        services_.GenerateCircleStitches(item, id);
    else
        services_.GenerateRectangleStitches(item, id);
    model_.RefreshDisplayItem(id);
    if (model_.DeselectAfterOperation) {
        model_.AddUndoRecord("Select," + Num(id) + ",");
        model_.DisplayList[size_t(entry)].Selected = false;
    }
    CancelCurrentOperation();
    host_.RedrawImage();
}

void EditorTools::PressVertex(QPoint cell, QPoint view)
{
    const bool polyline = ToolMode == ToolMode::MovePolyLinePoints;
    int item;
    if (FirstSelectedVisibleObject(model_, polyline ? DisplayType::PolyLine : DisplayType::FreeForm, item) < 0)
        return;
    const auto& corners = (polyline ? model_.PolyLineList : model_.FreeFormList)[size_t(item)].Corners;
    if (ActiveVertex < 0 || size_t(ActiveVertex) >= corners.size())
        return;
    if (!RubberBandHidden)
        VertexHandles(corners, true, true);
    VertexHandles(corners, false, false);
    RubberBandEnd = view;
    // The corner's neighbours are the fixed ends of the rubber path; the
    // first and the last corner have only one, and follow the pointer.
    if (ActiveVertex > 0) {
        MouseDownPoint = corners[size_t(ActiveVertex) - 1];
        RubberBandStart = host_.StitchToView(MouseDownPoint.x(), MouseDownPoint.y());
    } else {
        MouseDownPoint = cell;
        RubberBandStart = view;
    }
    if (size_t(ActiveVertex) + 1 == corners.size()) {
        NextVertexPoint = cell;
        RubberBandNext = view;
    } else {
        NextVertexPoint = corners[size_t(ActiveVertex) + 1];
        RubberBandNext = host_.StitchToView(NextVertexPoint.x(), NextVertexPoint.y());
    }
    Line(RubberBandStart, RubberBandEnd);
    Line(RubberBandEnd, RubberBandNext);
    RubberBandHidden = false;
    Dragging = true;
}

// ---- Polylines and free-form shapes

void EditorTools::PressPolyLine(Qt::MouseButton button, QPoint cell, QPoint view)
{
    if (!Dragging) {
        Dragging = true;
        StartRubberBand(cell, view);
        const int32_t id = model_.NextItemNumber;
        displaylist entry = NewEntry(id, DisplayType::PolyLine);
        entry.Area = {cell.x(), cell.y(), cell.x(), cell.y()};
        model_.DisplayList.push_back(entry);
        const int32_t colour = ButtonColour(button);
        UseColour(button != Qt::RightButton);
        freeformshapeitem shape;
        shape.ItemNumber = id;
        shape.OutlineColour = colour;
        shape.FillColour = 0;
        shape.LineWidth = model_.CurrentLineWidth;
        shape.Closed = false;
        shape.Filled = false;
        shape.Corners = {cell};
        model_.PolyLineList.push_back(std::move(shape));
        model_.AddUndoTitle("Add Polyline (" + Num(id) + ")");
        model_.AddUndoRecord("Delete," + Num(id) + ",");
        model_.RebuildIdIndex();
        ++model_.NextItemNumber;
        return;
    }
    if (!RubberBandHidden) {
        Line(RubberBandStart, RubberBandEnd);
        RubberBandHidden = true;
    }
    if (model_.PolyLineList.empty())
        return;
    const int index = int(model_.PolyLineList.size()) - 1;
    const int32_t id = model_.PolyLineList.back().ItemNumber;
    model_.AddUndoTitle("Add point to Polyline (" + Num(id) + ")");
    model_.SavePolyLineContentsForUndo(id);
    model_.AddUndoRecord("ElasticBandStart," + Num(MouseDownPoint.x()) + "," + Num(MouseDownPoint.y()) + ",");
    model_.PolyLineList.back().Corners.push_back(cell);
    services_.GeneratePolyLineStitches(index, id);
    model_.RefreshDisplayItem(id);
    host_.DrawObjectOnView(DisplayType::PolyLine, id);
    StartRubberBand(cell, view);
}

void EditorTools::FreeFormPath(const std::vector<QPoint>& path)
{
    if (path.size() >= 2)
        Line(path[0], path[1]);
    if (path.size() == 3)
        Line(path[1], path[2]);
}

void EditorTools::PressFreeForm(QPoint cell, QPoint view)
{
    if (!Dragging) {
        Dragging = true;
        MouseDownPoint = cell;
        RubberBandStart = host_.StitchToView(cell.x(), cell.y());
        RubberBandEnd = view;
        FreeFormRubberBand.clear();
        RubberBandHidden = RubberBandEnd == RubberBandStart;
        if (!RubberBandHidden) {
            FreeFormRubberBand = {RubberBandStart, RubberBandEnd};
            FreeFormPath(FreeFormRubberBand);
        }
        const int32_t id = model_.NextItemNumber;
        displaylist entry = NewEntry(id, DisplayType::FreeForm);
        entry.Area = {cell.x(), cell.y(), cell.x(), cell.y()};
        model_.DisplayList.push_back(entry);
        // Both colours go into the shape, so both pending blends are honoured.
        UseColour(true);
        UseColour(false);
        freeformshapeitem shape;
        shape.ItemNumber = id;
        shape.OutlineColour = model_.ForegroundColour;
        shape.FillColour = model_.BackgroundColour;
        shape.LineWidth = model_.CurrentLineWidth;
        shape.Closed = true;
        shape.Filled = model_.FillShapes;
        shape.Corners = {cell};
        model_.FreeFormList.push_back(std::move(shape));
        model_.AddUndoTitle("Add Free Form Shape (" + Num(id) + ")");
        model_.AddUndoRecord("Delete," + Num(id) + ",");
        model_.RebuildIdIndex();
        ++model_.NextItemNumber;
        return;
    }
    if (!RubberBandHidden) {
        FreeFormPath(FreeFormRubberBand);
        RubberBandHidden = true;
    }
    if (model_.FreeFormList.empty())
        return;
    const int index = int(model_.FreeFormList.size()) - 1;
    freeformshapeitem& shape = model_.FreeFormList.back();
    // A press on the first corner closes the shape.
    if (!shape.Corners.empty() && cell == shape.Corners.front()) {
        CancelCurrentOperation();
        return;
    }
    const int32_t id = shape.ItemNumber;
    model_.AddUndoTitle("Add point to Free Form Shape (" + Num(id) + ")");
    model_.SaveFreeFormContentsForUndo(id);
    model_.AddUndoRecord("ElasticBandStart," + Num(MouseDownPoint.x()) + "," + Num(MouseDownPoint.y()) + ",");
    shape.Corners.push_back(cell);
    const QPoint first = shape.Corners.front();
    services_.GenerateFreeFormStitches(index, id);
    model_.RefreshDisplayItem(id);
    host_.RedrawImage();
    MouseDownPoint = cell;
    RubberBandStart = host_.StitchToView(cell.x(), cell.y());
    RubberBandEnd = view;
    const QPoint firstView = host_.StitchToView(first.x(), first.y());
    FreeFormRubberBand.clear();
    RubberBandHidden = RubberBandEnd == RubberBandStart && RubberBandStart == firstView;
    if (!RubberBandHidden) {
        FreeFormRubberBand = {RubberBandStart, RubberBandEnd, firstView};
        FreeFormPath(FreeFormRubberBand);
    }
}

// ---- Blocks

void EditorTools::EditBlockAt(bool paint, bool remove, QPoint cell)
{
    int item;
    if (FirstSelectedVisibleObject(model_, DisplayType::Block, item) < 0)
        return;
    blockitem& block = model_.BlockList[size_t(item)];
    // The edit view shows the block untransformed: stitches are found by their source cell.
    const auto hit = std::find_if(block.Points.begin(), block.Points.end(), [cell](const transpixel& p) {
        return p.OriginalX == cell.x() && p.OriginalY == cell.y();
    });
    if (paint) {
        if (hit != block.Points.end()) {
            hit->Colour = model_.ForegroundColour;
            hit->Transparent = false;
        } else {
            block.Points.push_back({cell.x(), cell.y(), cell.x(), cell.y(), model_.ForegroundColour, false});
            services_.ApplyBlockTransform(item, block.ItemNumber);
        }
    } else if (remove && hit != block.Points.end()) {
        block.Points.erase(hit);
    }
}

void EditorTools::PressPasteBlock(QPoint cell)
{
    ToolMode = ToolMode::None;
    host_.SetImageCursor("TARGET");
    if (!PastePending(model_))
        return;
    if (!RubberBandHidden) {
        const arearect v = host_.StitchRectToView(model_.DisplayList.back().Area);
        host_.DrawFocusRect({RubberBandEnd.x(), RubberBandEnd.y(), RubberBandEnd.x() + v.Right - v.Left,
                             RubberBandEnd.y() + v.Bottom - v.Top});
        RubberBandHidden = true;
    }
    displaylist& entry = model_.DisplayList.back();
    entry.Visible = true;
    const int32_t id = entry.ItemNumber;
    // The paste's own undo step deletes the block wherever it ends up, so the move logs nothing.
    model_.RebuildIdIndex();
    model_.UndoInProgress = true;
    model_.MoveBlockObject(id, cell.x(), cell.y());
    model_.UndoInProgress = false;
    if (model_.DeselectAfterOperation)
        model_.DisplayList.back().Selected = false;
    host_.RedrawImage();
}

void EditorTools::PressLibraryBlock(QPoint cell, QPoint view)
{
    const BlockLibraryStore& library = host_.BlockLibrary();
    const int found = library.Find(CurrentLibraryBlock);
    if (found < 0)
        return;
    const blockitem& source = library.BlockLibrary[size_t(found)].Block;
    const arearect outline = host_.StitchRectToView(source.Area);
    const auto drawOutline = [&] {
        host_.DrawFocusRect({RubberBandEnd.x(), RubberBandEnd.y(), RubberBandEnd.x() + outline.Right - outline.Left,
                             RubberBandEnd.y() + outline.Bottom - outline.Top});
    };
    if (!RubberBandHidden) {
        drawOutline();
        RubberBandHidden = true;
    }
    const arearect area{source.Area.Left + cell.x(), source.Area.Top + cell.y(), source.Area.Right + cell.x(),
                        source.Area.Bottom + cell.y()};
    const int32_t id = model_.NextItemNumber;
    displaylist entry = NewEntry(id, DisplayType::Block, "Block (" + Num(id) + ")");
    entry.Area = area;
    model_.DisplayList.push_back(entry);
    blockitem block;
    block.ItemNumber = id;
    // The first copy of a run is the master that the later copies follow.
    if (LibraryLinkMaster == -1) {
        block.Linked = false;
        block.LinkedBlock = -1;
        if (LinkLibraryBlocks)
            LibraryLinkMaster = id;
    } else {
        block.Linked = true;
        block.LinkedBlock = LibraryLinkMaster;
    }
    block.Area = area;
    block.RotationCentre = QPoint(area.Left, area.Top);
    block.Angle = 0;
    block.MirrorCentre = block.RotationCentre;
    block.Axis = 2;
    block.delta = QPoint(0, 0);
    block.Points.reserve(source.Points.size());
    for (const transpixel& p : source.Points) {
        const int32_t x = p.X + cell.x(), y = p.Y + cell.y();
        block.Points.push_back({x, y, x, y, p.Colour, false});
    }
    model_.BlockList.push_back(std::move(block));
    model_.AddUndoTitle("Add Block " + Num(id) + " from Library");
    model_.AddUndoRecord("Delete," + Num(id) + ",");
    ++model_.NextItemNumber;
    model_.RebuildIdIndex();
    model_.RefreshDisplayItem(id);
    host_.DrawObjectOnView(DisplayType::Block, id);
    host_.DrawBlockLinks();
    RubberBandEnd = view;
    drawOutline();
    RubberBandHidden = false;
}

// ---- Auto-outline
