#include "platform/RulerLabels.h"
#include <initializer_list>

namespace platform {

int64_t RulerLabelStep(double pixelsPerUnit, int room, int64_t least)
{
    // Past a billion units no ruler has a second mark to number.
    constexpr int64_t Beyond = 1'000'000'000;
    for (int64_t decade = 10; decade < Beyond; decade *= 10)
        for (const int64_t factor : {1, 2, 5}) {
            const int64_t step = decade * factor;
            if (step >= least && double(step) * pixelsPerUnit >= room)
                return step;
        }
    return Beyond;
}

}   // namespace platform
