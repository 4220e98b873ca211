#pragma once
// The poly-line tool (each press adds a corner; a double click, Enter or
// Escape ends the line) and the free-form shape tool (each press adds a
// corner; a press on the first corner closes the shape).
#include "editor/tools/EditorTool.h"
#include <vector>

class PolyFreeFormTool : public EditorTool {
public:
    explicit PolyFreeFormTool(EditorTools& tools) : EditorTool(tools) {}

    bool Handles(int32_t mode) const override;
    void Press(const ToolPointer& pointer) override;
    void Move(const ToolPointer& pointer) override;
    void DoubleClick() override;
    void Cancel() override;
    // Corners go down by clicks, not drags: the corner pressed stays, and the
    // shape goes on from it.
    void Abandon(bool) override {}
    void Finish() override;
    QString Cursor(int32_t mode) const override;

private:
    void PressPolyLine(Qt::MouseButton button, QPoint cell, QPoint view);
    void PressFreeForm(QPoint cell, QPoint view);
    void DragFreeForm(QPoint view);
    // The rubber lines of a free-form shape: last corner to pointer, pointer to first corner.
    void FreeFormPath(const std::vector<QPoint>& path);
};
