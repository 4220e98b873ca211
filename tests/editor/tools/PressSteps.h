#pragma once
// Pointer steps for the press and move tests: the pointer over stitch cell
// (x, y) of the fixture's view (zoom 5, no pan), `inside` pixels right of and
// below the cell's top-left pixel.
#include "tests/editor/tools/ToolFixture.h"

// The tool's button pressed on the tool bar.
inline void ChooseTool(Editor& e, ToolButton button)
{
    e.Host.Buttons[button] = true;
    e.Tools.ToolButtonClick(button);
}

inline QPoint ViewOf(const Editor& e, QPoint cell, int inside = 0)
{
    return QPoint(cell.x() * e.Host.ZoomValue + inside, cell.y() * e.Host.ZoomValue + inside);
}

inline void Down(Editor& e, QPoint cell, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers mods = Qt::NoModifier, int inside = 0)
{
    const QPoint v = ViewOf(e, cell, inside);
    e.Tools.PictureMouseDown(button, mods, v.x(), v.y());
}

inline void MoveTo(Editor& e, QPoint cell, Qt::MouseButtons buttons = Qt::LeftButton,
                   Qt::KeyboardModifiers mods = Qt::NoModifier, int inside = 0)
{
    const QPoint v = ViewOf(e, cell, inside);
    e.Tools.PictureMouseMove(buttons, mods, v.x(), v.y());
}

inline void Up(Editor& e, QPoint cell, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers mods = Qt::NoModifier, int inside = 0)
{
    const QPoint v = ViewOf(e, cell, inside);
    e.Tools.PictureMouseUp(button, mods, v.x(), v.y());
}

// Down, move and up in one stroke.
inline void Drag(Editor& e, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    Down(e, from, button, mods);
    MoveTo(e, to, button, mods);
    Up(e, to, button, mods);
}
