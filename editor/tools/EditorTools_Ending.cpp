// Abandoning the operation in progress (Escape, and the first step of every
// command that starts a tool) and finishing it (Enter).
#include "editor/tools/EditorTools.h"
#include "editor/tools/SelectionQueries.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorServices.h"

void EditorTools::CancelCurrentOperation()
{
    if (EditorTool* tool = ToolFor(ToolMode))
        tool->Cancel();
}

// Takes back the undo step that the edit mode opened; the object is then as
// it was when the edit began, selection changes included.
void EditorTools::RollBackEdit(bool palettesHidden)
{
    model_.UndoClick();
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
    if (EditorTool* tool = ToolFor(ToolMode))
        tool->Finish();
}
