/*
 * Parses the blend limits typed as text and turns lists of threads into blends, checking order as
 * well as content. Threads are built by passing a text line through ReadThreadLine, and one test
 * then overwrites Hue to land exactly on a limit. Pairs in a result hold positions in the list
 * given to CalculateBlends, so the order of the input matters to the expected values.
 */
#include "threads/BlendGenerator.h"
#include "threads/FlossRangeFile.h"
#include <gtest/gtest.h>

namespace {
// The last field is the packed colour with red in the low byte: 10, 20, 30 gives 10 + 5120 +
// 1966080 = 1971210.
DMCColourData thread(const std::string& number, int r, int g, int b)
{
    return ReadThreadLine(number + ",x," + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + "," +
                          std::to_string(r + 256 * g + 65536 * b));
}
} // namespace

TEST(BlendGenerator, LimitsFromTheDialogTexts)
{
    // The space after 0.3 must not make the number unreadable, or the fallback of 0.5 would appear
    // instead.
    const BlendLimits typed = BlendLimitsFromTexts("45", "0.26", "0.3 ");
    EXPECT_DOUBLE_EQ(typed.MaxHueAngle, 45);
    EXPECT_DOUBLE_EQ(typed.MaxSaturationDifference, 0.26);
    EXPECT_DOUBLE_EQ(typed.MaxBrightnessDifference, 0.3);
    const BlendLimits empty = BlendLimitsFromTexts("", "abc", "");
    EXPECT_DOUBLE_EQ(empty.MaxHueAngle, 90);
    EXPECT_DOUBLE_EQ(empty.MaxSaturationDifference, 0.5);
    EXPECT_DOUBLE_EQ(empty.MaxBrightnessDifference, 0.5);
}

TEST(BlendGenerator, PairsWithinTheLimits)
{
    EXPECT_TRUE(CalculateBlends({}, BlendLimits()).empty());
    EXPECT_TRUE(CalculateBlends({thread("1", 10, 20, 30)}, BlendLimits()).empty());

    // Hues 305 and 655 lie 10 degrees apart round the circle.
    DMCColourData a = thread("1", 200, 0, 0), b = thread("2", 0, 0, 200);
    a.Hue = 305;
    b.Hue = 655;
    EXPECT_EQ(CalculateBlends({a, b}, BlendLimits()).size(), 1u);
    // A difference equal to its limit rejects the pair.
    b.Hue = 315;
    EXPECT_TRUE(CalculateBlends({a, b}, BlendLimits{10, 0.26, 0.26}).empty());
    // Now 9.99 degrees apart. The colours themselves are still pure red and pure blue, so this
    // passes only because the Hue field is read and not worked out again.
    b.Hue = 314.99;
    EXPECT_EQ(CalculateBlends({a, b}, BlendLimits{10, 0.26, 0.26}).size(), 1u);

    // A mix within one step of a thread is recorded nowhere.
    EXPECT_TRUE(CalculateBlends({thread("1", 100, 0, 0), thread("2", 102, 0, 0)}, BlendLimits()).empty());
}

TEST(BlendGenerator, BlendRecordAndFirstThread)
{
    // A number without digits counts as 0, so White comes first.
    const auto blends = CalculateBlends({thread("310", 0, 0, 0), thread("White", 252, 251, 248)}, BlendLimits{360, 2, 2});
    // Black and near white differ in brightness by 252/255, hence the wide limits above.
    ASSERT_EQ(blends.size(), 1u);
    const DMCColourData& d = blends[0].Blend;
    EXPECT_EQ(d.Number, "White+310");
    EXPECT_EQ(d.Name, "Blend of White + 310");
    EXPECT_EQ(d.AnchorNumber, "No Equivalent");
    // Halves are cut off: green is (0 + 251) / 2 = 125.5, kept as 125.
    EXPECT_EQ(d.Red, 126);
    EXPECT_EQ(d.Green, 125);
    EXPECT_EQ(d.Blue, 124);
    EXPECT_EQ(d.Colour, 126 + 256 * 125 + 65536 * 124);
    EXPECT_FALSE(d.Dark);
    EXPECT_EQ(d.Count, 0);
    EXPECT_DOUBLE_EQ(d.Value, 126 / 255.0);
    // The leading thread comes first: White is at position 1 of the input, 310 at position 0.
    EXPECT_EQ(blends[0].Pairs, (std::vector<QPoint>{{1, 0}}));
}

TEST(BlendGenerator, NearMixesMergeIntoTheOldestBlend)
{
    // (0,1) gives 150; (0,2) 180; (0,3) 169; (1,2) 130; (1,3) 119; then (2,3)
    // gives 149, which joins the first blend, and being the closer pair leads it.
    const std::vector<DMCColourData> reds = {thread("10", 200, 0, 0), thread("20", 100, 0, 0), thread("30", 160, 0, 0),
                                             thread("40", 139, 0, 0)};
    const auto blends = CalculateBlends(reds, BlendLimits{45, 0.26, 0.5});
    // Four threads make six pairs, and one pair merges.
    ASSERT_EQ(blends.size(), 5u);
    EXPECT_EQ(blends[0].Blend.Number, "10+20");
    EXPECT_EQ(blends[0].Blend.Name, "Blend of 10 + 20 and 30 + 40");
    // Merging reorders Pairs and extends Name, but Number and Colour stay those of 10 + 20.
    EXPECT_EQ(blends[0].Blend.Colour, 150);
    EXPECT_EQ(blends[0].Pairs, (std::vector<QPoint>{{2, 3}, {0, 1}}));
    const int32_t expected[] = {150, 180, 169, 130, 119};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(blends[i].Blend.Colour, expected[i]);
}
