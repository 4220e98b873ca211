// The merge session without its window: suggestions, merges, replacements,
// the pencil objects they log and the eight-level undo.
#include "tests/conversion/ThreadMergeFixtures.h"
#include <gtest/gtest.h>

using namespace mergefixture;

TEST(MergeOperations, ExchangeSortDecidesTies)
{
    // Distances 1, 1, 0: the exchange sort leaves 2, 1, 0, where a stable sort gives 2, 0, 1.
    std::vector<nearestcolour> list = {{1, 0}, {1, 1}, {0, 2}};
    SortByDistance(list, 0, 2);
    EXPECT_EQ(list[0].Index, 2);
    EXPECT_EQ(list[1].Index, 1);
    EXPECT_EQ(list[2].Index, 0);

    MergeOperations m;
    m.UsedThreads = {MakeThread("a", 1, 0, 0), MakeThread("b", 0, 1, 0), MakeThread("c", 0, 0, 0)};
    EXPECT_EQ(m.SuggestMergeColour(2), 1);
    EXPECT_EQ(m.SuggestMergeColour(0), 2);   // a is nearer to c than to b
    m.UsedThreads.resize(1);
    EXPECT_EQ(m.SuggestMergeColour(0), -1);   // nothing to merge with
}

TEST(MergeOperations, MergesAndTheirUndo)
{
    // i1, i2, i3; the key afterwards; the survivor's position and count.
    const struct {
        int32_t i1, i2, i3;
        std::vector<std::string> key;
        size_t survivor;
        int32_t count;
    } cases[] = {
        {0, 1, 0, {"310", "3371", "Blanc"}, 0, 140},     // first survives, second after it
        {0, 1, 1, {"321", "3371", "Blanc"}, 0, 140},     // second survives
        {0, 1, 2, {"3371", "Blanc"}, 0, 180},            // a third colour after both
        {2, 0, 2, {"321", "3371", "Blanc"}, 1, 140},     // first after second
        {2, 0, 0, {"310", "321", "Blanc"}, 0, 140},
        {2, 0, 3, {"321", "Blanc"}, 1, 160},
        {3, 1, 2, {"310", "3371"}, 1, 100},              // a third colour between both
        {1, 3, 0, {"310", "3371"}, 0, 160},              // a third colour before both
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.i1 << "," << c.i2 << "," << c.i3);
        MergeOperations m;
        Fill(m);
        const std::vector<DMCColourData> before = m.UsedThreads;
        const int32_t c1 = before[size_t(c.i1)].Colour, c2 = before[size_t(c.i2)].Colour;
        const int32_t c3 = before[size_t(c.i3)].Colour;
        ASSERT_TRUE(m.Merge(c.i1, c.i2, c.i3));

        EXPECT_EQ(Numbers(m.UsedThreads), c.key);
        EXPECT_EQ(m.UsedThreads[c.survivor].Count, c.count);
        EXPECT_EQ(m.UsedThreads[c.survivor].AnchorCount, before[size_t(c.i3)].AnchorCount);
        EXPECT_TRUE(m.Changed);
        EXPECT_EQ(m.UndoLevels(), 1);
        EXPECT_EQ(m.UndoJournal.back().Title.toStdString(), "Merge DMC" + before[size_t(c.i1)].Number + " + DMC" +
                                                                before[size_t(c.i2)].Number + " = DMC" +
                                                                before[size_t(c.i3)].Number);
        // Every stitch of either colour now has the survivor's colour and is
        // in the pencil object, the survivor's own stitches included.
        ASSERT_EQ(m.PixelLog.size(), 1u);
        EXPECT_EQ(m.PixelLog[0].ItemNumber, 121);
        EXPECT_EQ(m.PixelLog[0].Colour, c3);
        std::vector<QPoint> expected;
        const platform::Bitmap chart = Chart();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                const int32_t was = chart.Pixel(x, y);
                const bool merged = was == c1 || was == c2;
                if (merged)
                    expected.emplace_back(x, y);
                EXPECT_EQ(m.ModifiedPicture.Pixel(x, y), merged ? c3 : was);
            }
        EXPECT_EQ(m.PixelLog[0].Points, expected);

        ASSERT_TRUE(m.Undo());
        EXPECT_TRUE(SameKey(m.UsedThreads, before));
        EXPECT_TRUE(m.ModifiedPicture == Chart());
        EXPECT_TRUE(m.PixelLog.empty());
        EXPECT_EQ(m.UndoLevels(), 0);
        EXPECT_TRUE(m.Changed);   // undo never clears it
        EXPECT_FALSE(m.Undo());
    }
}

TEST(MergeOperations, MergingAColourWithItselfIsIgnored)
{
    MergeOperations m;
    Fill(m);
    EXPECT_FALSE(m.Merge(1, 1, 2));
    EXPECT_FALSE(m.Merge(0, 4, 0));   // not in the key
    EXPECT_EQ(m.UndoLevels(), 0);
    EXPECT_TRUE(m.PixelLog.empty());
    EXPECT_FALSE(m.Changed);
    EXPECT_EQ(m.UsedThreads.size(), 4u);
}

TEST(MergeOperations, ReplacingByARangeThread)
{
    MergeOperations m;
    Fill(m);
    m.UsedThreads[1].AnchorGroup = 3;
    const std::vector<DMCColourData> before = m.UsedThreads;
    const DMCColourData with = m.RangeThreads[4];   // 666
    ASSERT_TRUE(m.ReplaceColour(1, with, false));

    const DMCColourData& e = m.UsedThreads[1];
    EXPECT_EQ(e.Number, "666");
    EXPECT_EQ(e.Name, with.Name);
    EXPECT_EQ(e.Colour, with.Colour);
    EXPECT_EQ(e.Dark, with.Dark);
    EXPECT_EQ(e.AnchorGroup, with.AnchorGroup);
    EXPECT_EQ(e.Red, 227);
    EXPECT_EQ(e.Hue, with.Hue);
    EXPECT_EQ(e.Count, 40);   // kept, with the counts and reference number
    EXPECT_EQ(e.AnchorCount, before[1].AnchorCount);
    EXPECT_EQ(e.RefNumber, before[1].RefNumber);
    EXPECT_EQ(m.UndoJournal.back().Title, "Replace DMC321 with DMC666");
    EXPECT_EQ(m.ModifiedPicture.Pixel(1, 0), with.Colour);
    EXPECT_EQ(m.ModifiedPicture.Pixel(2, 1), with.Colour);
    EXPECT_EQ(m.ModifiedPicture.Pixel(0, 0), C("310"));
    ASSERT_EQ(m.PixelLog.size(), 1u);
    EXPECT_EQ(m.PixelLog[0].Points, (std::vector<QPoint>{{1, 0}, {2, 1}}));
    EXPECT_FALSE(m.UseBlends);

    ASSERT_TRUE(m.Undo());
    EXPECT_TRUE(SameKey(m.UsedThreads, before));
    EXPECT_TRUE(m.ModifiedPicture == Chart());
}

TEST(MergeOperations, ReplacingByAKeyColourMerges)
{
    MergeOperations m;
    Fill(m);
    // 321 replaced by Blanc, which the key holds: Blanc takes 321's stitches.
    ASSERT_TRUE(m.ReplaceColour(1, m.RangeThreads[3], false));
    EXPECT_EQ(Numbers(m.UsedThreads), (std::vector<std::string>{"310", "3371", "Blanc"}));
    EXPECT_EQ(m.UsedThreads[2].Count, 60);
    EXPECT_EQ(m.UndoJournal.back().Type, mergeundoentry::Merge);
    EXPECT_EQ(m.UndoJournal.back().Title, "Merge DMCBlanc + DMC321 = DMCBlanc");
    EXPECT_EQ(m.ModifiedPicture.Pixel(1, 0), C("Blanc"));

    // An entry replaced by its own colour merges with itself: nothing happens.
    EXPECT_FALSE(m.ReplaceColour(0, m.RangeThreads[0], false));
    EXPECT_EQ(m.UndoLevels(), 1);
    EXPECT_EQ(m.PixelLog.size(), 1u);
}

TEST(MergeOperations, ReplacingByABlend)
{
    MergeOperations m;
    Fill(m);
    const DMCColourData blend = m.RangeBlends[1].Blend;   // 321+666
    ASSERT_TRUE(m.ReplaceColour(0, blend, true));
    EXPECT_TRUE(m.UseBlends);
    EXPECT_EQ(m.UsedThreads[0].Number, "321+666");
    EXPECT_EQ(m.UsedThreads[0].Count, 100);
    EXPECT_EQ(m.UndoJournal.back().Title, "Replace DMC310 with Blend 321+666");
    ASSERT_TRUE(m.Undo());
    EXPECT_EQ(m.UsedThreads[0].Number, "310");
    EXPECT_TRUE(m.UseBlends);   // undo keeps the blend mode
    EXPECT_TRUE(m.Changed);

    // A blend whose colour is already in the key merges, and the mode is not touched.
    MergeOperations n;
    Fill(n);
    n.UsedThreads[3] = blend;
    ASSERT_TRUE(n.ReplaceColour(0, blend, true));
    EXPECT_FALSE(n.UseBlends);
    EXPECT_EQ(n.UsedThreads.size(), 3u);
}

TEST(MergeOperations, EightUndoLevels)
{
    // One colour replaced ten times over by distinct threads.
    MergeOperations m;
    m.RangeTitle = "DMC";
    for (int i = 0; i <= 10; ++i)
        m.RangeThreads.push_back(MakeThread(std::to_string(i), 10 * i, 0, 0));
    m.UsedThreads = {m.RangeThreads[0]};
    m.ModifiedPicture = MakePicture({{m.RangeThreads[0].Colour, m.RangeThreads[0].Colour}});
    m.NextItemNumber = 0;
    for (int i = 1; i <= 10; ++i) {
        ASSERT_TRUE(m.ReplaceColour(0, m.RangeThreads[size_t(i)], false));
        if (i == 9) {
            EXPECT_EQ(m.UndoLevels(), 8);
            EXPECT_EQ(m.UndoJournal.size(), 9u);
        }
    }
    ASSERT_EQ(m.PixelLog.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(m.PixelLog[size_t(i)].ItemNumber, i + 1);

    for (int undo = 0; undo < 8; ++undo) {
        ASSERT_TRUE(m.Undo());
        EXPECT_EQ(m.NewestTitle().toStdString(), undo < 7 ? "Replace DMC" + std::to_string(8 - undo) + " with DMC" +
                                                  std::to_string(9 - undo)
                                            : std::string());
    }
    EXPECT_FALSE(m.Undo());
    EXPECT_EQ(m.UndoLevels(), 0);
    EXPECT_EQ(m.ModifiedPicture.Pixel(1, 0), m.RangeThreads[2].Colour);   // after the second
    EXPECT_EQ(m.UsedThreads[0].Number, "2");
    EXPECT_EQ(m.PixelLog.size(), 2u);
    EXPECT_EQ(m.UndoJournal.size(), 2u);   // the first two stay, unreachable
}

TEST(MergeOperations, AnOperationOnAnUnusedColourStillLogs)
{
    MergeOperations m;
    Fill(m);
    m.ModifiedPicture = MakePicture({{C("310")}});
    ASSERT_TRUE(m.ReplaceColour(1, m.RangeThreads[6], false));
    ASSERT_EQ(m.PixelLog.size(), 1u);
    EXPECT_TRUE(m.PixelLog[0].Points.empty());
    EXPECT_EQ(m.PixelLog[0].ItemNumber, 121);
}

TEST(MergeOperations, EnteredColourFindsNearestThreadAndBlends)
{
    MergeOperations m;
    m.RangeThreads = {MakeThread("a", 10, 0, 0), MakeThread("b", 0, 10, 0), MakeThread("c", 0, 0, 5)};
    // Equal distance to a and b: the earlier thread is the nearest.
    m.EnterColour(0, 0, 0);
    EXPECT_EQ(m.NearestThread, 2);
    m.EnterColour(5, 5, 0);
    EXPECT_EQ(m.NearestThread, 0);
    m.EnterColour(0, 10, 0);
    EXPECT_EQ(m.NearestThread, 1);

    // 150 blends: the closest 100, closest first.
    for (int i = 0; i < 150; ++i) {
        TweedColourData t;
        t.Blend = MakeThread(std::to_string(i), (i * 37) % 150, 0, 0);
        m.RangeBlends.push_back(t);
    }
    m.EnterColour(0, 0, 0);
    ASSERT_EQ(m.ClosestBlends.size(), 100u);
    EXPECT_EQ(m.ClosestBlends[0].Distance, 0);
    EXPECT_EQ(m.ClosestBlends[0].Index, 0);
    EXPECT_EQ(m.ClosestBlends[99].Distance, 99 * 99);
    for (size_t i = 1; i < 100; ++i)
        EXPECT_LE(m.ClosestBlends[i - 1].Distance, m.ClosestBlends[i].Distance);

    m.RangeThreads.clear();
    m.RangeBlends.resize(2);
    m.EnterColour(0, 0, 0);
    EXPECT_EQ(m.NearestThread, -1);
    EXPECT_EQ(m.ClosestBlends.size(), 2u);
}
