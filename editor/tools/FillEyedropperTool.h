#pragma once
// The flood fill, whose press fills the area of one colour under the pointer
// (the colour as the picture shows it), and the eyedropper, whose press takes
// the colour under the pointer as the drawing colour and whose hover names it.
#include "editor/tools/EditorTool.h"

class FillEyedropperTool : public EditorTool {
public:
    explicit FillEyedropperTool(EditorTools& tools) : EditorTool(tools) {}

    bool Handles(int32_t mode) const override;
    void Press(const ToolPointer& pointer) override;
    void Move(const ToolPointer& pointer) override;
    // Neither tool has an operation in progress.
    void Cancel() override {}
    QString Cursor(int32_t mode) const override;

private:
    void PressFloodFill(Qt::MouseButton button, QPoint cell);
    void PressEyedropper(Qt::MouseButton button, QPoint cell);
    void HoverEyedropper(QPoint cell);
};
