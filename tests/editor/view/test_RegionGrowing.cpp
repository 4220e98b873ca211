// Flood-fill regions: 4- or 8-connected, seed first, breadth first, exact colours.
#include "editor/view/RegionGrowing.h"
#include <gtest/gtest.h>

namespace {

// A picture from rows of characters: '#' black, '.' white.
platform::Bitmap Picture(const std::vector<std::string>& rows)
{
    platform::Bitmap b(int(rows[0].size()), int(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            b.SetPixel(int(x), int(y), rows[y][x] == '#' ? 0 : 0xFFFFFF);
    return b;
}

} // namespace

TEST(RegionGrowing, DiagonalsDecideWhetherCornersConnect)
{
    const platform::Bitmap p = Picture({"..#",
                                        "..#",
                                        "##.",});
    const std::vector<QPoint> four = GrowRegion(p, QPoint(0, 0), 0xFFFFFF, false);
    EXPECT_EQ(four, (std::vector<QPoint>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    const std::vector<QPoint> eight = GrowRegion(p, QPoint(0, 0), 0xFFFFFF, true);
    ASSERT_EQ(eight.size(), 5u);
    EXPECT_EQ(eight.back(), QPoint(2, 2));
}

TEST(RegionGrowing, OrderSeedAndEdges)
{
    const platform::Bitmap all = Picture({"...", "..."});
    // The seed on the last column and row: neighbours outside are skipped.
    const std::vector<QPoint> from = GrowRegion(all, QPoint(2, 1), 0xFFFFFF, false);
    EXPECT_EQ(from, (std::vector<QPoint>{{2, 1}, {2, 0}, {1, 1}, {1, 0}, {0, 1}, {0, 0}}));
    // The seed is taken whatever its colour, also when nothing has the target colour.
    EXPECT_EQ(GrowRegion(all, QPoint(1, 0), 0x123456, true), std::vector<QPoint>{QPoint(1, 0)});
    // Off the picture (the column one past it counts as on it for the tools): no region.
    EXPECT_TRUE(GrowRegion(all, QPoint(3, 0), 0xFFFFFF, true).empty());
    EXPECT_TRUE(GrowRegion(all, QPoint(0, -1), 0xFFFFFF, true).empty());
}
