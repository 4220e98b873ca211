#pragma once
// The geometry the two back-stitch windows share: snapping points, cutting a
// long line into stitches of about two stitches, and finding the stitch
// nearest to a click. Coordinates are chart units (one unit per stitch).
#include "common/ChartRecords.h"
#include <cstdint>
#include <functional>
#include <vector>

// The back-stitch editor's snap step: 1 gives half stitches, 2 whole
// stitches, any other value quarter stitches.
float SnapStep(int32_t snapInterval);

// The nearest quarter of a stitch, halves upward.
double SnapToQuarter(double value);

struct StitchSegment {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// The stitches a line from (x1, y1) to (x2, y2) becomes: a line shorter than
// 3.5 stitches is one stitch; a longer one is cut into n = trunc((length +
// 0.5) / 2) pieces whose ends are snapped by `snap`, an end that snaps onto
// the previous one being skipped (so fewer than n stitches may result).
std::vector<StitchSegment> SplitStitchLine(double x1, double y1, double x2, double y2,
                                           const std::function<double(double)>& snap);

// The stitch a click at (px, py) hits: the nearest within half a stitch of
// its line and at most a quarter of its length beyond either end, the
// earlier on equal distance; -1 when none. Stitches of no length are never hit.
int NearestStitch(const std::vector<BackStitchData>& stitches, float px, float py);
