#include "document/ChartSheetXRef.h"
#include <algorithm>
#include <vector>

QSize ChartSheetXRefSize(const platform::Bitmap& chart, const pagegrid& grid)
{
    const int w = chart.Empty() ? 0 : chart.Width();
    const int h = chart.Empty() ? 0 : chart.Height();
    return QSize(w + grid.PagesAcross + 1, h + grid.PagesDown + 1);
}

namespace {

// Where labels are written: a label never covers another.
class LabelRoom {
public:
    LabelRoom(int width, int height) : width_(width), height_(height), taken_(size_t(width) * size_t(height)) {}
    bool Free(const QRect& box) const
    {
        if (box.left() < 0 || box.top() < 0 || box.right() >= width_ || box.bottom() >= height_)
            return false;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (taken_[size_t(y) * size_t(width_) + size_t(x)])
                    return false;
        return true;
    }
    void Take(const QRect& box)
    {
        for (int y = box.top(); y <= box.bottom(); ++y)
            std::fill_n(taken_.begin() + ptrdiff_t(size_t(y) * size_t(width_) + size_t(box.left())), box.width(), true);
    }

private:
    int width_, height_;
    std::vector<bool> taken_;
};

// The smallest label size, in points, that still reads.
constexpr int LeastLabelSize = 6;

} // namespace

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
    // Labels of 18 points, or smaller where the largest page number would not
    // fit a whole page's tile at 18.
    canvas.font.Height = 0;
    canvas.font.Size = 18;
    const QString largest = QString::number(grid.PagesDown * grid.PagesAcross);
    while (canvas.font.Size > LeastLabelSize &&
           (canvas.TextWidth(largest) > across || canvas.TextHeight(largest) > down))
        --canvas.font.Size;
    const int labelSize = canvas.font.Size;
    LabelRoom room(W, H);

    // Every tile first: a label wider than its tile is not cut by the next tile.
    for (int r = 0; r < grid.PagesDown; ++r)
        for (int c = 0; c < grid.PagesAcross; ++c) {
            const int sx = c * across, sy = r * down;
            const int cw = std::min(across, chartW - sx), ch = std::min(down, chartH - sy);
            if (cw > 0 && ch > 0)
                canvas.CopyRect(QRect(c * (across + 1) + 1, r * (down + 1) + 1, cw, ch), chart,
                                QRect(sx, sy, cw, ch));
        }

    for (int r = 0; r < grid.PagesDown; ++r) {
        for (int c = 0; c < grid.PagesAcross; ++c) {
            const int L = c * (across + 1) + 1;
            const int T = r * (down + 1) + 1;
            const int sx = c * across, sy = r * down;
            const int cw = std::min(across, chartW - sx), ch = std::min(down, chartH - sy);

            const QString label = QString::number(r * grid.PagesAcross + c + 1);
            canvas.font.Size = labelSize;
            int tw = canvas.TextWidth(label), th = canvas.TextHeight(label);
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
            // A label that would cover another's (the short pages of the last
            // row and column) is set smaller inside its own tile, or left out.
            bool fits = room.Free(QRect(x, y, tw, th));
            while (!fits && canvas.font.Size > LeastLabelSize) {
                --canvas.font.Size;
                tw = canvas.TextWidth(label);
                th = canvas.TextHeight(label);
                x = L + (std::max(0, cw) - tw) / 2;
                y = T + (std::max(0, ch) - th) / 2;
                fits = tw <= cw && th <= ch && room.Free(QRect(x, y, tw, th));
            }
            if (!fits)
                continue;
            room.Take(QRect(x, y, tw, th));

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
    canvas.font.Size = labelSize;
}
