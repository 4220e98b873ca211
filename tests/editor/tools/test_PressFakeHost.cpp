// The fake window's flood fill and palettes, for the press and move tests.
#include "tests/editor/tools/ToolFixture.h"
#include <deque>

// Breadth-first search from the seed. The seed joins the result without a check against target, so
// a picture pixel of another colour still gives one point; a seed outside the picture gives none.
std::vector<QPoint> FakeToolHost::GrowRegion(const platform::Bitmap& picture, QPoint seed, int32_t target, bool diagonals)
{
    std::vector<QPoint> reached;
    if (seed.x() < 0 || seed.y() < 0 || seed.x() >= picture.Width() || seed.y() >= picture.Height())
        return reached;
    std::vector<bool> seen(size_t(picture.Width()) * size_t(picture.Height()));
    std::deque<QPoint> queue{seed};
    seen[size_t(seed.y()) * size_t(picture.Width()) + size_t(seed.x())] = true;
    while (!queue.empty()) {
        const QPoint p = queue.front();
        queue.pop_front();
        reached.push_back(p);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint q(p.x() + dx, p.y() + dy);
                // Bounds are tested before the index is formed, since a negative coordinate would
                // turn into a huge size_t.
                if ((dx == 0 && dy == 0) || (!diagonals && dx != 0 && dy != 0) || q.x() < 0 || q.y() < 0 ||
                    q.x() >= picture.Width() || q.y() >= picture.Height())
                    continue;
                const size_t at = size_t(q.y()) * size_t(picture.Width()) + size_t(q.x());
                if (!seen[at] && picture.Pixel(q.x(), q.y()) == target) {
                    // Marked when queued, not when taken out, so a pixel with several reached
                    // neighbours enters the queue once.
                    seen[at] = true;
                    queue.push_back(q);
                }
            }
    }
    return reached;
}

// Returns a pointer into the list itself, or null when no entry has the colour.
const DMCColourData* FakeToolHost::PaletteEntry(int32_t colour, bool blend) const
{
    for (const DMCColourData& d : blend ? Blends : Threads)
        if (d.Colour == colour)
            return &d;
    return nullptr;
}
