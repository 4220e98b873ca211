// The chart picture's colours counted against the memory budget, and merged
// to fit it.
#include "platform/ColourBudget.h"
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A picture of `side` x `side` whose every pixel is a colour of its own.
Bitmap EveryPixelItsOwnColour(int side)
{
    Bitmap picture(side, side);
    for (int y = 0; y < side; ++y) {
        QRgb* row = picture.ScanLine(y);
        for (int x = 0; x < side; ++x)
            row[x] = 0xFF000000u | uint32_t(y * side + x) * 2654435761u >> 8;
    }
    return picture;
}

}   // namespace

TEST(ColourBudget, CountsStopAtTheLimitAndMergingBringsThePictureWithinIt)
{
    // The largest picture a chart keeps whole still has room for a key.
    EXPECT_EQ(LargestKeyColours(QSize(10000, 10000)), KeyColoursAllowance);
    EXPECT_EQ(LargestKeyColours(QSize(4096, 4096)), ((int64_t(768) << 20) - 2 * 4096 * 4096 * 4) / KeyEntryBytes);

    const Bitmap many = EveryPixelItsOwnColour(512);
    Bitmap white(40, 30);
    const struct {
        const Bitmap* picture;
        int64_t most;
        int64_t counted;   // up to one past `most`
        int bits;
    } cases[] = {
        {&white, 10, 1, 0},
        {&many, 1 << 20, 512 * 512, 0},
        {&many, 1000, 1001, 5},       // at most 2^9 colours remain
        {&many, 100000, 100001, 3},   // 2^18 steps would leave some 166,000
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountColours(*c.picture, c.most), c.counted) << c.most;
        const int bits = ColourBitsToMerge(*c.picture, c.most);
        EXPECT_EQ(bits, c.bits) << c.most;
        Bitmap merged = *c.picture;
        MergeColours(merged, bits);
        EXPECT_LE(CountColours(merged, c.most), c.most) << c.most;
        // A merged colour is the middle of its step: within it, not at its edge.
        if (bits > 0) {
            const int32_t before = c.picture->Pixel(7, 3), after = merged.Pixel(7, 3);
            for (int shift : {0, 8, 16})
                EXPECT_EQ((after >> shift & 255) >> bits, (before >> shift & 255) >> bits) << c.most;
        }
    }
}
