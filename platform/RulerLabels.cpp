/*
 * Spaces and sizes a ruler's numbers by pixel room and desktop font.
 */
#include "platform/RulerLabels.h"
#include "platform/Fonts.h"
#include <QFontInfo>
#include <algorithm>
#include <initializer_list>

namespace platform {

int64_t RulerLabelStep(double pixelsPerUnit, int room, int64_t least)
{
    // Past a billion units no ruler has a second mark to number.
    constexpr int64_t Beyond = 1'000'000'000;
    for (int64_t decade = 10; decade < Beyond; decade *= 10)
        for (const int64_t factor : {1, 2, 5}) {
            // At 0.5 pixels per unit and a room of 40, step 50 gives 25 pixels and 100 gives 50,
            // so 100 is returned.
            const int64_t step = decade * factor;
            if (step >= least && double(step) * pixelsPerUnit >= room)
                return step;
        }
    return Beyond;
}

int RulerNumberHeight(const QFont& desktop)
{
    // QFontInfo gives pixels even for a font set in points, where QFont::pixelSize() is -1.
    return std::max(PointsToPixels(8, 96), QFontInfo(desktop).pixelSize());
}

int RulerHalfHeight(const QFont& desktop)
{
    return std::max(PointsToPixels(7, 96), QFontInfo(desktop).pixelSize());
}

}   // namespace platform
