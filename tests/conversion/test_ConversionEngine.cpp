#include "tests/conversion/ConversionFixtures.h"
#include "conversion/ColourQuantiser.h"
#include "conversion/ConversionEngine.h"
#include "conversion/ThreadMatcher.h"
#include "platform/Random.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {
// One conversion of `picture` at its own size, no dithering, full picture.
struct Job {
    std::vector<DMCColourData> Threads;
    std::vector<TweedColourData> Blends;
    ConversionInput In;

    explicit Job(const platform::Bitmap& picture)
    {
        In.Source = picture;
        In.RequestedWidth = picture.Width();
        In.RequestedHeight = picture.Height();
        In.SelectionPolygon = {{0, 0}, {picture.Width(), 0}, {picture.Width(), picture.Height()}, {0, picture.Height()}};
        In.Dithering = false;
        In.Divisions = 255;
    }
    ConversionResult Convert(platform::Bitmap& out)
    {
        In.Threads = Threads;
        In.Blends = Blends;
        return ConversionEngine::Convert(In, out);
    }
};

const int32_t White = 0xFFFFFF;
const int32_t Black = 0;
} // namespace

TEST(ColourQuantiser, LevelsAndTheFloatingPointRule)
{
    const ColourQuantiser eleven(11);
    std::vector<int> levels;
    for (int c = 0; c < 256; ++c)
        if (levels.empty() || levels.back() != eleven.Quantise(c))
            levels.push_back(eleven.Quantise(c));
    EXPECT_EQ(levels, (std::vector<int>{0, 23, 46, 69, 92, 115, 139, 162, 185, 208, 231, 255}));
    EXPECT_EQ(ColourQuantiser(1).Quantise(127), 0);
    EXPECT_EQ(ColourQuantiser(1).Quantise(128), 255);
    // Every division count and component: the integer form equals round-half-up in floating point.
    for (int n = 1; n <= 255; ++n) {
        const ColourQuantiser q(n);
        for (int c = 0; c < 256; ++c) {
            const double level = std::floor(double(c) * n / 255 + 0.5);
            ASSERT_EQ(q.Quantise(c), int(std::trunc(level * 255 / n))) << n << " " << c;
            ASSERT_EQ(q.Level(c), int(level));
        }
    }
    EXPECT_EQ(ColourQuantiser(0).Divisions(), 1);
    EXPECT_EQ(ColourQuantiser(300).Divisions(), 255);
}

TEST(ConversionEngine, DivisionsAreHeldAndOneDivisionGivesEightKeys)
{
    std::vector<std::vector<int32_t>> rows(1);
    for (int i = 0; i < 64; ++i)
        rows[0].push_back(MakeColour(i * 4, 255 - i * 4, (i * 37) % 256));
    Job run(MakePicture(rows));
    // One thread per corner of the colour cube, so every key finds its own thread.
    for (int k = 0; k < 8; ++k)
        run.Threads.push_back(MakeThread(std::to_string(k), k & 1 ? 255 : 0, k & 2 ? 255 : 0, k & 4 ? 255 : 0));
    platform::Bitmap out;
    run.In.Divisions = 0;
    ConversionResult r = run.Convert(out);
    EXPECT_EQ(r.Divisions, 1);
    EXPECT_LE(r.ColourCount, 8);
    EXPECT_EQ(r.ThreadsInUse, r.ColourCount);
    run.In.Divisions = 300;
    r = run.Convert(out);
    EXPECT_EQ(r.Divisions, 255);
}

TEST(ConversionEngine, TiesGoToTheEarlierCandidateAndBlendsMustBeStrictlyNearer)
{
    // Pixel grey 100: threads at 90 and 110 are equally near; a blend at 110 ties the thread.
    Job run(MakePicture({{MakeColour(100, 100, 100)}}));
    run.Threads = {MakeThread("far", 0, 0, 0), MakeThread("a", 110, 110, 110), MakeThread("b", 90, 90, 90)};
    run.Blends = {MakeBlend(run.Threads, 1, 2)};
    run.Blends[0].Blend = MakeThread("a+b", 90, 90, 90);
    run.In.BlendMode = true;
    for (int preference = 1; preference <= 4; ++preference) {
        platform::Bitmap out;
        run.In.BlendPreference = preference;
        run.Convert(out);
        EXPECT_EQ(out.Pixel(0, 0), MakeColour(110, 110, 110)) << preference;
    }
}

TEST(ConversionEngine, PreferenceForSingleThreads)
{
    // Thread at squared distance 30, blend at 10: preferences 1 to 3 take the blend, 4 the thread.
    Job run(MakePicture({{MakeColour(100, 100, 100)}}));
    run.Threads = {MakeThread("t", 105, 102, 101), MakeThread("u", 0, 0, 0)};
    run.Blends = {MakeBlend(run.Threads, 0, 1)};
    run.Blends[0].Blend = MakeThread("t+u", 103, 101, 100);
    run.In.BlendMode = true;
    const int32_t expected[5] = {0, run.Blends[0].Blend.Colour, run.Blends[0].Blend.Colour, run.Blends[0].Blend.Colour,
                                 run.Threads[0].Colour};
    for (int preference = 1; preference <= 4; ++preference) {
        platform::Bitmap out;
        run.In.BlendPreference = preference;
        const ConversionResult r = run.Convert(out);
        EXPECT_EQ(out.Pixel(0, 0), expected[preference]) << preference;
        EXPECT_EQ(r.CountText(true), preference < 4 ? "Actual # of Blend Colours   1, from 2 thread colours"
                                                    : "Actual # of Blend Colours   1, from 1 thread colours");
    }
    run.In.BlendMode = false;
    platform::Bitmap out;
    EXPECT_EQ(run.Convert(out).CountText(false), "Actual # of Thread Colours   1");
    EXPECT_EQ(out.Pixel(0, 0), run.Threads[0].Colour);
}

TEST(ConversionEngine, FabricColour)
{
    const int32_t fabric = MakeColour(240, 230, 200);
    Job run(MakePicture({{fabric, MakeColour(241, 231, 201), MakeColour(10, 10, 10)}}));
    run.Threads = {MakeThread("w", 255, 255, 255), MakeThread("k", 0, 0, 0)};
    run.In.FabricColour = fabric;
    run.In.Dithering = true;
    run.In.DitherMethod = 0;

    // Chosen fabric: its stitches stay fabric although no thread has the colour, and pass no error on.
    run.In.UserSelectsFabricColour = true;
    platform::Bitmap out;
    ConversionResult r = run.Convert(out);
    EXPECT_EQ(out.Pixel(0, 0), fabric);
    EXPECT_EQ(out.Pixel(1, 0), White);   // no error from the fabric stitch pushed it anywhere else
    EXPECT_EQ(r.ThreadsInUse, 2);

    // A colour that quantises onto the chosen fabric becomes fabric too.
    run.In.Divisions = 1;
    run.In.FabricColour = White;
    run.In.Source = MakePicture({{MakeColour(200, 220, 250)}});
    r = run.Convert(out);
    EXPECT_EQ(out.Pixel(0, 0), White);
    EXPECT_EQ(r.ThreadsInUse, 0);

    // Not chosen: a stitch of exactly the fabric colour gets the thread nearest its own colour.
    run.In.Divisions = 1;
    run.In.UserSelectsFabricColour = false;
    run.In.FabricColour = MakeColour(100, 100, 100);
    run.In.Source = MakePicture({{MakeColour(100, 100, 100)}});
    run.Threads = {MakeThread("a", 0, 0, 0), MakeThread("b", 110, 110, 110)};
    r = run.Convert(out);
    EXPECT_EQ(out.Pixel(0, 0), MakeColour(110, 110, 110));   // unquantised 100 is nearer 110, quantised would be 0
}

TEST(ConversionEngine, AreaFillAndFallback)
{
    std::vector<std::vector<int32_t>> rows(6, std::vector<int32_t>(6, Black));
    Job run(MakePicture(rows));
    run.Threads = {MakeThread("k", 0, 0, 0), MakeThread("r", 255, 0, 0)};
    const int32_t previous = MakeColour(1, 2, 3);
    platform::Bitmap out(6, 6);
    out.Fill(previous);

    // Rectangle (1,1)-(4,3): stitches 1..3 x 1..2 inside; corners in either order.
    run.In.SelectionMethod = 1;
    run.In.SelectionPolygon = {{4, 3}, {1, 3}, {1, 1}, {4, 1}};
    ConversionResult r = run.Convert(out);
    EXPECT_FALSE(r.AreaFellBack);
    EXPECT_EQ(out.Pixel(1, 1), Black);
    EXPECT_EQ(out.Pixel(3, 2), Black);
    EXPECT_EQ(out.Pixel(4, 2), previous);
    EXPECT_EQ(out.Pixel(2, 3), previous);
    EXPECT_EQ(r.ColourCount, 2);

    run.In.FillOutside = true;
    run.In.FillIndex = 1;
    run.Convert(out);
    EXPECT_EQ(out.Pixel(0, 0), MakeColour(255, 0, 0));
    EXPECT_EQ(out.Pixel(2, 2), Black);

    // A lasso of two corners or a rectangle of three converts the full picture.
    for (auto [method, corners] : {std::pair{2, std::vector<QPoint>{{0, 0}, {3, 3}}},
                                   std::pair{1, std::vector<QPoint>{{0, 0}, {3, 0}, {3, 3}}}}) {
        out.Fill(previous);
        run.In.SelectionMethod = method;
        run.In.SelectionPolygon = corners;
        r = run.Convert(out);
        EXPECT_TRUE(r.AreaFellBack);
        EXPECT_EQ(out.Pixel(5, 5), Black);
    }
}

TEST(ConversionEngine, AreaPolygonOfManyCornersOnAResizedPicture)
{
    // A disc of 1000 corners on a 200 x 200 source, converted at 100 x 100:
    // the area is scaled with the picture, so the disc stays centred.
    platform::Bitmap source(200, 200);
    source.Fill(Black);
    Job run(source);
    run.Threads = {MakeThread("k", 0, 0, 0)};
    run.In.RequestedWidth = 100;
    run.In.RequestedHeight = 100;
    run.In.SelectionMethod = 2;
    run.In.SelectionPolygon.clear();
    for (int i = 0; i < 1000; ++i)
        run.In.SelectionPolygon.emplace_back(int(100 + 80 * std::cos(i * 2 * M_PI / 1000)),
                                             int(100 + 80 * std::sin(i * 2 * M_PI / 1000)));
    platform::Bitmap out;
    const ConversionResult r = run.Convert(out);
    ASSERT_TRUE(r.Converted);
    EXPECT_EQ(out.Width(), 100);
    EXPECT_EQ(out.Pixel(50, 50), Black);
    EXPECT_EQ(out.Pixel(50, 12), Black);
    EXPECT_EQ(out.Pixel(50, 8), White);
    EXPECT_EQ(out.Pixel(12, 50), Black);
    EXPECT_EQ(out.Pixel(89, 50), Black);   // the rim runs at x = 90
    EXPECT_EQ(out.Pixel(91, 50), White);
    EXPECT_EQ(out.Pixel(5, 5), White);
}

TEST(ConversionEngine, SizeRules)
{
    platform::Bitmap source(20, 10);
    source.Fill(Black);
    Job run(source);
    run.Threads = {MakeThread("k", 0, 0, 0)};
    struct Case { int w, h, outW, outH; };
    const Case cases[] = {
        {500, 10, 20, 10},   // the source's height: its own size, whatever the width says
        {10, 5, 10, 5},
        {0, 0, 1, 1},        // held to at least one stitch
        {50, 40, 20, 10},    // held to the source's size
        {-3, 4, 1, 4},
    };
    for (const Case& c : cases) {
        run.In.RequestedWidth = c.w;
        run.In.RequestedHeight = c.h;
        platform::Bitmap out(7, 7);
        ASSERT_TRUE(run.Convert(out).Converted);
        EXPECT_EQ(out.Width(), c.outW) << c.w << "x" << c.h;
        EXPECT_EQ(out.Height(), c.outH) << c.w << "x" << c.h;
    }
}

TEST(ConversionEngine, RefusedInputLeavesThePictureAlone)
{
    Job run(MakePicture({{Black, White}}));
    platform::Bitmap out(3, 3);
    out.Fill(MakeColour(9, 9, 9));
    const platform::Bitmap before = out;

    EXPECT_FALSE(run.Convert(out).Converted);   // no threads
    run.Threads = {MakeThread("k", 0, 0, 0), MakeThread("w", 255, 255, 255)};
    run.Blends = {MakeBlend(run.Threads, 0, 1)};
    run.Blends[0].Pairs[0] = QPoint(0, 2);
    run.In.BlendMode = true;
    const ConversionResult bad = run.Convert(out);
    EXPECT_FALSE(bad.Converted);
    EXPECT_TRUE(bad.Refusal.contains("k+w"));
    run.Blends[0].Pairs.clear();
    EXPECT_FALSE(run.Convert(out).Converted);
    run.In.BlendMode = false;   // blends play no part outside blend mode
    platform::Bitmap scratch = out;
    EXPECT_TRUE(run.Convert(scratch).Converted);

    run.In.FillOutside = true;
    run.In.FillIndex = 2;
    EXPECT_FALSE(run.Convert(out).Converted);
    run.In.FillOutside = false;
    run.In.Source = platform::Bitmap();
    EXPECT_FALSE(run.Convert(out).Converted);
    EXPECT_TRUE(out == before);
}

TEST(ConversionEngine, UsedThreadsWithAndWithoutMerging)
{
    // A 1-stitch colour outside the area still counts its thread without
    // merging; with merging only the finished picture's threads count.
    Job run(MakePicture({{Black, Black, Black, MakeColour(250, 0, 0)}}));
    run.Threads = {MakeThread("k", 0, 0, 0), MakeThread("r", 255, 0, 0), MakeThread("w", 255, 255, 255)};
    run.In.SelectionMethod = 1;
    run.In.SelectionPolygon = {{0, 0}, {3, 0}, {3, 1}, {0, 1}};
    platform::Bitmap out(4, 1);
    ConversionResult r = run.Convert(out);
    EXPECT_EQ(r.ThreadsInUse, 2);
    EXPECT_EQ(r.ColourCount, 2);   // three black stitches and the previous white one
    EXPECT_EQ(out.Pixel(3, 0), White);

    run.In.MergeColours = true;
    r = run.Convert(out);
    EXPECT_EQ(out.Pixel(3, 0), Black);   // the lone white stitch merged into black
    EXPECT_EQ(r.ColourCount, 1);
    EXPECT_EQ(r.ThreadsInUse, 1);
}

TEST(ConversionEngine, DitheringRunsThroughStitchesOutsideTheArea)
{
    // Grey 128 over black and white threads: Floyd-Steinberg makes a pattern
    // inside the area that depends on the error of the stitches outside it.
    platform::Bitmap source(8, 8);
    source.Fill(MakeColour(128, 128, 128));
    Job run(source);
    run.Threads = {MakeThread("k", 0, 0, 0), MakeThread("w", 255, 255, 255)};
    run.In.Dithering = true;
    run.In.DitherMethod = 0;
    platform::Bitmap full;
    run.Convert(full);
    run.In.SelectionMethod = 1;
    run.In.SelectionPolygon = {{4, 4}, {8, 4}, {8, 8}, {4, 8}};
    platform::Bitmap part(8, 8);
    part.Fill(MakeColour(1, 1, 1));
    run.Convert(part);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(part.Pixel(x, y), x >= 4 && y >= 4 ? full.Pixel(x, y) : MakeColour(1, 1, 1)) << x << "," << y;
}

TEST(ConversionWeights, TheResetRule)
{
    struct Case { ConversionWeights In; bool Overall, Channels; };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0}, true, true},
        {{0, 20, 0, 0, 0, 100, 100, 100}, true, false},
        {{50, 0, 0, 0, 0, 100, 100, 100}, true, true},
        {{0, 100, 100, 100, 50, 0, 0, 0}, true, false},
        {{0, 100, 100, 100, 50, 10, 0, 0}, false, false},
        {{50, 0, 0, 0, 30, 100, 100, 100}, false, false},
    };
    for (const Case& c : cases) {
        ConversionWeights x = c.In;
        const ConversionWeights::Reset r = x.ApplyResetRule();
        EXPECT_EQ(r.Overall, c.Overall);
        EXPECT_EQ(r.Channels, c.Channels);
        EXPECT_EQ(x.RGB, c.Overall ? 100 : c.In.RGB);
        EXPECT_EQ(x.Red, c.Channels ? 100 : c.In.Red);
    }
}

TEST(ThreadMatcher, HueAloneRanksByHueDifference)
{
    // RGB overall 0, HSB overall 100, hue 100, saturation and brightness 0.
    const std::vector<DMCColourData> threads = {MakeThread("g", 0, 255, 0), MakeThread("y", 200, 200, 0),
                                                MakeThread("r", 255, 0, 0)};
    const ThreadMatcher m(threads, {}, ConversionWeights{0, 100, 100, 100, 100, 100, 0, 0}, 1);
    // Pure red (hue 360) against yellow (420): dH 60.
    EXPECT_EQ(m.Distance(1, 255, 0, 0), int64_t(std::trunc(65536 * (60.0 / 180) * (60.0 / 180))));
    EXPECT_EQ(m.Distance(0, 255, 0, 0), int64_t(std::trunc(65536 * (120.0 / 180) * (120.0 / 180))));
    // A dark red has red's hue: red wins although black-ish yellow is nearer in RGB.
    EXPECT_EQ(m.Choose(60, 0, 0), 2);
    // Magenta (hue 300) against green (480): dH 180 exactly, not folded.
    EXPECT_EQ(m.Distance(0, 255, 0, 255), 65536);
}

TEST(ThreadMatcher, WeightsAbove100DoNotOverflow)
{
    const std::vector<DMCColourData> threads = {MakeThread("k", 0, 0, 0), MakeThread("w", 255, 255, 255)};
    const ThreadMatcher m(threads, {}, ConversionWeights{1000, 1000, 1000, 1000, 0, 100, 100, 100}, 1);
    EXPECT_EQ(m.Distance(0, 255, 255, 255), int64_t(195075) * 1000 * 1000 / 10000);
    EXPECT_EQ(m.Choose(200, 200, 200), 1);
}

TEST(ThreadMatcher, GridFindsTheFirstNearestThreadOnEveryCellEdge)
{
    // Threads on a lattice that lines up with the blocks, one twice, so that
    // many colours lie at equal distances from several; truncating weights
    // rank different distances alike (an overall weight of 1 ranks ten
    // thousand of them as one).
    std::vector<DMCColourData> threads;
    for (int i = 0; i < 24; ++i)
        threads.push_back(MakeThread(std::to_string(i), (i * 88) % 256 / 4 * 4, (i * 56) % 256 / 4 * 4,
                                     (i * 152) % 256 / 4 * 4));
    threads.push_back(threads[5]);
    // Both sides of every second edge between blocks of 8 (and so between cells).
    std::vector<int> components;
    for (int edge = 0; edge < 256; edge += 16)
        for (int c : {edge - 1, edge, edge + 7})
            if (c >= 0)
                components.push_back(c);
    for (const ConversionWeights& weights : {ConversionWeights{}, ConversionWeights{37, 100, 55, 10, 0, 100, 100, 100},
                                             ConversionWeights{1, 100, 100, 100, 0, 100, 100, 100}}) {
        const ThreadMatcher blocks(threads, {}, weights, 1);
        ASSERT_TRUE(blocks.QuickSearch());
        for (int r : components)
            for (int g : components)
                for (int b : components) {
                    int32_t first = 0;
                    int64_t least = blocks.Distance(0, r, g, b);
                    for (int32_t m = 1; m < blocks.ThreadCount(); ++m)
                        if (const int64_t d = blocks.Distance(m, r, g, b); d < least) {
                            least = d;
                            first = m;
                        }
                    ASSERT_EQ(blocks.Choose(r, g, b), first) << r << ", " << g << ", " << b << " weights " << weights.RGB;
                }
    }
}
