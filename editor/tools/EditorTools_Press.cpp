// The press of the mouse on the editing view: each tool starts its gesture
// (anchor and first feedback) or, for the one-click tools, does its work.
#include "ColourAreaTrace.h"
#include "EditorTools.h"
#include "SelectionQueries.h"
#include "ToolConstraints.h"
#include "ToolRecords.h"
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
    case ToolMode::LinearArray: PressLinearArray(cell, view); break;
    case ToolMode::RotateObjects:
        if (left)
            PressRotate(cell, view);
        break;
    case ToolMode::MirrorObjects:
        if (left)
            PressMirror(cell, view);
        break;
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

// ---- Polylines and free-form shapes

// ---- Auto-outline
