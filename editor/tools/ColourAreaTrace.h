#pragma once
// Auto-outline: the border of a connected area of one colour as back stitches
// one stitch side long, holes included.
#include "common/ChartRecords.h"
#include "platform/Bitmap.h"
#include <QPoint>
#include <vector>

// The area is every stitch of the seed's colour reached from `seed` through
// side neighbours (and, with `diagonals`, corner neighbours), breadth first
// from the seed. For each stitch taken, in that order, its top, left, right
// and bottom sides that face a stitch outside the area (or the picture's
// edge) each give one segment on the grid of stitch corners; corner
// neighbours join the area but never make a side. Only the segments' ends
// are set. A seed off the picture gives no segments.
std::vector<BackStitchData> TraceColourArea(const platform::Bitmap& picture, QPoint seed, bool diagonals);
