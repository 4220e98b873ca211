/*
 * Places the page numbers on a small picture of the chart in which the pages are tiles separated
 * by lines. LayOutPageIndexLabels first seeks one text size for whole tiles; if even the least
 * size fails it numbers a sparse selection of tiles, otherwise it numbers the tiles one by one and
 * sets numbers that do not fit beside the picture. Text sizes come from the caller's measuring
 * function, and the extra room needed outside the picture is returned with the labels. The other
 * two functions give the scale at which whole tiles hold their numbers and choose between light
 * and dark lettering.
 */
#include "document/PageIndexLabels.h"
#include <algorithm>
#include <cmath>

PageIndexLabels LayOutPageIndexLabels(const pagegrid& grid, QSize chart, const PageIndexPlacing& placing,
                                      const PageIndexMeasure& measure)
{
    PageIndexLabels result;
    const int across = std::max(1, grid.StitchesAcross), down = std::max(1, grid.StitchesDown);
    const double ux = placing.Pixel.width(), uy = placing.Pixel.height(), gap = placing.Gap;
    const int least = std::max(1, std::min(placing.LeastSize, placing.MostSize));
    // One line runs before each tile and one after the last, hence the pages plus 1 added to the
    // stitches.
    const QRectF picture(placing.Origin, QSizeF((chart.width() + grid.PagesAcross + 1) * ux,
                                                (chart.height() + grid.PagesDown + 1) * uy));
    const auto fits = [gap](const QSizeF& text, const QRectF& room) {
        return text.width() + 2 * gap <= room.width() && text.height() + 2 * gap <= room.height();
    };
    // The last tile of a row or column holds what is left. A chart 125 wide at 60 a page has its
    // third tile start at unit 2 x 61 + 1 = 123 and run for 5, with the closing line ending at
    // 129.
    const auto tile = [&](int r, int c) {
        const int cw = std::max(0, std::min(across, chart.width() - c * across));
        const int ch = std::max(0, std::min(down, chart.height() - r * down));
        return QRectF(placing.Origin.x() + (c * (across + 1) + 1) * ux, placing.Origin.y() + (r * (down + 1) + 1) * uy,
                      cw * ux, ch * uy);
    };
    const auto centred = [](const QSizeF& text, const QPointF& centre) {
        return QRectF(centre.x() - text.width() / 2, centre.y() - text.height() / 2, text.width(), text.height());
    };

    // One size for whole tiles: the largest at which the widest number fits one.
    const QString widest = QString::number(grid.PagesDown * grid.PagesAcross);
    const QRectF whole(0, 0, across * ux, down * uy);
    int size = std::max(least, placing.MostSize);
    while (size > least && !fits(measure(widest, size), whole))
        --size;

    if (!fits(measure(widest, size), whole)) {
        // Tiles too small for any number: every n-th column and m-th row, with a
        // clear gap of at least a space between numbers along a row.
        const QSizeF text = measure(widest, size);
        const double apart = std::max(gap, measure(QStringLiteral(" "), size).width());
        // Text 20 wide that must stand 4 apart, on tiles 10 wide with their line, gives 24 / 10
        // rounded up: every third column is numbered.
        const int n = std::max(1, int(std::ceil((text.width() + std::max(2 * gap, apart)) / ((across + 1) * ux))));
        const int m = std::max(1, int(std::ceil((text.height() + 2 * gap) / ((down + 1) * uy))));
        const QRectF room = picture.adjusted(gap, gap, -gap, -gap);
        for (int r = 0; r < grid.PagesDown; r += m)
            for (int c = 0; c < grid.PagesAcross; c += n) {
                const int page = r * grid.PagesAcross + c + 1;
                // From its tile's left line, so that the first column needs no shift.
                QRectF box = centred(measure(QString::number(page), size), tile(r, c).center());
                box.moveLeft(tile(r, c).left() + gap);
                // A number that would pass the picture's edge stands beside it,
                // next to its tile: a picture too narrow or too low for any
                // number has its numbers beside it too.
                const bool right = box.right() > room.right(), below = box.bottom() > room.bottom();
                if (right)
                    box.moveLeft(picture.right() + gap);
                if (below)
                    box.moveTop(picture.bottom() + gap);
                // A number taller than its tile would start above the picture in the first row;
                // this pushes it down inside.
                box.moveTop(std::max(box.top(), room.top()));
                // Earlier labels win: a number that comes too close to one already placed is
                // dropped. The test runs before Right and Below grow, so a dropped number claims
                // no room outside.
                const bool clear = std::none_of(
                    result.Labels.begin(), result.Labels.end(),
                    [&](const PageIndexLabel& l) { return l.Box.adjusted(-apart, -gap, apart, gap).intersects(box); });
                if (!clear)
                    continue;
                if (right)
                    result.Right = std::max(result.Right, box.width() + 2 * gap);
                if (below)
                    result.Below = std::max(result.Below, box.height() + 2 * gap);
                result.Labels.push_back({page, box, size, right || below});
            }
        return result;
    }

    for (int r = 0; r < grid.PagesDown; ++r)
        for (int c = 0; c < grid.PagesAcross; ++c) {
            const int page = r * grid.PagesAcross + c + 1;
            const QString label = QString::number(page);
            const QRectF inside = tile(r, c);
            // A tile that lies beyond the chart has no stitches and gets no number.
            if (inside.isEmpty())
                continue;
            // A short or narrow tile sets its number smaller, down to the least size.
            int s = size;
            while (s > least && !fits(measure(label, s), inside))
                --s;
            const QSizeF text = measure(label, s);
            if (fits(text, inside)) {
                result.Labels.push_back({page, centred(text, inside.center()), s, false});
                continue;
            }
            // Beside the picture, at the whole tiles' size.
            const QSizeF full = measure(label, size);
            // At least one of the two is true here, since a number that fitted at this size would
            // have been set inside.
            const bool tooShort = full.height() + 2 * gap > inside.height();
            const bool tooNarrow = full.width() + 2 * gap > inside.width();
            // The box moves just in the direction that lacks room, so it stays level with its row
            // or in line with its column.
            QRectF box = centred(full, inside.center());
            if (tooNarrow)
                box.moveLeft(picture.right() + gap);
            if (tooShort)
                box.moveTop(picture.bottom() + gap);
            if (!tooShort)
                result.Right = std::max(result.Right, full.width() + 2 * gap);
            else if (!tooNarrow)
                result.Below = std::max(result.Below, full.height() + 2 * gap);
            else {
                // A number too wide and too tall for its tile stands off the corner and needs room
                // on both sides.
                result.Right = std::max(result.Right, full.width() + 2 * gap);
                result.Below = std::max(result.Below, full.height() + 2 * gap);
            }
            result.Labels.push_back({page, box, size, true});
        }
    return result;
}

// The larger ratio wins, so that the widest number fits both ways. Text of 12 x 10 with a gap of 1
// on pages of 60 x 80 stitches gives 14 / 60 and 12 / 80, so about 0.23 pixels a stitch.
double PageIndexReadableScale(const pagegrid& grid, const PageIndexPlacing& placing, const PageIndexMeasure& measure)
{
    const QSizeF text = measure(QString::number(grid.PagesDown * grid.PagesAcross),
                                std::max(1, std::min(placing.LeastSize, placing.MostSize)));
    return std::max((text.width() + 2 * placing.Gap) / std::max(1, grid.StitchesAcross),
                    (text.height() + 2 * placing.Gap) / std::max(1, grid.StitchesDown));
}

bool PageIndexLabelIsWhite(const std::function<int32_t(int x, int y)>& pixel, const QRect& box)
{
    int64_t sum = 0, n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const int32_t v = pixel(x, y);
            // The three colour bytes count equally, so their order in the value does not matter.
            sum += ((v & 0xFF) + ((v >> 8) & 0xFF) + ((v >> 16) & 0xFF)) / 3;
            ++n;
        }
    // An average of 140 or darker asks for white lettering. An empty box has no pixels to average
    // and gives false, which also avoids dividing by zero.
    return n != 0 && sum / n <= 140;
}
