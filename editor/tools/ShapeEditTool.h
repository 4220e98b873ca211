#pragma once
// The edits of one selected object: its size (rectangle, circle), its
// corners (poly-line, free-form shape), the ends of a line, and the stitches
// of a pencil or erase object (left adds, right takes away; Enter keeps the
// edit, Escape takes it back).
#include "editor/tools/EditorTool.h"
#include <vector>

class ShapeEditTool : public EditorTool {
public:
    explicit ShapeEditTool(EditorTools& tools) : EditorTool(tools) {}

    bool Handles(int32_t mode) const override;
    void Press(const ToolPointer& pointer) override;
    void Move(const ToolPointer& pointer) override;
    void Release(const ToolPointer& pointer) override;
    void DoubleClick() override;
    void Cancel() override;
    void Finish() override;
    QString Cursor(int32_t mode) const override;

private:
    void EditPointsAt(int32_t kind, bool add, bool remove, QPoint cell, bool redrawAlways);
    void AcceptPointEdit(int32_t kind);
    void PressLineEnd(QPoint cell);
    void PressChangeSize(Qt::KeyboardModifiers shift, QPoint cell);
    void PressVertex(QPoint cell, QPoint view);
    void MoveVertex(QPoint cell, QPoint view);
    void ReleaseVertexMove(QPoint cell);
    void EndVertexMove(int32_t kind);
    // The handles of the corners: all of them, or only the active one.
    void VertexHandles(const std::vector<QPoint>& corners, bool all, bool active);
};
