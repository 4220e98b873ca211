#pragma once
// The pan tool, whose drag moves the picture in the view (one undo step at
// the release), and the auto-outline tool, whose press outlines the colour
// area under the pointer with back stitches.
#include "editor/tools/EditorTool.h"

class PanOutlineTool : public EditorTool {
public:
    explicit PanOutlineTool(EditorTools& tools) : EditorTool(tools) {}

    bool Handles(int32_t mode) const override;
    void Press(const ToolPointer& pointer) override;
    void Move(const ToolPointer& pointer) override;
    void Release(const ToolPointer& pointer) override;
    void Cancel() override;
    void Abandon(bool started) override;
    QString Cursor(int32_t mode) const override;

private:
    void KeepPanSoFar();
    void OutlineArea(Qt::MouseButton button, QPoint cell);
};
