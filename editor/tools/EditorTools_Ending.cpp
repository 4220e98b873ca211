// Abandoning the operation in progress (Escape, and the first step of every
// command that starts a tool) and finishing it (Enter).
#include "EditorTools.h"
#include "SelectionQueries.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorServices.h"

void EditorTools::CancelCurrentOperation()
{
    if (EditorTool* tool = ToolFor(ToolMode)) {
        tool->Cancel();
        return;
    }
    const auto erased = [this](auto&& draw) {
        if (!RubberBandHidden) {
            draw();
            RubberBandHidden = true;
        }
    };
    const auto reset = [this](bool cursor) {
        ToolMode = ToolMode::None;
        if (cursor)
            host_.SetImageCursor("TARGET");
    };
    const auto releaseShapeButtons = [this] {
        for (ToolButton b : {ToolButton::Select, ToolButton::Rectangle, ToolButton::Circle, ToolButton::Block})
            host_.SetToolButtonDown(b, false);
    };

    switch (ToolMode) {
    case ToolMode::Line:
    case ToolMode::MoveLineStart:
    case ToolMode::MoveLineEnd:
        erased([this] { Line(RubberBandStart, RubberBandEnd); });
        Dragging = false;
        reset(true);
        break;
    case ToolMode::Select:
        host_.SetObjectPopupMenu(false);
        [[fallthrough]];
    case ToolMode::Rectangle:
    case ToolMode::CreateBlock:
    case ToolMode::ChangeRectangleSize:
    case ToolMode::MirrorArea:
    case ToolMode::FlipArea:
        erased([this] { Box(RubberBandStart, RubberBandEnd); });
        Dragging = false;
        reset(true);
        releaseShapeButtons();
        break;
    case ToolMode::Circle:
    case ToolMode::ChangeCircleSize:
        erased([this] { BoxAndEllipse(RubberBandStart, RubberBandEnd); });
        Dragging = false;
        reset(true);
        releaseShapeButtons();
        break;
    case ToolMode::CopyObjects:
    case ToolMode::MoveObjects:
        erased([this] { CopyMoveFeedback(); });
        Dragging = false;
        reset(false);
        break;
    case ToolMode::EditPencilObjectPoints:
    case ToolMode::EditEraseItem:
        reset(false);
        RollBackEdit(true);
        break;
    case ToolMode::LinearArray: {
        const int block = FirstSelectedVisible(model_, DisplayType::Block);
        if (block >= 0) {
            ToolMode = ToolMode::None;
            erased([&] { LinearArrayFeedback(model_.DisplayList[size_t(block)]); });
        }
        Dragging = false;
        break;
    }
    case ToolMode::RotateObjects:
        // The mode stays (the caller sets its own), but the turned outlines go.
        erased([this] { RotateFeedback(); });
        Dragging = false;
        break;
    case ToolMode::MirrorObjects:
        erased([this] { MirrorFeedback(); });
        Dragging = false;
        reset(false);
        break;
    case ToolMode::MovePolyLinePoints:
        EndVertexMove(DisplayType::PolyLine);
        reset(true);
        break;
    case ToolMode::MoveFreeFormPoints:
        EndVertexMove(DisplayType::FreeForm);
        reset(true);
        break;
    default:
        break;
    }
}

// Takes back the undo step that the edit mode opened; the object is then as
// it was when the edit began, selection changes included.
void EditorTools::RollBackEdit(bool palettesHidden)
{
    model_.Undo1Click();
    if (palettesHidden)
        host_.ShowPalettes(true);
    host_.RestoreSwatches();
    host_.StartPromptTimer();
    host_.SetImageCursor("TARGET");
    host_.RedrawImage();
}

void EditorTools::EndVertexMove(int32_t kind)
{
    int item;
    const int entry = FirstSelectedVisibleObject(model_, kind, item);
    if (entry >= 0) {
        Dragging = false;
        displaylist& e = model_.DisplayList[size_t(entry)];
        if (model_.DeselectAfterOperation && e.Selected) {
            // The re-selection belongs to the last vertex move's step; without
            // a move there is no step of the mode to join.
            if (vertexMoved_)
                model_.AddUndoRecord("Select," + std::to_string(e.ItemNumber) + ",");
            e.Selected = false;
        }
    }
    ActiveVertex = -1;
    vertexMoved_ = false;
    host_.RedrawImage();
}

// ---- Enter

void EditorTools::FinishCurrentOperation()
{
    if (EditorTool* tool = ToolFor(ToolMode)) {
        tool->Finish();
        return;
    }
    switch (ToolMode) {
    case ToolMode::EditPencilObjectPoints: AcceptPointEdit(DisplayType::PencilObject); break;
    case ToolMode::EditEraseItem: AcceptPointEdit(DisplayType::EraseObject); break;
    case ToolMode::MovePolyLinePoints:
    case ToolMode::MoveFreeFormPoints: CancelCurrentOperation(); break;
    default: break;
    }
}

void EditorTools::AcceptPointEdit(int32_t kind)
{
    ToolMode = ToolMode::None;
    const int entry = FirstSelectedVisible(model_, kind);
    if (entry >= 0 && model_.DeselectAfterOperation) {
        displaylist& e = model_.DisplayList[size_t(entry)];
        model_.AddUndoRecord("Select," + std::to_string(e.ItemNumber) + ",");
        e.Selected = false;
    }
    host_.ShowPalettes(true);
    host_.RestoreSwatches();
    host_.StartPromptTimer();
    host_.SetImageCursor("TARGET");
    if (entry >= 0)
        model_.RefreshDisplayItem(model_.DisplayList[size_t(entry)].ItemNumber);
    host_.RedrawImage();
}
