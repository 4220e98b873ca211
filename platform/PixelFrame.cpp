/*
 * Fills four strips along a box's edges, so the painter's pen plays no part.
 */
#include "platform/PixelFrame.h"
#include <QPainter>

namespace platform {

void DrawFrameInside(QPainter& painter, const QRect& box, const QColor& colour)
{
    if (box.isEmpty())
        return;
    const int x = box.x(), y = box.y(), w = box.width(), h = box.height();
    // With x 10 and w 5, the right side fills column 14, the box's last.
    for (const QRect& side : {QRect(x, y, w, 1), QRect(x, y + h - 1, w, 1), QRect(x, y, 1, h), QRect(x + w - 1, y, 1, h)})
        painter.fillRect(side, colour);
}

} // namespace platform
