/*
 * Paints the cursor's pixmap over a plain image, then counts and bounds the pixels that differ
 * from the background.
 */
#include "tests/support/CursorPicture.h"
#include <QImage>
#include <QPainter>
#include <QPixmap>

CursorOnBackground CursorOver(const QCursor& cursor, QRgb background)
{
    const QPixmap pixmap = cursor.pixmap();
    CursorOnBackground result;
    if (pixmap.isNull())
        return result;   // a cursor without a colour picture shows nothing an X server can draw reliably
    QImage screen(pixmap.size(), QImage::Format_RGB32);
    screen.fill(background);
    {
        QPainter p(&screen);
        p.drawPixmap(0, 0, pixmap);
    }
    // Alpha is masked off, since RGB32 pixels read back opaque whatever `background` carries.
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if ((screen.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) {
                ++result.Visible;
                // Hits at (2,3) and (5,4) give 4x2 at 2,3.
                result.Extent |= QRect(x, y, 1, 1);
            }
    return result;
}
