#include "document/ChartSheetXRef.h"
#include <algorithm>

QSize ChartSheetXRefSize(const platform::Bitmap& chart, const pagegrid& grid)
{
    const int w = chart.Empty() ? 0 : chart.Width();
    const int h = chart.Empty() ? 0 : chart.Height();
    return QSize(w + grid.PagesAcross + 1, h + grid.PagesDown + 1);
}

void DrawChartSheetXRef(platform::Canvas& canvas, const pagegrid& grid, const platform::Bitmap& chart)
{
    const QSize size = ChartSheetXRefSize(chart, grid);
    const int W = size.width(), H = size.height();
    const int chartW = chart.Empty() ? 0 : chart.Width();
    const int chartH = chart.Empty() ? 0 : chart.Height();
    const int across = std::max(1, grid.StitchesAcross), down = std::max(1, grid.StitchesDown);

    canvas.brush.Colour = 255;   // red
    canvas.brush.Style = platform::BrushStyle::Solid;
    canvas.FillRect(0, 0, W, H);
    canvas.font.Size = 18;
    canvas.font.Height = 0;

    for (int r = 0; r < grid.PagesDown; ++r) {
        for (int c = 0; c < grid.PagesAcross; ++c) {
            const int L = c * (across + 1) + 1;
            const int T = r * (down + 1) + 1;
            const int sx = c * across, sy = r * down;
            const int cw = std::min(across, chartW - sx), ch = std::min(down, chartH - sy);
            if (cw > 0 && ch > 0)
                canvas.CopyRect(QRect(L, T, cw, ch), chart, QRect(sx, sy, cw, ch));

            const QString label = QString::number(r * grid.PagesAcross + c + 1);
            const int tw = canvas.TextWidth(label), th = canvas.TextHeight(label);
            int x = L + (across - tw) / 2;
            if (x + tw > W)
                x = L + (W - L - tw) / 2;
            if (x + tw > W)
                x = W - tw - 1;
            int y = T + (down - th) / 2;
            if (y + th > H)
                y = T + (H - T - th) / 2;
            if (y + th > H)
                y = H - th - 1;

            // Pixels beyond the surface read as white, as the graphics interface gives them.
            int64_t sum = 0, n = 0;
            for (int py = y; py <= y + th; ++py)
                for (int px = x; px <= x + tw; ++px) {
                    const int32_t v = canvas.Pixel(px, py);
                    sum += ((v & 0xFF) + ((v >> 8) & 0xFF) + ((v >> 16) & 0xFF)) / 3;
                    ++n;
                }
            const int average = n ? int(sum / n) : 255;
            canvas.font.Colour = average <= 140 ? 0xFFFFFF : 0;

            const platform::PenMode mode = canvas.pen.Mode;
            const platform::BrushStyle style = canvas.brush.Style;
            canvas.pen.Mode = platform::PenMode::Copy;
            canvas.brush.Style = platform::BrushStyle::Clear;
            canvas.TextOut(x, y, label);
            canvas.pen.Mode = mode;
            canvas.brush.Style = style;
        }
    }
}
