/*
 * Draws the chart cut into one tile per chart page, with red lines between the tiles and page
 * numbers over them. The size query and the drawing both lay out their labels through
 * PictureLabels, so the two agree only while both canvases measure text alike. The tiles are drawn
 * first and the numbers after, because a number's colour depends on the pixels already under it.
 * Tile drawing can also be used alone at a reduced scale, as the contents page does with labels of
 * its own.
 */
#include "document/ChartSheetXRef.h"
#include "platform/LongWork.h"
#include "document/PageIndexLabels.h"
#include <algorithm>
#include <cmath>

namespace {

// The window's numbers: 18 points at most.
constexpr int MostLabelSize = 18;

QSize ChartSize(const platform::Bitmap& chart)
{
    return chart.Empty() ? QSize(0, 0) : QSize(chart.Width(), chart.Height());
}

// Measuring changes the font: the canvas is left at whichever size the layout tried last, so
// callers set their own size afterwards.
PageIndexLabels PictureLabels(platform::Canvas& canvas, const pagegrid& grid, const platform::Bitmap& chart)
{
    PageIndexPlacing placing;
    placing.MostSize = MostLabelSize;
    placing.LeastSize = PageIndexLeastLabelSize;
    canvas.font.Height = 0;
    return LayOutPageIndexLabels(grid, ChartSize(chart), placing, [&canvas](const QString& text, int points) {
        canvas.font.Size = points;
        return QSizeF(canvas.TextWidth(text), canvas.TextHeight(text));
    });
}

QSize WithStrips(QSize tiles, const PageIndexLabels& labels)
{
    // Rounded up so that a label overhanging by a fraction still gets a whole pixel: 3.2 becomes
    // 4.
    return QSize(tiles.width() + int(std::ceil(labels.Right)), tiles.height() + int(std::ceil(labels.Below)));
}

}   // namespace

QSize PageIndexTilesSize(const platform::Bitmap& chart, const pagegrid& grid)
{
    const QSize chartSize = ChartSize(chart);
    // One line stands before each tile and one after the last: 100 stitches over 3 pages make 104
    // pixels.
    return QSize(chartSize.width() + grid.PagesAcross + 1, chartSize.height() + grid.PagesDown + 1);
}

QSize ScaledTilesSize(QSize tiles, double scale)
{
    return QSize(std::max(1, int(std::ceil(tiles.width() * scale))), std::max(1, int(std::ceil(tiles.height() * scale))));
}

void DrawPageIndexTiles(platform::Canvas& canvas, const pagegrid& grid, const platform::Bitmap& chart, double scale)
{
    const QSize size = ScaledTilesSize(PageIndexTilesSize(chart, grid), scale);
    const QSize chartSize = ChartSize(chart);
    const int across = std::max(1, grid.StitchesAcross), down = std::max(1, grid.StitchesDown);
    const auto at = [scale](int x) { return int(std::floor(x * scale)); };
    canvas.brush.Colour = 255;   // red
    canvas.brush.Style = platform::BrushStyle::Solid;
    // The red lines are simply what the tiles copied below leave uncovered.
    canvas.FillRect(0, 0, size.width(), size.height());
    for (int r = 0; r < grid.PagesDown; ++r)
        for (int c = 0; c < grid.PagesAcross; ++c) {
            platform::ReportProgress(int64_t(r) * grid.PagesAcross + c, int64_t(grid.PagesDown) * grid.PagesAcross);
            const int sx = c * across, sy = r * down;
            // The last tile may be cut short: at 40 stitches a page, a 100-stitch chart gives its
            // third column 20. A page wholly outside the chart gets nothing and stays red.
            const int cw = std::min(across, chartSize.width() - sx), ch = std::min(down, chartSize.height() - sy);
            if (cw <= 0 || ch <= 0)
                continue;
            const int left = c * (across + 1) + 1, top = r * (down + 1) + 1;
            // The width is the difference of two floored edges, so neighbouring tiles meet without
            // drifting. At scale 0.5 the first tile of 40 runs from 0 to 20 and covers the line at
            // pixel 0.
            const QRect tile(at(left), at(top), std::max(1, at(left + cw) - at(left)), std::max(1, at(top + ch) - at(top)));
            canvas.CopyRect(tile, chart, QRect(sx, sy, cw, ch));
        }
    // Tiles drawn smaller than the chart may cover the lines between them.
    if (scale < 1.0) {
        // The last line is clamped because a short last column ends early: in that example at 0.5
        // it would fall at 61, but the picture is 52 wide, so it goes to 51.
        for (int c = 0; c <= grid.PagesAcross; ++c)
            canvas.FillRect(std::min(at(c * (across + 1)), size.width() - 1), 0,
                            std::min(at(c * (across + 1)), size.width() - 1) + 1, size.height());
        for (int r = 0; r <= grid.PagesDown; ++r)
            canvas.FillRect(0, std::min(at(r * (down + 1)), size.height() - 1), size.width(),
                            std::min(at(r * (down + 1)), size.height() - 1) + 1);
    }
}

QSize ChartSheetXRefSize(const platform::Bitmap& chart, const pagegrid& grid)
{
    platform::Bitmap scratch(1, 1);
    platform::Canvas canvas(scratch);
    return WithStrips(PageIndexTilesSize(chart, grid), PictureLabels(canvas, grid, chart));
}

void DrawChartSheetXRef(platform::Canvas& canvas, const pagegrid& grid, const platform::Bitmap& chart)
{
    const PageIndexLabels labels = PictureLabels(canvas, grid, chart);
    const QSize tiles = PageIndexTilesSize(chart, grid), size = WithStrips(tiles, labels);
    canvas.brush.Colour = 0xFFFFFF;
    canvas.brush.Style = platform::BrushStyle::Solid;
    canvas.FillRect(0, 0, size.width(), size.height());
    DrawPageIndexTiles(canvas, grid, chart);

    const platform::PenMode mode = canvas.pen.Mode;
    const platform::BrushStyle style = canvas.brush.Style;
    canvas.pen.Mode = platform::PenMode::Copy;
    canvas.brush.Style = platform::BrushStyle::Clear;
    for (const PageIndexLabel& label : labels.Labels) {
        // This rounded box serves both the brightness reading and the text position.
        const QRect box(int(std::round(label.Box.left())), int(std::round(label.Box.top())),
                        int(std::round(label.Box.width())), int(std::round(label.Box.height())));
        // The brightness is read over the box with its right and bottom edges.
        const bool white = !label.Beside &&
                           PageIndexLabelIsWhite([&canvas](int x, int y) { return canvas.Pixel(x, y); },
                                                 box.adjusted(0, 0, 1, 1));
        canvas.font.Size = label.Size;
        canvas.font.Colour = white ? 0xFFFFFF : 0;
        canvas.TextOut(box.left(), box.top(), QString::number(label.Page));
    }
    canvas.pen.Mode = mode;
    canvas.brush.Style = style;
    // The font keeps the first label's size, or the largest size when there are no labels.
    canvas.font.Size = labels.Labels.empty() ? MostLabelSize : labels.Labels.front().Size;
}
