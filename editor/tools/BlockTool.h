#pragma once
// The block modes: editing the stitches of the selected block (left paints in
// the foreground colour, right takes a stitch out; Enter keeps the edit,
// Escape takes it back), placing the block Paste As Block made, and placing
// copies of the current library block, which follow the first of a run.
#include "editor/tools/EditorTool.h"
#include "common/ChartRecords.h"

class BlockTool : public EditorTool {
public:
    explicit BlockTool(EditorTools& tools) : EditorTool(tools) {}

    bool Handles(int32_t mode) const override;
    void Press(const ToolPointer& pointer) override;
    void Move(const ToolPointer& pointer) override;
    void Cancel() override;
    void Finish() override;
    QString Cursor(int32_t mode) const override;

private:
    void EditBlockAt(bool paint, bool remove, QPoint cell);
    void PressPasteBlock(QPoint cell);
    void PressLibraryBlock(QPoint cell, QPoint view);
    // The outline of a block of `area` at the pointer.
    void DragBlockOutline(const arearect& area, QPoint view);
    // Draws, inverting, the outline of a block of `area` (stitches) at the pointer.
    void BlockOutline(const arearect& area);
    // Shows the pasted block, hidden while it follows the pointer, moved to stitch `at`.
    void DropPastedBlock(QPoint at);
    // Adds a copy of the library block `source` moved by `at` stitches, linked to
    // the run's master when there is one; gives its identifier.
    int32_t AddLibraryBlock(const blockitem& source, QPoint at);
    void CancelPaste();
    void PlacePastedBlock();
    void PlaceLibraryBlock();
    void CompleteBlockEdit();
};
