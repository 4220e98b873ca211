/*
 * Flood fills from the seed with a growing queue and collects the border on the way. Each stitch
 * read from the queue looks at its neighbours: one of the same colour is marked and queued, one of
 * another colour gives a side, and one already taken gives nothing. The order of these looks fixes
 * the order of the segments.
 */
#include "editor/tools/ColourAreaTrace.h"
#include "platform/Colour.h"
#include <cstdint>

std::vector<BackStitchData> TraceColourArea(const platform::Bitmap& picture, QPoint seed, bool diagonals)
{
    const int32_t width = picture.Width(), height = picture.Height();
    std::vector<BackStitchData> segments;
    // Also catches an empty picture, where no seed lies below the width and height.
    if (seed.x() < 0 || seed.y() < 0 || seed.x() >= width || seed.y() >= height)
        return segments;

    // The stitches' colours, and which of them the area has taken. Taken
    // stitches are marked apart from their colour: marking them with a
    // colour (the inverse of the area's) would hide the border wherever the
    // surroundings have that colour, as white has around black.
    std::vector<int32_t> colours(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        const QRgb* row = picture.ScanLine(y);
        for (int32_t x = 0; x < width; ++x)
            colours[size_t(y) * size_t(width) + size_t(x)] = platform::toColourValue(row[x]);
    }
    std::vector<uint8_t> taken(colours.size(), 0);
    const auto index = [width](int32_t x, int32_t y) { return size_t(y) * size_t(width) + size_t(x); };
    const int32_t area = colours[index(seed.x(), seed.y())];
    const auto isArea = [&](int32_t x, int32_t y) { return !taken[index(x, y)] && colours[index(x, y)] == area; };
    const auto outside = [&](int32_t x, int32_t y) { return !taken[index(x, y)] && colours[index(x, y)] != area; };

    std::vector<QPoint> queue{seed};
    // Stitches are marked when they are queued, not when they are read, so none enters the queue
    // twice and the loop must end.
    taken[index(seed.x(), seed.y())] = 1;
    const auto takeIn = [&](int32_t x, int32_t y) {
        taken[index(x, y)] = 1;
        queue.emplace_back(x, y);
    };
    const auto takeIfArea = [&](int32_t x, int32_t y) {
        if (isArea(x, y))
            takeIn(x, y);
    };
    // A lone stitch at (2, 3) gives (2,3)-(3,3), (2,3)-(2,4), (3,3)-(3,4) and (2,4)-(3,4): top,
    // left, right, bottom.
    const auto side = [&](float sx, float sy, float ex, float ey) {
        BackStitchData s;
        s.StartX = sx;
        s.StartY = sy;
        s.EndX = ex;
        s.EndY = ey;
        segments.push_back(s);
    };

    for (size_t read = 0; read < queue.size(); ++read) {
        // Copied out, because queueing a neighbour may move the queue's storage.
        const int32_t cx = queue[read].x(), cy = queue[read].y();
        const float x = float(cx), y = float(cy);
        // Above and below: the corner neighbours join first and last.
        const auto vertical = [&](int32_t ny, bool top) {
            if (diagonals && cx > 0)
                takeIfArea(cx - 1, ny);
            if (isArea(cx, ny))
                takeIn(cx, ny);
            else if (outside(cx, ny))
                top ? side(x, y, x + 1, y) : side(x, y + 1, x + 1, y + 1);
            if (diagonals && cx < width - 1)
                takeIfArea(cx + 1, ny);
        };
        // The picture's edge is tested before any neighbour is looked up, as index does no range
        // check: row -1 would read outside the arrays.
        if (cy == 0)
            side(x, y, x + 1, y);
        else
            vertical(cy - 1, true);
        if (cx > 0 && isArea(cx - 1, cy))
            takeIn(cx - 1, cy);
        else if (cx == 0 || outside(cx - 1, cy))
            side(x, y, x, y + 1);
        if (cx < width - 1 && isArea(cx + 1, cy))
            takeIn(cx + 1, cy);
        else if (cx == width - 1 || outside(cx + 1, cy))
            side(x + 1, y, x + 1, y + 1);
        if (cy == height - 1)
            side(x, y + 1, x + 1, y + 1);
        else
            vertical(cy + 1, false);
    }
    return segments;
}
