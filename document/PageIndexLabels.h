#pragma once
// Where the page numbers of the page index go, on any surface: the main
// window's picture (pixels), a printed contents page (printer units) or a PDF
// contents page (millimetres).
//
// Every number stands inside its own tile with a clear gap to the tile's
// lines, at one size for all whole tiles (the largest that fits them, from
// `MostSize` down to `LeastSize`). A short last row or narrow last column
// sets its numbers smaller inside their tiles; where even the least size does
// not fit, the number stands beside the picture instead: under its tile's
// column for the last row, right of its tile's row for the last column.
// Where whole tiles are too small for a number at the least size, every n-th
// column and m-th row is numbered, each number starting at its tile's left
// line, centred on its row, with a clear gap to the next.
#include "document/PageGrid.h"
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <functional>
#include <vector>

// The least size a page number is written at, in points.
inline constexpr int PageIndexLeastLabelSize = 6;

struct PageIndexLabel {
    int Page = 0;          // the page number written
    QRectF Box;            // where it is written, in the surface's units
    int Size = 0;          // points
    bool Beside = false;   // under or right of the picture rather than over its tile
};

// A text's width and height at a size in points, in the surface's units.
using PageIndexMeasure = std::function<QSizeF(const QString& text, int points)>;

struct PageIndexPlacing {
    QPointF Origin;       // the picture's top-left corner on the surface
    QSizeF Pixel{1, 1};   // one picture pixel (one stitch) on the surface
    double Gap = 1;       // the least room between a number and a tile line
    int MostSize = 18, LeastSize = 6;
};

struct PageIndexLabels {
    std::vector<PageIndexLabel> Labels;
    double Below = 0;   // the strip the numbers beside the picture take under it
    double Right = 0;   // and right of it
};

PageIndexLabels LayOutPageIndexLabels(const pagegrid& grid, QSize chart, const PageIndexPlacing& placing,
                                      const PageIndexMeasure& measure);

// The surface's units per picture pixel at which a whole tile holds the
// largest page number at the least size with its gaps.
double PageIndexReadableScale(const pagegrid& grid, const PageIndexPlacing& placing, const PageIndexMeasure& measure);

// Whether a number over the pixels in `box` is written white (an average
// brightness of 140 or less) rather than black; `pixel` reads -1 (white)
// beyond the picture.
bool PageIndexLabelIsWhite(const std::function<int32_t(int x, int y)>& pixel, const QRect& box);
