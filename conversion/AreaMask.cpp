/*
 * Scan-converts the polygon into a row-by-row byte mask: each pixel row collects the edges that
 * cross its centre line, sorts the crossings from left to right, and marks the spans between
 * neighbours where the running winding number is not zero.
 */
#include "conversion/AreaMask.h"
#include <algorithm>
#include <cmath>

std::vector<uint8_t> AreaMask(const std::vector<QPoint>& corners, int32_t width, int32_t height)
{
    std::vector<uint8_t> mask(static_cast<size_t>(width) * height, 0);
    const size_t count = corners.size();
    if (count < 3)
        return mask;
    struct Crossing {
        double X;
        int Direction;
    };
    std::vector<Crossing> crossings;
    for (int32_t y = 0; y < height; ++y) {
        // Pixel centres lie half-way between whole numbers, so no corner lies on the scan line.
        const double yc = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < count; ++i) {
            const QPoint& a = corners[i];
            const QPoint& b = corners[(i + 1) % count];
            // A level edge never crosses a scan line, and its zero height would be the divisor
            // below.
            if (a.y() == b.y())
                continue;
            const bool up = a.y() < b.y();
            const double lo = up ? a.y() : b.y(), hi = up ? b.y() : a.y();
            if (yc < lo || yc >= hi)
                continue;
            const double x = a.x() + (yc - a.y()) * double(b.x() - a.x()) / double(b.y() - a.y());
            crossings.push_back({x, up ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& p, const Crossing& q) { return p.X < q.X; });
        uint8_t* row = mask.data() + static_cast<size_t>(y) * width;
        int winding = 0;
        // The last crossing only ends a span: the outline is closed, so a row's directions sum to
        // zero.
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].Direction;
            if (winding == 0)
                continue;
            // Stitches whose centre x + 0.5 lies in [from, to).
            const double from = std::clamp(std::ceil(crossings[i].X - 0.5), 0.0, double(width));
            // Crossings at 2.5 and 5.5 mark stitches 2 to 4: centre 2.5 is in, 5.5 is out. An end
            // left of the picture is at most 0, so the loop does not run.
            const double to = std::min(double(width), std::ceil(crossings[i + 1].X - 0.5));
            for (int32_t x = static_cast<int32_t>(from); x < static_cast<int32_t>(to); ++x)
                row[x] = 1;
        }
    }
    return mask;
}
