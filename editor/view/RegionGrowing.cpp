/*
 * Fills a region in two passes: a flag map first marks each stitch of the target colour, then a
 * search spreads from the seed and clears a flag as it takes the stitch. The picture itself is
 * read only in the first pass.
 */
#include "editor/view/RegionGrowing.h"
#include "platform/Colour.h"

std::vector<QPoint> GrowRegion(const platform::Bitmap& picture, QPoint seed, int32_t target, bool diagonals)
{
    const int w = picture.Width(), h = picture.Height();
    std::vector<QPoint> points;
    if (seed.x() < 0 || seed.y() < 0 || seed.x() >= w || seed.y() >= h)
        return points;
    const QRgb wanted = platform::toQRgb(target) & 0xFFFFFF;
    // 1 where a stitch may still be taken: the target colour, not yet reached.
    std::vector<uint8_t> open(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        const QRgb* row = picture.ScanLine(y);
        uint8_t* flags = open.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            flags[x] = (row[x] & 0xFFFFFF) == wanted;
    }
    points.reserve(1024);
    points.push_back(seed);
    open[size_t(seed.y()) * size_t(w) + size_t(seed.x())] = 0;
    // Checks x only: the loop below asks for the row above or below just when that row exists, so
    // y is already in range.
    const auto visit = [&](int x, int y) {
        if (x < 0 || x >= w)
            return;
        uint8_t& flag = open[size_t(y) * size_t(w) + size_t(x)];
        if (flag) {
            flag = 0;
            points.emplace_back(x, y);
        }
    };
    // The result doubles as the queue. It grows inside the loop, so stitches are reached by index
    // and copied into u and v; a reallocation would invalidate iterators and references.
    for (size_t r = 0; r < points.size(); ++r) {
        const int u = points[r].x(), v = points[r].y();
        if (v > 0) {
            if (diagonals)
                visit(u - 1, v - 1);
            visit(u, v - 1);
            if (diagonals)
                visit(u + 1, v - 1);
        }
        visit(u - 1, v);
        visit(u + 1, v);
        if (v < h - 1) {
            if (diagonals)
                visit(u - 1, v + 1);
            visit(u, v + 1);
            if (diagonals)
                visit(u + 1, v + 1);
        }
    }
    return points;
}
