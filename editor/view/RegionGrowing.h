#pragma once
// Region growing of flood fills over a picture at one pixel per stitch.
#include "platform/Bitmap.h"
#include <QPoint>
#include <cstdint>
#include <vector>

// The stitches reached from `seed` over stitches of colour `target`: seed
// first, then breadth first, visiting above (diagonals first and last only
// with `diagonals`), left, right and below. The seed is taken whatever its
// colour. A seed outside the picture gives no stitches. `picture` is read
// only: each stitch is taken at most once, even when fill equals target.
std::vector<QPoint> GrowRegion(const platform::Bitmap& picture, QPoint seed, int32_t target, bool diagonals);
