// Nearest thread: channels quantised to the colour divisions, then the least
// squared distance, the first candidate on ties.
#include "editor/view/NearestThread.h"
#include <gtest/gtest.h>

namespace {

DMCColourData Thread(int r, int g, int b)
{
    DMCColourData t;
    t.Red = r;
    t.Green = g;
    t.Blue = b;
    t.Colour = r | g << 8 | b << 16;
    return t;
}

} // namespace

TEST(NearestThread, QuantisesToTheDivisions)
{
    struct Case {
        int Channel, Divisions, Expected;
    } cases[] = {{100, 17, 105}, {0, 17, 0}, {255, 17, 255}, {100, 2, 127}, {200, 2, 255}, {30, 2, 0}, {100, 100, 99}};
    for (const Case& c : cases)
        EXPECT_EQ(QuantiseChannel(c.Channel, c.Divisions), c.Expected) << c.Channel << " / " << c.Divisions;
}

TEST(NearestThread, FirstCandidateWinsTiesAndBlendsComeFirst)
{
    const std::vector<DMCColourData> threads = {Thread(0, 0, 0), Thread(100, 0, 0), Thread(100, 0, 0)};
    const std::vector<DMCColourData> blends = {Thread(100, 0, 0)};
    const std::vector<DMCColourData> none;
    // 105 (quantised from 100 at 17 divisions) is nearest to the two equal threads: the first wins.
    NearestResult r = NearestThread(threads, none, 100, 17);
    EXPECT_EQ(r.Index, 1);
    EXPECT_TRUE(r.InFirst);
    r = NearestThread(blends, threads, 100, 17);
    EXPECT_TRUE(r.InFirst);
    EXPECT_EQ(r.Index, 0);
    // A thread nearer than every blend wins from the second list.
    r = NearestThread(blends, threads, 0x000005, 17);
    EXPECT_FALSE(r.InFirst);
    EXPECT_EQ(r.Index, 0);
    EXPECT_EQ(NearestThread(none, none, 5, 17).Index, -1);
}

TEST(NearestThread, CacheGivesTheSameAnswers)
{
    std::vector<DMCColourData> threads;
    for (int i = 0; i < 40; ++i)
        threads.push_back(Thread((i * 37) % 256, (i * 91) % 256, (i * 53) % 256));
    const std::vector<DMCColourData> blends = {Thread(10, 200, 30), Thread(250, 250, 0)};
    NearestThreadCache cache(blends, threads, 11);
    for (int32_t c = 0; c < 0x1000000; c += 0x10305) {
        const NearestResult a = cache.Find(c), b = NearestThread(blends, threads, c, 11);
        ASSERT_EQ(a.Index, b.Index) << c;
        ASSERT_EQ(a.InFirst, b.InFirst) << c;
    }
}
