#include "platform/ColourBudget.h"
#include "platform/LongWork.h"
#include <algorithm>
#include <vector>

namespace platform {

int64_t LargestKeyColours(QSize chartSize, int64_t heldBeside)
{
    const int64_t left = PictureMemoryBudget - 2 * PictureBytes(chartSize) - std::max<int64_t>(0, heldBeside);
    return std::max(KeyColoursAllowance, left / KeyEntryBytes);
}

int64_t CountColours(const Bitmap& picture, int64_t stopAbove, int mergedBits)
{
    if (picture.Empty())
        return 0;
    const uint32_t keep = 0xFFu & ~((1u << mergedBits) - 1);
    const uint32_t mask = keep | keep << 8 | keep << 16;
    std::vector<uint64_t> seen(size_t(1) << 18, 0);
    int64_t colours = 0;
    const int width = picture.Image().width(), height = picture.Image().height();
    for (int y = 0; y < height; ++y) {
        // A picture of millions of pixels takes a second or more: under long
        // work its rows show and Cancel stops the count.
        if (y % 64 == 0)
            ReportProgress(y, height);
        const QRgb* row = picture.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            // Red, green and blue in any order: only the count matters.
            const uint32_t c = row[x] & mask;
            uint64_t& word = seen[c >> 6];
            const uint64_t bit = uint64_t(1) << (c & 63);
            if (word & bit)
                continue;
            word |= bit;
            if (++colours > stopAbove)
                return colours;
        }
    }
    return colours;
}

int ColourBitsToMerge(const Bitmap& picture, int64_t most)
{
    int bits = 0;
    // Seven bits leave at most 8 colours, which any limit allows.
    while (bits < 7 && CountColours(picture, most, bits) > most)
        ++bits;
    return bits;
}

void MergeColours(Bitmap& picture, int bits)
{
    if (bits <= 0 || picture.Empty())
        return;
    const uint32_t low = (1u << bits) - 1;
    const uint32_t lows = low | low << 8 | low << 16;
    const uint32_t middle = (low + 1) / 2;
    const uint32_t middles = middle | middle << 8 | middle << 16;
    const int width = picture.Image().width(), height = picture.Image().height();
    for (int y = 0; y < height; ++y) {
        // Under long work its rows show, and Cancel stops it, the picture
        // left half merged: the caller gives it up.
        if (y % 64 == 0)
            ReportProgress(y, height);
        QRgb* row = picture.ScanLine(y);
        for (int x = 0; x < width; ++x)
            row[x] = ((row[x] & ~lows) | middles) | 0xFF000000u;
    }
}

}   // namespace platform
