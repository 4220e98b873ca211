/*
 * Loads the floss threads and their blends on the first call of Dmc and gives every caller a
 * reference to the same constant object.
 */
#pragma once
// The DMC cotton floss range and its blends, read once from the shipped files.
#include "platform/TextLines.h"
#include "threads/BlendFile.h"
#include "threads/FlossRangeFile.h"
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace benchrange {

struct Range {
    std::vector<DMCColourData> Threads;
    std::vector<TweedColourData> Blends;
};

inline const Range& Dmc()
{
    // A function's static is initialised once, even with several threads calling.
    static const Range range = [] {
        Range r;
        FlossRange floss;
        if (!LoadFlossRangeFile(QStringLiteral(CHART_RESOURCES "/DMCCottonFloss.csv"), floss)) {
            std::fprintf(stderr, "DMCCottonFloss.csv not found\n");
            std::exit(1);
        }
        // The threads must be in place before the blends are read, as ReadBlendLines is given
        // them.
        r.Threads = floss.Threads;
        platform::TextLines lines;
        lines.LoadFromFile(QStringLiteral(CHART_RESOURCES "/DMCCottonFlossBlend.csv"));
        r.Blends = ReadBlendLines(lines.Lines, r.Threads).Blends;
        return r;
    }();
    return range;
}

} // namespace benchrange
