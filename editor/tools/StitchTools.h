#pragma once
// The back-stitch tool (a press anchors a stitch at the snap grid, the
// release ends it; continuous drawing chains stitches end to start), the
// moves of a selected back stitch's start or end, and the speciality-stitch
// tool, whose press places the current library stitch under the pointer.
#include "editor/tools/EditorTool.h"
#include <QPointF>

struct librarydata;

class StitchTools : public EditorTool {
public:
    explicit StitchTools(EditorTools& tools) : EditorTool(tools) {}

    bool Handles(int32_t mode) const override;
    void Press(const ToolPointer& pointer) override;
    void Move(const ToolPointer& pointer) override;
    void Release(const ToolPointer& pointer) override;
    void Cancel() override;
    QString Cursor(int32_t mode) const override;

private:
    void PressBackStitch(QPoint view);
    void PressBackStitchEnd(Qt::KeyboardModifiers shift, QPoint view);
    void PressSpecialityStitch(Qt::MouseButton button, QPoint cell);
    void MoveBackStitch(Qt::KeyboardModifiers shift, QPoint view);
    void MoveBackStitchEnd(Qt::KeyboardModifiers shift, QPoint view);
    void MoveSpecialityStitch(QPoint cell);
    void ReleaseBackStitch(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint cell, bool off, int x, int y);
    // The cross at the pointer, with the rubber line from the anchor.
    void BackStitchCross(bool withLine);
    const librarydata* CurrentStitchItem() const;
};
