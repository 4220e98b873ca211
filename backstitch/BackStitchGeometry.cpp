/*
 * Plain calculations that keep no state: the caller supplies the rounding for SplitStitchLine, and
 * NearestStitch returns an index into the caller's list.
 */
#include "backstitch/BackStitchGeometry.h"
#include <cmath>

float SnapStep(int32_t snapInterval)
{
    switch (snapInterval) {
    case 1: return 0.5f;
    case 2: return 1.0f;
    default: return 0.25f;
    }
}

double SnapToQuarter(double value)
{
    return std::floor(4 * value + 0.5) / 4;
}

std::vector<StitchSegment> SplitStitchLine(double x1, double y1, double x2, double y2,
                                           const std::function<double(double)>& snap)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const int n = int(std::trunc((std::sqrt(dx * dx + dy * dy) + 0.5) / 2));
    if (n <= 1)
        return {{x1, y1, x2, y2}};
    std::vector<StitchSegment> pieces;
    double px = x1, py = y1;
    for (int i = 1; i <= n; ++i) {
        const double qx = snap(x1 + i * dx / n), qy = snap(y1 + i * dy / n);
        // The start stays at the last kept end, so the next piece joins on without a gap.
        if (qx == px && qy == py)
            continue;
        pieces.push_back({px, py, qx, qy});
        px = qx;
        py = qy;
    }
    return pieces;
}

int NearestStitch(const std::vector<BackStitchData>& stitches, float px, float py)
{
    float best = 0.25f;
    int found = -1;
    for (size_t i = 0; i < stitches.size(); ++i) {
        const BackStitchData& s = stitches[i];
        const float dx = s.EndX - s.StartX, dy = s.EndY - s.StartY;
        const float length = dx * dx + dy * dy;
        if (std::fabs(length) <= 0.0001f)
            continue;
        // c * c / length is the squared distance to the line, hence the limit 0.25 for half a
        // stitch. For a stitch from (0, 0) to (4, 0) and a click at (1, 0.3), d = 1.44 / 16 = 0.09
        // and t = 0.75; t falls from 1 at the start to 0 at the end.
        const float c = (px - s.StartX) * dy - (py - s.StartY) * dx;
        const float d = std::fabs(c * c / length);
        const float t = ((s.EndX - px) * dx + (s.EndY - py) * dy) / length;
        if (d < 0.25f && d < best && t > -0.25f && t < 1.25f) {
            best = d;
            found = int(i);
        }
    }
    return found;
}
