#pragma once
// The commands on the selected objects that pick their points on the
// picture: copy and move (from the pressed point to the released one, Shift
// keeps to a row or a column), rotate (about the pressed point by the angle
// of the drag, Shift snaps to 15 degrees) and mirror copy (about the line
// from the pressed point, vertical or horizontal by the drag). The outlines
// of the selection follow the pointer; the release applies the command to
// every selected object as one undo step and ends it.
#include "editor/tools/SelectionTool.h"
#include "common/ChartRecords.h"

class CopyMoveTool : public SelectionTool {
public:
    void Press(const ToolPointer& pointer) override;
    void Move(const ToolPointer& pointer) override;
    void Release(const ToolPointer& pointer) override;
    void Cancel() override;

protected:
    using SelectionTool::SelectionTool;

    virtual const char* UndoTitle() const = 0;
    // Copies or moves the object of entry `e` by (dx, dy) stitches.
    virtual void Apply(const displaylist& e, int32_t dx, int32_t dy) = 0;

private:
    // The line from the anchor and the selected objects' boxes moved with the pointer.
    void Feedback() const;
};

class CopyTool : public CopyMoveTool {
public:
    explicit CopyTool(EditorTools& tools) : CopyMoveTool(tools, ToolMode::CopyObjects) {}

protected:
    const char* UndoTitle() const override { return "Copy Selected Items X"; }
    void Apply(const displaylist& e, int32_t dx, int32_t dy) override;
};

class MoveTool : public CopyMoveTool {
public:
    explicit MoveTool(EditorTools& tools) : CopyMoveTool(tools, ToolMode::MoveObjects) {}

protected:
    const char* UndoTitle() const override { return "Move Selected Objects X"; }
    void Apply(const displaylist& e, int32_t dx, int32_t dy) override;
};

class RotateTool : public SelectionTool {
public:
    explicit RotateTool(EditorTools& tools) : SelectionTool(tools, ToolMode::RotateObjects) {}

    void Press(const ToolPointer& pointer) override;
    void Move(const ToolPointer& pointer) override;
    void Release(const ToolPointer& pointer) override;
    // The turned outlines go; the mode stays (the caller sets its own).
    void Cancel() override;

private:
    // The radius line and the selected objects' boxes turned by the angle.
    void Feedback() const;
};

class MirrorObjectsTool : public SelectionTool {
public:
    explicit MirrorObjectsTool(EditorTools& tools) : SelectionTool(tools, ToolMode::MirrorObjects) {}

    void Press(const ToolPointer& pointer) override;
    void Move(const ToolPointer& pointer) override;
    void Release(const ToolPointer& pointer) override;
    void Cancel() override;

private:
    // The mirror line and the selected objects' boxes mirrored about it.
    void Feedback() const;
};
