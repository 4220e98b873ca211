#pragma once
// The area tools: a box dragged over the picture becomes a block of the
// stitches under it, as they are (Create Block, which stays for the next
// box), or mirrored left to right (Mirror Area) or top to bottom (Flip Area),
// which end after one box.
#include "editor/tools/SelectionTool.h"
#include "common/ChartRecords.h"

class AreaBlockTool : public SelectionTool {
public:
    explicit AreaBlockTool(EditorTools& tools) : AreaBlockTool(tools, ToolMode::CreateBlock) {}

    void Press(const ToolPointer& pointer) override { StartRubberBand(pointer.Cell, pointer.View); }
    void Move(const ToolPointer& pointer) override { DragRubberBox(pointer); }
    void Release(const ToolPointer& pointer) override;
    void Cancel() override { CancelRubberBox(); }
    QString Cursor(int32_t) const override { return "DRAWBLOCK"; }

protected:
    AreaBlockTool(EditorTools& tools, int32_t mode) : SelectionTool(tools, mode) {}

    // The stitch of the picture that lands on `at` inside the block's area.
    virtual QPoint Source(QPoint at, const arearect&) const { return at; }
    virtual const char* UndoTitle() const { return "Add Block "; }
    // After the block is added.
    virtual void Done() {}
};

class MirrorFlipAreaTool : public AreaBlockTool {
public:
    // `mode`: ToolMode::MirrorArea or ToolMode::FlipArea.
    MirrorFlipAreaTool(EditorTools& tools, int32_t mode)
        : AreaBlockTool(tools, mode), flip_(mode == ToolMode::FlipArea) {}

    QString Cursor(int32_t) const override;

protected:
    QPoint Source(QPoint at, const arearect& area) const override;
    const char* UndoTitle() const override;
    void Done() override;

private:
    const bool flip_;   // top to bottom; otherwise left to right
};
