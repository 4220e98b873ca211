#pragma once
// The Select tool: a click on an object selects it (Ctrl adds it or takes it
// out), a click beside every object clears the selection, and a box dragged
// to the right selects what lies inside it, dragged to the left what it
// touches.
#include "editor/tools/SelectionTool.h"

class SelectTool : public SelectionTool {
public:
    explicit SelectTool(EditorTools& tools) : SelectionTool(tools, ToolMode::Select) {}

    void Press(const ToolPointer& pointer) override;
    void Move(const ToolPointer& pointer) override { DragRubberBox(pointer); }
    void Release(const ToolPointer& pointer) override;
    void Cancel() override;
    QString Cursor(int32_t) const override { return "ARROW"; }
};
