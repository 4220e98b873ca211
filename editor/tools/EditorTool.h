#pragma once
// One family of the image editor's tools: what it does with the press, move
// and release of the mouse on the editing view, a double click, Escape
// (cancel) and Enter (finish), and the cursor it shows. The tool mode numbers
// stay the ids of the tools (menus, settings and undo name them); a family
// answers for its own modes. EditorTools owns one object per family and hands
// each event to the family of the current mode; a tool reaches the editor's
// model, the window (ToolHost) and the shared interaction state through it.
#include "editor/tools/ToolMode.h"
#include "platform/Bitmap.h"
#include <QPoint>
#include <QString>
#include <Qt>
#include <cstdint>
#include <string>

class EditorModel;
class EditorServices;
class EditorTools;
class ToolHost;
struct blockitem;

// One mouse event on the editing view.
struct ToolPointer {
    Qt::MouseButton Button = Qt::NoButton;     // the button pressed or released
    Qt::MouseButtons Buttons = Qt::NoButton;   // the buttons held while moving
    Qt::KeyboardModifiers Shift = Qt::NoModifier;
    QPoint Cell;                               // the stitch under the pointer
    QPoint View;                               // the pointer, view pixels
    bool Off = false;                          // the pointer is off the picture (release only)
};

class EditorTool {
public:
    virtual ~EditorTool() = default;

    // Whether tool mode `mode` is one of this family's.
    virtual bool Handles(int32_t mode) const = 0;
    // The press on the picture (never off it).
    virtual void Press(const ToolPointer& pointer) = 0;
    // A move over the picture (never off it), buttons held or not.
    virtual void Move(const ToolPointer&) {}
    virtual void Release(const ToolPointer&) {}
    virtual void DoubleClick() {}
    // Abandons the operation in progress (Escape, a tool switch, a command).
    virtual void Cancel() = 0;
    // Gives up the drag under way when another button is pressed during it, or
    // a menu or another window takes the mouse: nothing of it stays, its
    // feedback goes from the view, and the tool stays ready for the next drag.
    // `started`: the press of this drag began the tool's drag state.
    virtual void Abandon(bool started);
    // Completes the operation in progress (Enter).
    virtual void Finish() {}
    // The picture's cursor of mode `mode` by resource name.
    virtual QString Cursor(int32_t mode) const = 0;
    // The hint of the mode's tool button; none by default.
    virtual QString Hint(int32_t) const { return QString(); }

protected:
    explicit EditorTool(EditorTools& tools) : tools_(tools) {}

    EditorModel& Model() const;
    ToolHost& Host() const;
    EditorServices& Services() const;
    // The picture at one pixel per stitch: the objects over the base picture,
    // or over nothing when `withBase` is off.
    platform::Bitmap Composed(bool withBase) const;
    // The drawing colour of a button: right draws in the background colour.
    int32_t ButtonColour(Qt::MouseButton button) const;
    // The blend palette is shown the first time a blend colour is drawn with.
    void UseColour(bool foreground) const;
    // The inverting feedback line; nothing when its ends coincide.
    void Line(QPoint from, QPoint to) const;
    // The anchor of a rubber band at the press; its feedback while the pointer
    // drags, constrained to the stitch line with Shift.
    void StartRubberBand(QPoint cell, QPoint view) const;
    void DragLine(Qt::KeyboardModifiers shift, QPoint cell, QPoint view) const;
    void DragBox(Qt::KeyboardModifiers shift, QPoint cell, QPoint view) const;
    // The mode's line, box or box and ellipse between the rubber band's ends.
    void DrawRubberBand() const;
    // The dotted frame of the box with corners a and b.
    void Box(QPoint a, QPoint b) const;
    // The cell's corner of the square from the press point towards `cell`.
    QPoint Square(QPoint cell) const;
    // A corner move was logged since Move Points began.
    bool& VertexMoved() const;
    // Takes back the undo step an edit mode opened.
    void RollBackEdit(bool palettesHidden) const;
    // Appends a new block, whose display entry is already at the end of the
    // display list, as one undo step named `title`, and draws it.
    void AddBlock(blockitem block, const std::string& title) const;
    // The mode ends: no tool, and the idle cursor when `cursor` is set.
    void EndMode(bool cursor) const;

    EditorTools& tools_;
};
