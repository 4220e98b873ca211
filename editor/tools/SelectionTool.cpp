#include "editor/tools/SelectionTool.h"
#include "editor/tools/EditorTools.h"
#include "editor/model/EditorModel.h"

void SelectionTool::DragRubberBox(const ToolPointer& pointer) const
{
    if (tools_.Dragging)
        DragBox(pointer.Shift, pointer.Cell, pointer.View);
}

void SelectionTool::CancelRubberBox() const
{
    tools_.HideRubberBand([this] { Box(tools_.RubberBandStart, tools_.RubberBandEnd); });
    tools_.Dragging = false;
    EndMode(true);
    for (ToolButton b : {ToolButton::Select, ToolButton::Rectangle, ToolButton::Circle, ToolButton::Block})
        Host().SetToolButtonDown(b, false);
}

// Copy, move, rotate and mirror all start a rubber band from the pressed
// stitch to the mouse; it stays hidden until the mouse leaves the stitch.
void SelectionTool::StartPointPick(const char* prompt, QPoint cell, QPoint view) const
{
    Host().ShowPrompt(prompt);
    Host().StartPromptTimer();
    tools_.RubberBandEnd = view;
    tools_.MouseDownPoint = cell;
    tools_.RubberBandStart = Host().StitchToView(cell.x(), cell.y());
    tools_.RubberBandHidden = tools_.RubberBandEnd == tools_.RubberBandStart;
    tools_.Dragging = true;
}

void SelectionTool::EndTransformCommand() const
{
    tools_.Dragging = false;
    tools_.ToolMode = ToolMode::None;
    tools_.ReleaseToolButtons();
    Model().RecordUndoTitles = true;
    Host().RedrawImage();
}
