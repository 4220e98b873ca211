#pragma once
// One stitch cell of the editing view in the five display styles.
#include "platform/Canvas.h"
#include <cstdint>

namespace DisplayStyles {
enum : int32_t { Squares = 0, SmallSquares = 1, Stitches = 2, Diamond = 3, StudBrick = 4 };
}

// Each channel of `colour` times factor div 10.
int32_t ShadeColour(int32_t colour, int factor);

// Draws the cell whose top-left pixel is (x, y): `size` pixels each way,
// `lineSize` the thickness of the stitch lines, `style` the display style.
// Cells of one and two pixels look alike in every style.
void DrawStitchCell(platform::Canvas& canvas, int x, int y, int32_t colour, int32_t shade, int size, int lineSize,
                    int32_t style);
