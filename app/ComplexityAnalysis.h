#pragma once
// How hard a chart is to stitch: the chart picture cut into squares of
// 10 x 10 stitches, and the distinct colours of each square counted.
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include <array>
#include <cstdint>

struct SquareScan {
    complexityresult Result;
    // Squares by their count of distinct colours (0 to 100), every square included.
    std::array<int32_t, 101> Histogram{};
    int32_t Squares = 0;          // all squares
    int32_t CountedSquares = 0;   // squares with at least one counted colour
};

// Squares are scanned x outer, y inner, so the first square in that order
// wins the maximum and the minimum. Pixels of `fabricColour` are left out when
// `skipFabric` is set.
SquareScan ScanSquares(const platform::Bitmap& picture, bool skipFabric, int32_t fabricColour);

// The complexity class (0 low to 3 extreme) from the most colours in one square
// and the average; blend charts use slightly higher average thresholds.
int32_t ComplexityClass(const complexityresult& result, bool blendThresholds);
