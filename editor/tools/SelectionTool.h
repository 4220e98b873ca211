#pragma once
// The tools that work on a selection or an area: Select (a click or a box
// selects, Ctrl adds), the area tools (create a block, mirror or flip an
// area), and copy, move, rotate, mirror and the linear array of the selected
// objects, each a drag with its outline feedback and one undo step at the
// release.
#include "editor/tools/EditorTool.h"
#include "common/ChartRecords.h"

class SelectionTool : public EditorTool {
public:
    explicit SelectionTool(EditorTools& tools) : EditorTool(tools) {}

    bool Handles(int32_t mode) const override;
    void Press(const ToolPointer& pointer) override;
    void Move(const ToolPointer& pointer) override;
    void Release(const ToolPointer& pointer) override;
    void Cancel() override;
    QString Cursor(int32_t mode) const override;

private:
    void StartPointPick(const char* prompt, QPoint cell, QPoint view);
    void PressCopyMove(QPoint cell, QPoint view);
    void PressRotate(QPoint cell, QPoint view);
    void PressMirror(QPoint cell, QPoint view);
    void PressLinearArray(QPoint cell, QPoint view);
    void DragCopyMove(Qt::KeyboardModifiers shift, QPoint cell, QPoint view);
    void DragLinearArray(QPoint view);
    void DragRotate(Qt::KeyboardModifiers shift, QPoint view);
    void ReleaseSelect(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint cell, bool off, int x, int y);
    void ReleaseAreaBlock(Qt::KeyboardModifiers shift, QPoint cell, bool off);
    void ReleaseCopyMove(Qt::KeyboardModifiers shift, QPoint cell);
    void ReleaseRotate(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void ReleaseMirror(Qt::MouseButton button, int x, int y);
    void EndTransformCommand();
    // Outline feedback: the line from the anchor and the selected objects'
    // boxes moved, turned or mirrored with the pointer.
    void CopyMoveFeedback();
    void RotateFeedback();
    void MirrorFeedback();
    void LinearArrayFeedback(const displaylist& block);
};
