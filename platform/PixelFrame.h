#pragma once
// Frames the program draws around its own swatches and panels.
#include <QColor>
#include <QRect>

class QPainter;

namespace platform {

// A frame a pixel wide along the inside of `box`. At a fractional desktop
// scale (150 %) a one-pixel outline on the box's last row or column may fall
// between screen pixels outside what the control shows; each side drawn as
// a band a pixel wide inside the box covers a whole screen pixel of it.
void DrawFrameInside(QPainter& painter, const QRect& box, const QColor& colour);

} // namespace platform
