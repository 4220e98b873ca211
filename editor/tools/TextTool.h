#pragma once
// The text tool: its hover shows the box the text would cover at the
// pointer; its press asks for the text and places a text object there.
#include "editor/tools/EditorTool.h"

class TextTool : public EditorTool {
public:
    explicit TextTool(EditorTools& tools) : EditorTool(tools) {}

    bool Handles(int32_t mode) const override { return mode == ToolMode::Text; }
    void Press(const ToolPointer& pointer) override;
    void Move(const ToolPointer& pointer) override;
    void Cancel() override;
    QString Cursor(int32_t) const override { return "TEXT"; }

private:
    void PressText(Qt::MouseButton button, QPoint cell);
    void HoverText(QPoint cell);
};
