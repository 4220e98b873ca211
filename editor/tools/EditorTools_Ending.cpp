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
    case ToolMode::Select:
        host_.SetObjectPopupMenu(false);
        [[fallthrough]];
    case ToolMode::CreateBlock:
    case ToolMode::MirrorArea:
    case ToolMode::FlipArea:
        erased([this] { Box(RubberBandStart, RubberBandEnd); });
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

// ---- Enter

void EditorTools::FinishCurrentOperation()
{
    if (EditorTool* tool = ToolFor(ToolMode)) {
        tool->Finish();
        return;
    }
    switch (ToolMode) {
    default: break;
    }
}
