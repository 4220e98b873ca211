#include "SymbolDragCursor.h"
#include "SymbolCells.h"
#include "platform/Canvas.h"
#include <QBitmap>
#include <QImage>

namespace {

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Black = 0x000000;

// The upper half: white with the black cross at the hot spot.
platform::Bitmap AndMask()
{
    platform::Bitmap mask(DragCursorSize, 2 * DragCursorSize);
    mask.SetPixel(1, 0, Black);
    mask.SetPixel(1, 1, Black);
    mask.SetPixel(0, 1, Black);
    return mask;
}

QImage OneBit(int width, int height)
{
    QImage image(width, height, QImage::Format_MonoLSB);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    return image;
}

} // namespace

platform::Bitmap SymbolCursorMask(const symboltoglyphxref& symbol, int32_t SymbolColour, int32_t CellColour)
{
    platform::Bitmap mask = AndMask();
    platform::Canvas canvas(mask);
    DrawSymbolCell(canvas, 0, DragCursorSize, DragCursorSize, symbol, false, SymbolColour, CellColour);
    return mask;
}

platform::Bitmap FirstCursorMask()
{
    platform::Bitmap mask = AndMask();
    platform::Canvas canvas(mask);
    canvas.SetBrushColour(Black);
    canvas.FillRect(0, DragCursorSize, DragCursorSize, 2 * DragCursorSize);
    canvas.pen = platform::Pen{Black, 1, platform::PenStyle::Solid, platform::PenMode::Copy};
    canvas.SetBrushColour(White);
    canvas.Ellipse(2, 34, 29, 61);
    return mask;
}

QCursor MonochromeCursor(const platform::Bitmap& mask)
{
    // Windows: AND 1 XOR 0 transparent, AND 0 XOR 0 black, AND 0 XOR 1 white,
    // AND 1 XOR 1 inverted. Qt: mask 0 bitmap 0 transparent, mask 1 bitmap 1
    // black, mask 1 bitmap 0 white, mask 0 bitmap 1 inverted.
    QImage bits = OneBit(DragCursorSize, DragCursorSize);
    QImage visible = OneBit(DragCursorSize, DragCursorSize);
    for (int y = 0; y < DragCursorSize; ++y) {
        const QRgb* andRow = mask.ScanLine(y);
        const QRgb* xorRow = mask.ScanLine(y + DragCursorSize);
        for (int x = 0; x < DragCursorSize; ++x) {
            const bool andBit = (andRow[x] & 0xFFFFFF) == 0xFFFFFF;
            const bool xorBit = (xorRow[x] & 0xFFFFFF) == 0xFFFFFF;
            bits.setPixel(x, y, andBit == xorBit ? 1 : 0);
            visible.setPixel(x, y, andBit ? 0 : 1);
        }
    }
    return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(visible), 1, 1);
}
