#pragma once
// The pencil and the erase tool: a press starts a stroke, or goes on with the
// pencil (erase) object on top while the colour stays the same; every stitch
// the pointer crosses with a button held joins it, also those between two
// positions when the pointer moved more than one stitch between them.
#include "editor/tools/EditorTool.h"

class PencilEraseTool : public EditorTool {
public:
    explicit PencilEraseTool(EditorTools& tools) : EditorTool(tools) {}

    bool Handles(int32_t mode) const override;
    void Press(const ToolPointer& pointer) override;
    void Move(const ToolPointer& pointer) override;
    void Release(const ToolPointer& pointer) override;
    void Cancel() override;
    // The stroke is taken back: its stitches, and its object when it made one.
    void Abandon(bool started) override;
    QString Cursor(int32_t mode) const override;

private:
    // What the stroke under way changed: the object it made (and the
    // start-new state before it), else how many stitches the object on top
    // held before it.
    struct Stroke {
        bool NewObject = false;
        bool StartNewBefore = false;
        size_t Before = 0;
    };
    Stroke stroke_;
    QPoint lastCell_;   // the stitch of the stroke's last press or move

    // The stitches from the last one of the stroke to `cell`, in a line.
    template <class Add> void JoinTo(QPoint cell, Add add);

    void PressPencil(Qt::MouseButton button, QPoint cell);
    void PressErase(QPoint cell);
    void AddPencilStitch(QPoint cell, bool always);
    void AddEraseStitch(QPoint cell, bool always);
};
