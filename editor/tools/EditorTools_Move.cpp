// The pointer moving over the editing view, with or without a button held:
// the position read-out, the hint of the object under the pointer, and each
// tool's drag (its feedback follows the pointer) or hover.
#include "editor/tools/EditorTools.h"
#include "editor/tools/SelectionQueries.h"
#include "editor/tools/ToolConstraints.h"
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

void EditorTools::PictureMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y)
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
    // A drag given up drags no more while its buttons stay down. (With none
    // down, a release the view was not told of, taken by a menu, ended it.)
    if (buttons == Qt::NoButton) {
        gestureButton_ = Qt::NoButton;
        gestureAbandoned_ = false;
    } else if (gestureAbandoned_) {
        return;
    }
    if (EditorTool* tool = ToolFor(ToolMode))
        tool->Move({Qt::NoButton, buttons, shift, cell, view, false});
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

void EditorTools::HideRubberBand(const std::function<void()>& draw)
{
    if (!RubberBandHidden) {
        draw();
        RubberBandHidden = true;
    }
}

void EditorTools::MoveRubberBand(QPoint end, const std::function<void()>& draw)
{
    HideRubberBand(draw);
    RubberBandEnd = end;
    draw();
    RubberBandHidden = false;
}

void EditorTools::DragLine(Qt::KeyboardModifiers shift, QPoint cell, QPoint view)
{
    QPoint end = view;
    if (shift & Qt::ShiftModifier) {
        const QPoint c = ConstrainToLine(cell, MouseDownPoint);
        end = host_.StitchToView(c.x(), c.y());
    }
    MoveRubberBand(end, [&] { DrawRubberBand(); });
}

void EditorTools::DragBox(Qt::KeyboardModifiers shift, QPoint cell, QPoint view)
{
    QPoint end = view;
    if ((shift & Qt::ShiftModifier) && ToolMode != ToolMode::Select) {
        const QPoint c = ConstrainToSquare(cell, MouseDownPoint, model_.BasePicture.Width(), model_.BasePicture.Height());
        end = host_.StitchToView(c.x(), c.y());
    }
    MoveRubberBand(end, [&] { DrawRubberBand(); });
}

// ---- Hover tools

// ---- Free-form shapes and corners

// ---- Outlines that follow the pointer
