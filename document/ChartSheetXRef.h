#pragma once
// The page index picture: the chart at one pixel per stitch, cut into the
// tiles of the chart pages with one-pixel red lines between them, each tile
// labelled with its page number (where the numbers go: PageIndexLabels.h).
#include "document/PageGrid.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <QSize>

// The tiles: (chart width + pages across + 1) x (chart height + pages down + 1).
QSize PageIndexTilesSize(const platform::Bitmap& chart, const pagegrid& grid);

// Draws the tiles and their red lines with the top-left corner at (0, 0), at
// `scale` of their size (ScaledTilesSize): a line stays a pixel wide however
// small the tiles are drawn.
void DrawPageIndexTiles(platform::Canvas& canvas, const pagegrid& grid, const platform::Bitmap& chart,
                        double scale = 1.0);
QSize ScaledTilesSize(QSize tiles, double scale);

// The picture the main window shows: the tiles, and under and right of them
// the strips that hold the numbers of a last row or column too short or
// narrow for them (measured in the canvas's default font).
QSize ChartSheetXRefSize(const platform::Bitmap& chart, const pagegrid& grid);

// Draws the picture with its top-left corner at (0, 0): the tiles, and the
// page numbers in the canvas's font name and style at 18 points, less where a
// page's tile is too small for its number (not below 6). Numbers are white
// over dark tiles (average brightness 140 or less) and black over light ones;
// numbers beside the tiles are black on white.
void DrawChartSheetXRef(platform::Canvas& canvas, const pagegrid& grid, const platform::Bitmap& chart);
