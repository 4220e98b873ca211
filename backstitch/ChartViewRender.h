#pragma once
// The back-stitch editor's rendered view: the whole chart enlarged by a whole
// zoom on the fabric colour, a checkerboard or the fabric picture, with its
// grid, and the two rulers in stitches, centimetres or inches. The back
// stitches are drawn by the window over a copy of it.
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <QRect>
#include <QString>
#include <cstdint>

// The window colour of the back-stitch windows (the system's button face).
inline constexpr int32_t ButtonFaceColour = 0xF0F0F0;

struct ChartViewSettings {
    int32_t Zoom = 5;               // view pixels per stitch
    int32_t FabricColour = 0xFFFFFF;
    int32_t FabricCount = 14;       // stitches per inch
    bool ShowFabric = true;
    bool ShowFabricImage = false;
    bool ShowGrid = true;
    bool GridEvery1 = false;
    bool GridEvery5 = false;
    int32_t RulerUnits = 0;         // 0 stitches, 1 centimetres, 2 inches
    int RulerNumberHeight = 11;     // the rulers' numbers' pixel em height (platform::RulerNumberHeight)
    int RulerHalfNumberHeight = 9;  // that of the numbers between the tens (platform::RulerHalfHeight)
};

// The grid unit in view pixels: a stitch, a millimetre or a tenth of an inch.
double GridUnit(const ChartViewSettings& settings);

// The number of grid lines or ruler ticks needed along `pixels` view pixels.
// A unit below one pixel counts as one, so the count stays finite.
int GridLineCount(int pixels, double unit);

// The chart at the zoom on its background, with the grid: the stitches of
// `stitches` (the whole chart when it is empty), each pixel as it stands in
// the view of the whole chart.
platform::Bitmap RenderChartView(const platform::Bitmap& chart, const platform::Bitmap& fabricPicture,
                                 const ChartViewSettings& settings, QRect stitches = QRect());

// A ruler label for unit number n; `fiveUnit` for the small labels between the tens.
QString RulerLabel(int n, const ChartViewSettings& settings, bool fiveUnit);

// The width the left ruler of a chart `chartHeight` stitches high needs for
// its widest number (at least `least`), so that no number is cut off at the
// window's edge.
int LeftRulerWidthFor(int chartHeight, const ChartViewSettings& settings, int least);

// The height the top ruler needs for its numbers and marks (at least `least`).
int TopRulerHeightFor(const ChartViewSettings& settings, int least);

// The top ruler, chart width x zoom wide, and the left ruler, chart height x
// zoom high; or their part beside `count` stitches from stitch `first`; drawn
// from the canvas's top-left corner (on the screen, with its own pixels).
void PaintTopRuler(platform::Canvas& canvas, int chartWidth, int height, const ChartViewSettings& settings,
                   int first = 0, int count = -1);
void PaintLeftRuler(platform::Canvas& canvas, int width, int chartHeight, const ChartViewSettings& settings,
                    int first = 0, int count = -1);
