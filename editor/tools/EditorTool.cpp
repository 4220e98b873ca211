/*
 * Gives the tool families their way into the shared EditorTools object. EditorTools names only
 * this base class as a friend, and friendship is not inherited, so derived tools reach its private
 * members through these methods. Beside the plain forwarding, Abandon, EndMode and AddBlock change
 * the shared state or the model themselves.
 */
#include "editor/tools/EditorTool.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/ToolRecords.h"
#include "editor/model/EditorModel.h"

EditorModel& EditorTool::Model() const
{
    return tools_.model_;
}

ToolHost& EditorTool::Host() const
{
    return tools_.host_;
}

EditorServices& EditorTool::Services() const
{
    return tools_.services_;
}

platform::Bitmap EditorTool::Composed(bool withBase) const
{
    return tools_.ComposeAtStitchScale(withBase);
}

int32_t EditorTool::ButtonColour(Qt::MouseButton button) const
{
    return tools_.ButtonColour(button);
}

void EditorTool::UseColour(bool foreground) const
{
    tools_.UseColour(foreground);
}

void EditorTool::Line(QPoint from, QPoint to) const
{
    tools_.Line(from, to);
}

void EditorTool::StartRubberBand(QPoint cell, QPoint view) const
{
    tools_.StartRubberBand(cell, view);
}

void EditorTool::DragLine(Qt::KeyboardModifiers shift, QPoint cell, QPoint view) const
{
    tools_.DragLine(shift, cell, view);
}

void EditorTool::DragBox(Qt::KeyboardModifiers shift, QPoint cell, QPoint view) const
{
    tools_.DragBox(shift, cell, view);
}

void EditorTool::DrawRubberBand() const
{
    tools_.DrawRubberBand();
}

void EditorTool::Box(QPoint a, QPoint b) const
{
    tools_.Box(a, b);
}

QPoint EditorTool::Square(QPoint cell) const
{
    return tools_.Square(cell);
}

// Returns the shared flag itself, so a tool can both read and set it here.
bool& EditorTool::VertexMoved() const
{
    return tools_.vertexMoved_;
}

void EditorTool::RollBackEdit(bool palettesHidden) const
{
    tools_.RollBackEdit(palettesHidden);
}

void EditorTool::Abandon(bool started)
{
    // When an earlier press began the drag state, it is kept, so an operation of several presses
    // survives the loss of one.
    if (started)
        tools_.Dragging = false;
    // The feedback is drawn inverting over the picture: drawn anew, the view
    // shows none.
    tools_.RubberBandHidden = true;
    Host().RedrawImage();
}

void EditorTool::EndMode(bool cursor) const
{
    tools_.ToolMode = ToolMode::None;
    if (cursor)
        tools_.host_.SetImageCursor("TARGET");
}

void EditorTool::AddBlock(blockitem block, const std::string& title) const
{
    EditorModel& model = Model();
    // Read before the block is moved into the list, after which the parameter must not be relied
    // on.
    const int32_t id = block.ItemNumber;
    model.BlockList.push_back(std::move(block));
    model.AddUndoTitle(title);
    model.AddUndoRecord("Delete," + toolrecords::Num(id) + ",");
    ++model.NextItemNumber;
    // Rebuilt before the calls below, which are given only the id.
    model.RebuildIdIndex();
    model.RefreshDisplayItem(id);
    Host().DrawObjectOnView(DisplayType::Block, id);
    Host().DrawBlockLinks();
}
