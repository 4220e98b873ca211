/*
 * Builds mouse cursors from a double-height mask bitmap: the upper half is the AND mask, the lower
 * half the XOR mask. Two builders start from the same upper half and fill the lower one, either
 * with a rendered symbol cell or with a white ellipse on black. The conversion then reads both
 * halves row by row into one picture with alpha and adds a contrasting rim.
 */
#include "symbols/SymbolDragCursor.h"
#include "symbols/SymbolCells.h"
#include "platform/Canvas.h"
#include <QImage>
#include <QPixmap>

namespace {

constexpr int32_t CursorWhite = 0xFFFFFF;
constexpr int32_t CursorBlack = 0x000000;

// The upper half: white with the black cross at the hot spot.
platform::Bitmap AndMask()
{
    platform::Bitmap mask(DragCursorSize, 2 * DragCursorSize);
    mask.SetPixel(1, 0, CursorBlack);
    mask.SetPixel(1, 1, CursorBlack);
    mask.SetPixel(0, 1, CursorBlack);
    return mask;
}

} // namespace

platform::Bitmap SymbolCursorMask(const symboltoglyphxref& symbol, int32_t SymbolColour, int32_t CellColour)
{
    platform::Bitmap mask = AndMask();
    platform::Canvas canvas(mask);
    // Y is DragCursorSize, so the cell fills the lower half and leaves the cross above untouched.
    DrawSymbolCell(canvas, 0, DragCursorSize, DragCursorSize, symbol, false, SymbolColour, CellColour);
    return mask;
}

platform::Bitmap FirstCursorMask()
{
    platform::Bitmap mask = AndMask();
    platform::Canvas canvas(mask);
    canvas.SetBrushColour(CursorBlack);
    canvas.FillRect(0, DragCursorSize, DragCursorSize, 2 * DragCursorSize);
    canvas.pen = platform::Pen{CursorBlack, 1, platform::PenStyle::Solid, platform::PenMode::Copy};
    canvas.SetBrushColour(CursorWhite);
    // These coordinates count from the top of the whole mask and, unlike the fill above, do not
    // follow DragCursorSize.
    canvas.Ellipse(2, 34, 29, 61);
    return mask;
}

QCursor DragCursorFromMask(const platform::Bitmap& mask)
{
    // The mask's own black and white stay; what the mask would invert is drawn
    // black, since the screen cannot invert under a cursor. A rim of the other
    // colour around the drawing keeps it visible on dark and light alike.
    constexpr QRgb Clear = qRgba(0, 0, 0, 0);
    QImage picture(DragCursorSize, DragCursorSize, QImage::Format_ARGB32);
    for (int y = 0; y < DragCursorSize; ++y) {
        const QRgb* andRow = mask.ScanLine(y);
        const QRgb* xorRow = mask.ScanLine(y + DragCursorSize);
        QRgb* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < DragCursorSize; ++x) {
            // Only exact white counts as a set bit, with alpha ignored: grey 0x808080 in the lower
            // half reads as 0 and, under a white upper pixel, becomes transparent.
            const bool andBit = (andRow[x] & 0xFFFFFF) == 0xFFFFFF;
            const bool xorBit = (xorRow[x] & 0xFFFFFF) == 0xFFFFFF;
            if (!andBit)
                out[x] = xorBit ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            else
                out[x] = xorBit ? qRgb(0, 0, 0) : Clear;
        }
    }
    // The rim is worked out from this unchanged copy; testing the picture being written would let
    // new rim pixels grow rims of their own.
    const QImage drawn = picture.copy();
    for (int y = 0; y < DragCursorSize; ++y)
        for (int x = 0; x < DragCursorSize; ++x) {
            if (qAlpha(drawn.pixel(x, y)) != 0)
                continue;
            bool nearBlack = false, nearWhite = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= DragCursorSize || ny >= DragCursorSize)
                        continue;
                    const QRgb near = drawn.pixel(nx, ny);
                    if (qAlpha(near) != 0)
                        (qRed(near) == 0 ? nearBlack : nearWhite) = true;
                }
            // Black wins where both colours are near, so that pixel turns white.
            if (nearBlack)
                picture.setPixel(x, y, qRgb(255, 255, 255));
            else if (nearWhite)
                picture.setPixel(x, y, qRgb(0, 0, 0));
        }
    return QCursor(QPixmap::fromImage(picture), 1, 1);
}
