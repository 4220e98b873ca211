#pragma once
// What the tools that work on a selection or an area share: the rubber box
// from the pressed stitch to the pointer (Select and the area tools), and the
// point pick of the commands on the selection (copy, move, rotate, mirror):
// the press gives the anchor, the drag shows the selection's outlines where
// the command would put them, the release applies it as one undo step. Each
// mode has a class of its own, derived from this one.
#include "editor/tools/EditorTool.h"

class SelectionTool : public EditorTool {
public:
    bool Handles(int32_t mode) const override { return mode == mode_; }
    // The commands on the selection keep the idle cursor.
    QString Cursor(int32_t) const override { return "TARGET"; }

protected:
    SelectionTool(EditorTools& tools, int32_t mode) : EditorTool(tools), mode_(mode) {}

    // The box from the pressed stitch follows the pointer while dragging.
    void DragRubberBox(const ToolPointer& pointer) const;
    // Takes the box off the view, ends the drag and the mode, and raises the
    // buttons of the tools that draw a box.
    void CancelRubberBox() const;
    // The press of a point pick: the prompt for the next point, and the
    // anchor of the feedback, hidden until the pointer leaves the stitch.
    void StartPointPick(const char* prompt, QPoint cell, QPoint view) const;
    // The command on the selection is done: no tool, the view redrawn.
    void EndTransformCommand() const;

    const int32_t mode_;
};
