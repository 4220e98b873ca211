// The pointer moving over the editing view, with or without a button held:
// the position read-out, the hint of the object under the pointer, and each
// tool's drag (its feedback follows the pointer) or hover.
#include "EditorTools.h"
#include "SelectionQueries.h"
#include "ToolConstraints.h"
#include "editor/library/BlockLibraryStore.h"
#include "editor/library/StitchLibraryStore.h"
#include "editor/model/EditorModel.h"
#include "editor/model/ObjectGeometry.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include <algorithm>
#include <cmath>

namespace {

QString Decimal(double value) { return QString::fromStdString(platform::FloatToStr(value)); }

} // namespace

void EditorTools::Image1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y)
{
    bool off = false;
    const QPoint cell = host_.ViewToStitch(x, y, &off);
    if (off) {
        // A drag under way is neither extended nor ended off the picture.
        host_.ShowPosition(" X = ---", " Y = ---");
        return;
    }
    const QPoint view(x, y);
    ShowReadOut(cell, view);
    const bool paint = buttons & (Qt::LeftButton | Qt::MiddleButton);
    const bool clear = !paint && (buttons & Qt::RightButton);
    if (EditorTool* tool = ToolFor(ToolMode)) {
        tool->Move({Qt::NoButton, buttons, shift, cell, view, false});
        return;
    }
    switch (ToolMode) {
    case ToolMode::Line:
    case ToolMode::MoveLineStart:
    case ToolMode::MoveLineEnd:
    case ToolMode::PolyLine:
        if (Dragging)
            DragLine(shift, cell, view);
        break;
    case ToolMode::Rectangle:
    case ToolMode::Circle:
    case ToolMode::Select:
    case ToolMode::CreateBlock:
    case ToolMode::ChangeRectangleSize:
    case ToolMode::ChangeCircleSize:
    case ToolMode::MirrorArea:
    case ToolMode::FlipArea:
        if (Dragging)
            DragBox(shift, cell, view);
        break;
    case ToolMode::CopyObjects:
    case ToolMode::MoveObjects:
        if (Dragging)
            DragCopyMove(shift, cell, view);
        break;
    case ToolMode::EditPencilObjectPoints: EditPointsAt(DisplayType::PencilObject, paint, clear, cell, false); break;
    case ToolMode::EditEraseItem: EditPointsAt(DisplayType::EraseObject, paint, clear, cell, false); break;
    case ToolMode::EditBlock:
        if (paint || clear) {
            EditBlockAt(paint, clear, cell);
            host_.RedrawImage();
        }
        break;
    case ToolMode::LinearArray: DragLinearArray(view); break;
    case ToolMode::RotateObjects:
        if (Dragging && (buttons & Qt::LeftButton))
            DragRotate(shift, view);
        break;
    case ToolMode::MirrorObjects:
        if (Dragging && (buttons & Qt::LeftButton)) {
            if (!RubberBandHidden)
                MirrorFeedback();
            RubberBandEnd = view;
            MirrorFeedback();
            RubberBandHidden = false;
        }
        break;
    case ToolMode::FreeForm:
        if (Dragging)
            DragFreeForm(view);
        break;
    case ToolMode::MovePolyLinePoints:
    case ToolMode::MoveFreeFormPoints: MoveVertex(cell, view); break;
    case ToolMode::PasteAsBlock: {
        const auto& list = model_.DisplayList;
        if (!list.empty() && list.back().Selected && !list.back().Visible &&
            list.back().DisplayType == DisplayType::Block)
            DragBlockOutline(list.back().Area, view);
        break;
    }
    case ToolMode::InsertLibraryBlock: {
        const BlockLibraryStore& library = host_.BlockLibrary();
        const int found = library.Find(CurrentLibraryBlock);
        if (found >= 0)
            DragBlockOutline(library.BlockLibrary[size_t(found)].Block.Area, view);
        break;
    }
    default: break;
    }
}

void EditorTools::ShowReadOut(QPoint cell, QPoint view)
{
    const bool backStitch = ToolMode == ToolMode::MoveBackStitchStart || ToolMode == ToolMode::MoveBackStitchEnd ||
                            ToolMode == ToolMode::BackStitch;
    if (backStitch) {
        const QPointF p = SnapToGrid(host_.ViewToStitchF(view.x(), view.y()), host_.SnapInterval());
        host_.ShowPosition(" X = " + Decimal(p.x()), " Y = " + Decimal(p.y()));
    } else {
        host_.ShowPosition(" X = " + QString::number(cell.x()), " Y = " + QString::number(cell.y()));
    }
    const int hit = FindObjectAt(cell.x(), cell.y(), view.x(), view.y());
    host_.SetImageHint(hit >= 0 ? platform::FromAnsi(model_.DisplayList[size_t(hit)].UndoName) : "Background Image");
}

// ---- Rubber bands

void EditorTools::DragLine(Qt::KeyboardModifiers shift, QPoint cell, QPoint view)
{
    QPoint end = view;
    if (shift & Qt::ShiftModifier) {
        const QPoint c = ConstrainToLine(cell, MouseDownPoint);
        end = host_.StitchToView(c.x(), c.y());
    }
    if (!RubberBandHidden) {
        DrawRubberBand();
        RubberBandHidden = true;
    }
    RubberBandEnd = end;
    DrawRubberBand();
    RubberBandHidden = false;
}

void EditorTools::DragBox(Qt::KeyboardModifiers shift, QPoint cell, QPoint view)
{
    QPoint end = view;
    if ((shift & Qt::ShiftModifier) && ToolMode != ToolMode::Select) {
        const QPoint c = ConstrainToSquare(cell, MouseDownPoint, model_.BasePicture.Width(), model_.BasePicture.Height());
        end = host_.StitchToView(c.x(), c.y());
    }
    if (!RubberBandHidden) {
        DrawRubberBand();
        RubberBandHidden = true;
    }
    RubberBandEnd = end;
    DrawRubberBand();
    RubberBandHidden = false;
}

void EditorTools::DragCopyMove(Qt::KeyboardModifiers shift, QPoint cell, QPoint view)
{
    QPoint end = view;
    if (shift & Qt::ShiftModifier) {
        const QPoint c = ConstrainToAxisMove(cell, MouseDownPoint);
        end = host_.StitchToView(c.x(), c.y());
    }
    if (!RubberBandHidden) {
        CopyMoveFeedback();
        RubberBandHidden = true;
    }
    RubberBandEnd = end;
    CopyMoveFeedback();
    RubberBandHidden = false;
}

void EditorTools::DragLinearArray(QPoint view)
{
    const int entry = FirstSelectedVisible(model_, DisplayType::Block);
    if (entry < 0)
        return;
    const displaylist& block = model_.DisplayList[size_t(entry)];
    if (!RubberBandHidden)
        LinearArrayFeedback(block);
    RubberBandEnd = view;
    LinearArrayFeedback(block);
    RubberBandHidden = false;
}

void EditorTools::DragRotate(Qt::KeyboardModifiers shift, QPoint view)
{
    if (!RubberBandHidden) {
        RotateFeedback();
        RubberBandHidden = true;
    }
    const int32_t dx = view.x() - RubberBandStart.x(), dy = view.y() - RubberBandStart.y();
    double angle = VectorAngleDegrees(dx, dy);
    if (shift & Qt::ShiftModifier)
        angle = std::floor(angle / 15 + 0.5) * 15;
    RubberBandAngle = angle;
    // The radius line points in the (snapped) direction at the pointer's distance.
    const int32_t radius = int32_t(std::trunc(std::sqrt(double(dx) * dx + double(dy) * dy) + 0.5));
    RubberBandEnd = RotatePointAboutCentre(angle, RubberBandStart.x(), RubberBandStart.y(), RubberBandStart.x() + radius,
                                           RubberBandStart.y());
    RotateFeedback();
    RubberBandHidden = false;
}

// ---- Hover tools

// ---- Free-form shapes and corners

void EditorTools::DragFreeForm(QPoint view)
{
    if (model_.FreeFormList.empty())
        return;
    if (!RubberBandHidden) {
        FreeFormPath(FreeFormRubberBand);
        RubberBandHidden = true;
    }
    RubberBandEnd = view;
    const auto& corners = model_.FreeFormList.back().Corners;
    std::vector<QPoint> path{RubberBandStart, RubberBandEnd};
    if (corners.size() >= 2)
        path.push_back(host_.StitchToView(corners.front().x(), corners.front().y()));
    FreeFormRubberBand.clear();
    const bool onePoint = std::all_of(path.begin(), path.end(), [&](const QPoint& p) { return p == path.front(); });
    RubberBandHidden = onePoint;
    if (!onePoint) {
        FreeFormRubberBand = path;
        FreeFormPath(FreeFormRubberBand);
    }
}

void EditorTools::MoveVertex(QPoint cell, QPoint view)
{
    const bool polyline = ToolMode == ToolMode::MovePolyLinePoints;
    int item;
    if (FirstSelectedVisibleObject(model_, polyline ? DisplayType::PolyLine : DisplayType::FreeForm, item) < 0)
        return;
    const auto& corners = (polyline ? model_.PolyLineList : model_.FreeFormList)[size_t(item)].Corners;
    if (corners.empty())
        return;
    if (!Dragging) {
        if (!RubberBandHidden) {
            VertexHandles(corners, true, true);
            RubberBandHidden = true;
        }
        // The nearest corner; of equally near ones the first.
        const auto distance = [cell](QPoint c) {
            const int64_t dx = c.x() - cell.x(), dy = c.y() - cell.y();
            return dx * dx + dy * dy;
        };
        ActiveVertex = 0;
        for (size_t k = 1; k < corners.size(); ++k)
            if (distance(corners[k]) < distance(corners[size_t(ActiveVertex)]))
                ActiveVertex = int32_t(k);
        RubberBandEnd = view;
        VertexHandles(corners, true, true);
        RubberBandHidden = false;
        return;
    }
    if (ActiveVertex < 0 || size_t(ActiveVertex) >= corners.size())
        return;
    const auto feedback = [&] {
        VertexHandles(corners, false, false);
        Line(RubberBandStart, RubberBandEnd);
        Line(RubberBandEnd, RubberBandNext);
    };
    if (!RubberBandHidden) {
        feedback();
        RubberBandHidden = true;
    }
    RubberBandEnd = view;
    if (ActiveVertex == 0) {
        MouseDownPoint = cell;
        RubberBandStart = view;
    }
    if (size_t(ActiveVertex) + 1 == corners.size()) {
        NextVertexPoint = cell;
        RubberBandNext = view;
    }
    feedback();
    RubberBandHidden = false;
}

// ---- Outlines that follow the pointer

void EditorTools::DragBlockOutline(const arearect& area, QPoint view)
{
    const arearect v = host_.StitchRectToView(area);
    const QPoint size(v.Right - v.Left, v.Bottom - v.Top);
    const auto outline = [&] {
        host_.DrawFocusRect({RubberBandEnd.x(), RubberBandEnd.y(), RubberBandEnd.x() + size.x(), RubberBandEnd.y() + size.y()});
    };
    if (!RubberBandHidden) {
        outline();
        RubberBandHidden = true;
    }
    RubberBandEnd = view;
    outline();
    RubberBandHidden = false;
}
