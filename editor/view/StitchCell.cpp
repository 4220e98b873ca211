/*
 * Paints one stitch cell with canvas primitives, choosing the drawing first by cell size and then
 * by display style. The caller supplies both the thread colour and its shade, which ShadeColour
 * can derive. Colours hold red in the low byte, then green, then blue. The canvas's pen and brush
 * may be left changed, so a caller has to set its own again afterwards.
 */
#include "editor/view/StitchCell.h"
#include <algorithm>

namespace {

int Red(int32_t c) { return c & 0xFF; }
int Green(int32_t c) { return (c >> 8) & 0xFF; }
int Blue(int32_t c) { return (c >> 16) & 0xFF; }
int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

void Solid(platform::Canvas& canvas, int32_t colour, int width = 1)
{
    canvas.pen.Colour = colour;
    canvas.pen.Width = width;
    canvas.pen.Style = platform::PenStyle::Solid;
    canvas.pen.Mode = platform::PenMode::Copy;
    canvas.brush.Colour = colour;
    canvas.brush.Style = platform::BrushStyle::Solid;
}

// A d x d square in the colour with its shadow on the row below and the column right of it.
void ShadowedSquare(platform::Canvas& canvas, int x, int y, int d, int32_t colour, int32_t shade)
{
    Solid(canvas, colour);
    canvas.Rectangle(x, y, x + d, y + d);
    Solid(canvas, shade);
    canvas.MoveTo(x, y + d);
    canvas.LineTo(x + d, y + d);
    canvas.LineTo(x + d, y);
}

void Triangle(platform::Canvas& canvas, QPoint a, QPoint b, QPoint c, int32_t colour)
{
    Solid(canvas, colour);
    canvas.Polygon({a, b, c});
}

} // namespace

// The product comes before the truncating division: a channel of 255 with factor 6 gives 1530 / 10
// = 153. Factors from 0 to 10 keep each channel within its byte; a larger one could spill into the
// next.
int32_t ShadeColour(int32_t colour, int factor)
{
    return Rgb(Red(colour) * factor / 10, Green(colour) * factor / 10, Blue(colour) * factor / 10);
}

void DrawStitchCell(platform::Canvas& canvas, int x, int y, int32_t c, int32_t sh, int s, int lw, int32_t style)
{
    if (s <= 1) {
        canvas.SetPixel(x, y, c);
        return;
    }
    if (s == 2) {
        canvas.SetPixel(x, y, c);
        canvas.SetPixel(x + 1, y, c);
        canvas.SetPixel(x, y + 1, c);
        canvas.SetPixel(x + 1, y + 1, sh);
        return;
    }
    switch (style) {
    case DisplayStyles::SmallSquares:
        ShadowedSquare(canvas, x, y, s * 85 / 100, c, sh);
        break;
    case DisplayStyles::Stitches: {
        // With lw = 8 the insets are g = 2 and h = 4, and the pen is 6 wide. Each diagonal's
        // shadow goes down before its thread, and the second pair crosses over the first.
        const int g = lw / 4, h = lw / 2, e = y + s - g, f = x + s;
        const int width = lw * 2 / 3 + 1;
        const auto line = [&](int32_t colour, int x1, int y1, int x2, int y2) {
            Solid(canvas, colour, width);
            canvas.MoveTo(x1, y1);
            canvas.LineTo(x2, y2);
        };
        line(sh, x + h, e, f - g, y + h);
        line(c, x + g, e, f - g, y + g);
        line(sh, f - h, e, x + g, y + h);
        line(c, f - g, e, x + g, y + g);
        break;
    }
    case DisplayStyles::Diamond: {
        const int32_t m = Rgb((Red(c) + Red(sh)) / 2, (Green(c) + Green(sh)) / 2, (Blue(c) + Blue(sh)) / 2);
        // The top facet is lighter than c by twice the amount m is darker: c = 100 and sh = 60
        // give m = 80 and l = 300 - 160 = 140. Bright channels stop at 255.
        const int32_t l = Rgb(std::min(255, 3 * Red(c) - 2 * Red(m)), std::min(255, 3 * Green(c) - 2 * Green(m)),
                              std::min(255, 3 * Blue(c) - 2 * Blue(m)));
        const QPoint p(x + s / 2, y + s / 2);
        Triangle(canvas, QPoint(x, y + s), QPoint(x + s, y + s), p, sh);
        Triangle(canvas, QPoint(x + s, y), QPoint(x + s, y + s), p, m);
        Triangle(canvas, QPoint(x, y), QPoint(x, y + s), p, c);
        Triangle(canvas, QPoint(x, y), QPoint(x + s, y), p, l);
        break;
    }
    case DisplayStyles::StudBrick:
        // A square of s - 1 leaves the cell's last row and column for the shadow.
        ShadowedSquare(canvas, x, y, s - 1, c, sh);
        Solid(canvas, sh);
        canvas.Ellipse(x + s * 3 / 10, y + s * 3 / 10, x + s - s * 2 / 10, y + s - s * 2 / 10);
        // Only the brush changes, so the stud keeps an outline in the shade. At s = 20 its box
        // runs from 4 to 14, over the shadow's 6 to 16.
        canvas.brush.Colour = c;
        canvas.Ellipse(x + s * 2 / 10, y + s * 2 / 10, x + s - s * 3 / 10, y + s - s * 3 / 10);
        break;
    default:
        Solid(canvas, c);
        canvas.FillRect(x, y, x + s, y + s);
        break;
    }
}
