#pragma once
// The threads of the shipped "DMC Cotton Floss" range, which blend and fabric
// files are read against.
#include "threads/FlossRangeFile.h"
#include <cstdlib>

namespace fuzz {

inline const std::vector<DMCColourData>& RangeThreads()
{
    static const std::vector<DMCColourData> threads = [] {
        FlossRange range;
        if (!LoadFlossRangeFile(CHART_RESOURCES "/DMCCottonFloss.csv", range))
            std::abort();
        return range.Threads;
    }();
    return threads;
}

} // namespace fuzz
