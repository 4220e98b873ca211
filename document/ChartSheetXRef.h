#pragma once
// The page index picture: the chart at one pixel per stitch, cut into the
// tiles of the chart pages with one-pixel red lines between them, each tile
// labelled with its page number.
#include "document/PageGrid.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <QSize>

// (chart width + pages across + 1) x (chart height + pages down + 1).
QSize ChartSheetXRefSize(const platform::Bitmap& chart, const pagegrid& grid);

// Draws the picture with its top-left corner at (0, 0). The canvas keeps its
// font name and style; its size becomes 18 points, less where a page's tile
// is too small for its number (not below 6). No label covers another: the
// label of a short last page is set smaller inside its tile, or left out. Labels are white over dark
// tiles (average brightness 140 or less) and black over light ones.
void DrawChartSheetXRef(platform::Canvas& canvas, const pagegrid& grid, const platform::Bitmap& chart);
