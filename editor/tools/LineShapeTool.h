#pragma once
// The line, rectangle and ellipse tools: a drag from corner to corner (end to
// end) with its rubber band, constrained with Shift to a stitch line or a
// square; the release adds the object in the button's colour.
#include "editor/tools/EditorTool.h"

class LineShapeTool : public EditorTool {
public:
    explicit LineShapeTool(EditorTools& tools) : EditorTool(tools) {}

    bool Handles(int32_t mode) const override;
    void Press(const ToolPointer& pointer) override;
    void Move(const ToolPointer& pointer) override;
    void Release(const ToolPointer& pointer) override;
    void Cancel() override;
    QString Cursor(int32_t mode) const override;
    QString Hint(int32_t mode) const override;

private:
    void ReleaseLine(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint cell, bool off);
    void ReleaseShape(bool circle, Qt::KeyboardModifiers shift, QPoint cell, bool off);
};
