#pragma once
// Which stitches of a picture a polygon covers, for the conversion's area of interest.
#include <QPoint>
#include <cstdint>
#include <vector>

// The stitches of a width x height picture that a polygon covers under the
// non-zero winding rule: a stitch is inside when the centre of its pixel is.
// So the polygon (0,0) (w,0) (w,h) (0,h) covers exactly the stitches 0..w-1,
// 0..h-1, as a polygon region of the Windows API does. Any number of corners.
std::vector<uint8_t> AreaMask(const std::vector<QPoint>& corners, int32_t width, int32_t height);
