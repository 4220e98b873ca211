/*
 * Integer and floating-point geometry for turning, mirroring and boxing objects. The functions
 * share no state and each result depends on the arguments alone. Whole stitches and grid corners
 * need separate formulas, because a stitch is a cell one unit wide while a corner is a bare
 * position; mixing the two shifts a mirrored result by one.
 */
#include "editor/model/ObjectGeometry.h"
#include <algorithm>
#include <cmath>
#include <numbers>

int32_t ReduceTenths(int64_t tenths)
{
    // Subtracting 1 before the remainder and adding it back keeps full turns at 3600 instead of 0:
    // 7200 gives 3600, and 3601 gives 1.
    if (tenths > 3600)
        return int32_t((tenths - 1) % 3600 + 1);
    // The remainder of a negative number is zero or negative, so one turn is added when needed:
    // -900 becomes 2700, while -3600 becomes 0.
    if (tenths < 0) {
        const int64_t reduced = tenths % 3600;
        return int32_t(reduced < 0 ? reduced + 3600 : reduced);
    }
    return int32_t(tenths);
}

double ReduceAngleDegrees(int32_t tenths)
{
    return ReduceTenths(tenths) / 10.0;
}

QPoint RotatePointAboutCentre(double degrees, int32_t cx, int32_t cy, int32_t x, int32_t y)
{
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double dx = double(x) - cx;
    const double dy = double(y) - cy;
    return QPoint(cx + int32_t(std::floor(c * dx + s * dy + 0.5)), cy + int32_t(std::floor(-s * dx + c * dy + 0.5)));
}

QPointF RotateFloatPointAboutCentre(double degrees, int32_t cx, int32_t cy, double x, double y)
{
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double dx = x - cx;
    const double dy = y - cy;
    return QPointF(cx + (c * dx + s * dy), cy + (-s * dx + c * dy));
}

double VectorAngleDegrees(int32_t dx, int32_t dy)
{
    double length = std::sqrt(double(dx) * dx + double(dy) * dy);
    // Rounding in the square root must not leave dx / length above 1, where acos has no result.
    if (dx > length)
        length = dx;
    double angle = length == 0 ? 0.0 : std::acos(dx / length) * 180.0 / std::numbers::pi;
    // acos covers only 0 to 180, and y grows downward, so a vector pointing down takes the other
    // half: (0, 1) gives 270.
    if (dy > 0)
        angle = 360.0 - angle;
    while (angle > 360)
        angle -= 360;
    while (angle < 0)
        angle += 360;
    return angle;
}

arearect MirrorRectAboutLine(int32_t axis, int32_t cx, int32_t cy, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (axis == 1)
        return {2 * cx - right, top, 2 * cx - left, bottom};
    return {left, 2 * cy - bottom, right, 2 * cy - top};
}

arearect MirrorStitchRectAboutLine(int32_t axis, int32_t cx, int32_t cy, const arearect& area)
{
    // The old right side becomes the new left, which keeps Left <= Right: with cx 10, columns 3 to
    // 5 become 14 to 16.
    if (axis == 1)
        return {2 * cx - 1 - area.Right, area.Top, 2 * cx - 1 - area.Left, area.Bottom};
    return {area.Left, 2 * cy - 1 - area.Bottom, area.Right, 2 * cy - 1 - area.Top};
}

QPoint MirrorPointAboutLine(int32_t axis, int32_t cx, int32_t cy, int32_t x, int32_t y)
{
    if (axis == 1)
        return QPoint(2 * cx - 1 - x, y);
    return QPoint(x, 2 * cy - 1 - y);
}

QPointF MirrorFloatPointAboutLine(int32_t axis, int32_t cx, int32_t cy, double x, double y)
{
    if (axis == 1)
        return QPointF(2.0 * cx - x, y);
    return QPointF(x, 2.0 * cy - y);
}

arearect BackStitchBox(const BackStitchData& stitch)
{
    auto side = [](double low, double high, int32_t& first, int32_t& last) {
        first = int32_t(std::trunc(low));
        last = int32_t(std::trunc(high));
        // An end exactly on a grid line adds no cell: 2.0 to 5.0 gives 2 and 5, 2.5 to 5.5 gives 2
        // and 6, and 3.0 to 3.0 is widened to 3 and 4.
        if (last == first || high > last)
            ++last;
    };
    arearect box;
    side(std::min(stitch.StartX, stitch.EndX), std::max(stitch.StartX, stitch.EndX), box.Left, box.Right);
    side(std::min(stitch.StartY, stitch.EndY), std::max(stitch.StartY, stitch.EndY), box.Top, box.Bottom);
    return box;
}
