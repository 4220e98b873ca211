#pragma once
// The pencil and the erase tool: a press starts a stroke, or goes on with the
// pencil (erase) object on top while the colour stays the same; every stitch
// the pointer crosses with a button held joins it.
#include "editor/tools/EditorTool.h"

class PencilEraseTool : public EditorTool {
public:
    explicit PencilEraseTool(EditorTools& tools) : EditorTool(tools) {}

    bool Handles(int32_t mode) const override;
    void Press(const ToolPointer& pointer) override;
    void Move(const ToolPointer& pointer) override;
    void Release(const ToolPointer& pointer) override;
    void Cancel() override;
    QString Cursor(int32_t mode) const override;

private:
    void PressPencil(Qt::MouseButton button, QPoint cell);
    void PressErase(QPoint cell);
    void AddPencilStitch(QPoint cell, bool always);
    void AddEraseStitch(QPoint cell, bool always);
};
