#pragma once
// The grid over the image editor's view and its two rulers, in stitches,
// centimetres (a step is a millimetre) or inches (a step is a tenth of an inch).
#include "platform/Canvas.h"
#include <cstdint>

namespace RulerUnits {
enum : int32_t { Stitches = 0, Centimetres = 1, Inches = 2 };
}

struct RulerScale {
    double Step = 1;    // view pixels per step
    int Across = 0;     // steps across the picture
    int Down = 0;       // steps down
};
RulerScale RulerScaleFor(int32_t unit, int zoom, int fabricCount, int width, int height);

struct GridView {
    int32_t Unit = RulerUnits::Stitches;
    int Zoom = 1;
    int FabricCount = 14;
    int PanX = 0, PanY = 0;
    int Width = 0, Height = 0;   // the picture, in stitches
    int NumberHeight = 11;       // the pixel em height of the ruler's numbers (platform::RulerNumberHeight)
    int HalfNumberHeight = 9;    // that of the numbers between the tens (platform::RulerHalfHeight)
};

// Lines at every step (silver, with `every1` and more than 10 pixels apart),
// every fifth step (grey 160, with either flag and more than 2 pixels apart)
// and every tenth step (grey 128), vertical lines first.
void DrawGridOnCanvas(platform::Canvas& canvas, int canvasWidth, int canvasHeight, const GridView& view, bool every1,
                      bool every5);

// The top ruler, from the canvas's top-left corner: at most `viewWidth`
// pixels wide (the picture's part from the pan on) and `height` high. The
// left ruler likewise, `width` wide and at most `viewHeight` high.
void DrawTopRuler(platform::Canvas& canvas, int height, int viewWidth, const GridView& view);
void DrawLeftRuler(platform::Canvas& canvas, int width, int viewHeight, const GridView& view);

// The width the left ruler needs for its widest number (at least `least`),
// so that no number is cut off at its edge.
int LeftRulerWidthFor(const GridView& view, int least);

// The height the top ruler needs for its numbers and marks (at least `least`).
int TopRulerHeightFor(const GridView& view, int least);
