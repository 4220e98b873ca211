#pragma once
// What a reader of the page index needs of its page numbers, on any surface
// (the window's picture, a printed or a PDF contents page): every page's
// number once; inside its own tile, or, where its tile (of the last row or
// column) is too short or narrow for it, beside the picture next to that
// tile; no two numbers touching.
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

struct PageIndexNumber {
    QString Text;
    QRectF Box;
};

struct PageIndexTiles {
    QRectF Picture;   // the picture of the tiles and their lines on the surface
    int ChartWidth = 0, ChartHeight = 0;
    int StitchesAcross = 1, StitchesDown = 1, PagesAcross = 1, PagesDown = 1;

    // The stitches of page `page` (from 1) on the surface.
    QRectF Tile(int page) const
    {
        const int r = (page - 1) / PagesAcross, c = (page - 1) % PagesAcross;
        const double x = Picture.width() / (ChartWidth + PagesAcross + 1);
        const double y = Picture.height() / (ChartHeight + PagesDown + 1);
        const int cw = std::min(StitchesAcross, ChartWidth - c * StitchesAcross);
        const int ch = std::min(StitchesDown, ChartHeight - r * StitchesDown);
        return QRectF(Picture.left() + (c * (StitchesAcross + 1) + 1) * x,
                      Picture.top() + (r * (StitchesDown + 1) + 1) * y, cw * x, ch * y);
    }
    bool WholeTile(int page) const
    {
        const QRectF tile = Tile(page), whole = Tile(1);
        return tile.width() >= whole.width() - 1e-6 && tile.height() >= whole.height() - 1e-6;
    }
};

inline double DistanceToRect(const QPointF& p, const QRectF& r)
{
    const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

// `slack`: how far a number's box, as the surface reports it, may pass its
// tile's stitches (the tile lines are that wide at least).
inline void ExpectPageIndexNumbersReadable(const std::vector<PageIndexNumber>& numbers, const PageIndexTiles& tiles,
                                           double slack, const std::string& where)
{
    const int pages = tiles.PagesAcross * tiles.PagesDown;
    for (int page = 1; page <= pages; ++page) {
        const std::string at = where + ": page " + std::to_string(page);
        std::vector<PageIndexNumber> found;
        std::copy_if(numbers.begin(), numbers.end(), std::back_inserter(found),
                     [&](const PageIndexNumber& n) { return n.Text == QString::number(page); });
        ASSERT_EQ(found.size(), 1u) << at << " of " << numbers.size();
        const QRectF box = found.front().Box, tile = tiles.Tile(page);
        if (box.intersects(tiles.Picture)) {
            EXPECT_TRUE(tile.adjusted(-slack, -slack, slack, slack).contains(box))
                << at << " over other tiles: " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height()
                << " in " << tile.x() << "," << tile.y() << " " << tile.width() << "x" << tile.height();
        } else {
            EXPECT_FALSE(tiles.WholeTile(page)) << at << " beside the picture";
            for (int other = 1; other <= pages; ++other)
                EXPECT_LE(DistanceToRect(box.center(), tile), DistanceToRect(box.center(), tiles.Tile(other)))
                    << at << " nearer page " << other;
        }
    }
    for (size_t i = 0; i < numbers.size(); ++i)
        for (size_t j = i + 1; j < numbers.size(); ++j)
            EXPECT_FALSE(numbers[i].Box.intersects(numbers[j].Box))
                << where << ": " << numbers[i].Text.toStdString() << " meets " << numbers[j].Text.toStdString();
}
