#pragma once
// How many distinct colours the 10 x 10 stitch squares of a picture hold:
// the squares are taken column by column (x = 0, 10, 20 ..., and for each x,
// y = 0, 10, 20 ...), those at the right and bottom edge cut to the picture.
#include "platform/Bitmap.h"
#include <QString>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

struct ColourHistogram {
    std::array<int32_t, 101> Counters{};   // squares by their number of colours, 0..100
    int32_t Largest = 0, LargestX = 0, LargestY = 0;     // the first square with the most colours
    int32_t Smallest = 0, SmallestX = 0, SmallestY = 0;  // the first with the fewest above 0; 0: none
    int32_t Sum = 0;
    int32_t Counted = 0;       // squares counted into Counters
    int32_t WithColours = 0;   // squares holding any colour

    static ColourHistogram Of(const platform::Bitmap& picture);

    // The sum over the squares with colours; 0 when there are none.
    double Average() const;
    // The lines shown under the graph: an empty line, the largest, the
    // average, the smallest (when there is one) and an empty line.
    std::vector<QString> Lines() const;
    // The graph's points: (number of colours, percentage of the squares
    // counted, in tenths of a percent divided by 10) for 1..100 colours;
    // empty when there is nothing to draw.
    std::vector<std::pair<double, double>> Points() const;
};
