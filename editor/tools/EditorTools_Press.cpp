// The press of the mouse on the editing view: each tool starts its gesture
// (anchor and first feedback) or, for the one-click tools, does its work.
#include "editor/tools/ColourAreaTrace.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/SelectionQueries.h"
#include "editor/tools/ToolConstraints.h"
#include "editor/tools/ToolRecords.h"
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

void EditorTools::PictureMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y,
                                   Qt::MouseButtons held)
{
    if (gestureAbandoned_)
        return;
    if (gestureButton_ != Qt::NoButton && button != gestureButton_ && (held & gestureButton_)) {
        // Another button during a drag gives the drag up, as Escape does,
        // and does nothing of its own.
        AbandonGesture();
        return;
    }
    gestureButton_ = button;
    gestureStartedDrag_ = false;
    gestureNextItem_ = model_.NextItemNumber;
    gestureUndoLength_ = model_.UndoLog.size();
    bool off = false;
    const QPoint cell = host_.ViewToStitch(x, y, &off);
    if (off)
        return;
    const QPoint view(x, y);
    if (EditorTool* tool = ToolFor(ToolMode)) {
        const bool dragging = Dragging;
        tool->Press({button, Qt::NoButton, shift, cell, view, false});
        gestureStartedDrag_ = !dragging && Dragging;
    }
}

void EditorTools::AbandonGesture()
{
    gestureAbandoned_ = true;
    if (EditorTool* tool = ToolFor(ToolMode))
        tool->Abandon(gestureStartedDrag_);
    gestureStartedDrag_ = false;
    // The id an object of the drag took is free again once the object went
    // with its undo step: the editor is as unchanged as before the drag.
    if (model_.NextItemNumber > gestureNextItem_ && model_.UndoLog.size() == gestureUndoLength_ &&
        std::none_of(model_.DisplayList.begin(), model_.DisplayList.end(),
                     [this](const displaylist& entry) { return entry.ItemNumber >= gestureNextItem_; }))
        model_.NextItemNumber = gestureNextItem_;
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

// ---- Changing one selected object

// ---- Polylines and free-form shapes

// ---- Auto-outline
