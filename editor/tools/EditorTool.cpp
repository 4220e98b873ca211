#include "EditorTool.h"
#include "EditorTools.h"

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

void EditorTool::EndMode(bool cursor) const
{
    tools_.ToolMode = ToolMode::None;
    if (cursor)
        tools_.host_.SetImageCursor("TARGET");
}
