#pragma once
// The linear array of the selected block: the outlines of the copies follow
// the pointer, evenly spaced up to it; the press places the copies, each a
// block of its own, and ends the tool.
#include "editor/tools/SelectionTool.h"
#include "common/ChartRecords.h"

class LinearArrayTool : public SelectionTool {
public:
    explicit LinearArrayTool(EditorTools& tools) : SelectionTool(tools, ToolMode::LinearArray) {}

    void Press(const ToolPointer& pointer) override;
    void Move(const ToolPointer& pointer) override;
    void Cancel() override;

private:
    void Feedback(const displaylist& block) const;
};
