// The pointer moving over the editing view, with or without a button held:
// the position read-out, the hint of the object under the pointer, and each
// tool's drag (its feedback follows the pointer) or hover.
#include "EditorTools.h"
#include "SelectionQueries.h"
#include "ToolConstraints.h"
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
    if (EditorTool* tool = ToolFor(ToolMode)) {
        tool->Move({Qt::NoButton, buttons, shift, cell, view, false});
        return;
    }
    switch (ToolMode) {
    case ToolMode::Select:
    case ToolMode::CreateBlock:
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

// ---- Outlines that follow the pointer
