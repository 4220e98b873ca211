// The grid search of the conversion against the search it replaced (the
// k-d trees and blocks of TreeMatcher): the same candidate for every colour,
// and the same converted picture, stitch for stitch, for generated ranges,
// weights, pictures and dithering settings, ties included.
#include "tests/conversion/ConversionFixtures.h"
#include "tests/conversion/LiteralConversion.h"
#include "tests/conversion/TreeMatcher.h"
#include "conversion/ThreadMatcher.h"
#include "platform/Random.h"
#include "threads/BlendFile.h"
#include "threads/FlossRangeFile.h"
#include "platform/TextLines.h"
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>
#include <sstream>
#include <random>
#include <thread>

namespace test_GridSearch {

// A range: threads on a lattice of `step` levels (so that many colours lie
// at equal distances from several), some twice, and blends of some pairs.
struct Range {
    std::vector<DMCColourData> Threads;
    std::vector<TweedColourData> Blends;
};

Range generatedRange(int step)
{
    Range range;
    const int threads = *rc::gen::inRange(1, 60);
    for (int i = 0; i < threads; ++i) {
        const int r = *rc::gen::inRange(0, 256 / step) * step, g = *rc::gen::inRange(0, 256 / step) * step,
                  b = *rc::gen::inRange(0, 256 / step) * step;
        range.Threads.push_back(MakeThread(std::to_string(i), std::min(r, 255), std::min(g, 255), std::min(b, 255)));
    }
    const int twice = *rc::gen::inRange(0, 4);
    for (int i = 0; i < twice; ++i)
        range.Threads.push_back(range.Threads[*rc::gen::inRange<size_t>(0, range.Threads.size())]);
    const int blends = *rc::gen::inRange(0, 80);
    for (int i = 0; i < blends; ++i)
        range.Blends.push_back(MakeBlend(range.Threads, *rc::gen::inRange<int>(0, int(range.Threads.size())),
                                         *rc::gen::inRange<int>(0, int(range.Threads.size()))));
    return range;
}

// Weights as the dialog takes them, the reset rule applied: the dialog's
// own, or others, mostly without the hue term (the grid's), with overall
// weights that truncate distances to equal ranks, channels switched off.
ConversionWeights generatedWeights()
{
    ConversionWeights w;
    if (*rc::gen::arbitrary<bool>())
        return w;   // the dialog's own
    w.RGB = *rc::gen::oneOf(rc::gen::element(100, 1, 7, 37, 50, 150, 200), rc::gen::inRange(0, 201));
    w.Red = *rc::gen::oneOf(rc::gen::just(100), rc::gen::inRange(0, 101));
    w.Green = *rc::gen::oneOf(rc::gen::just(100), rc::gen::inRange(0, 101));
    w.Blue = *rc::gen::oneOf(rc::gen::just(100), rc::gen::inRange(0, 101));
    w.HSB = *rc::gen::weightedElement<double>({{6, 0.0}, {1, 40.0}});
    w.Hue = *rc::gen::inRange(0, 101);
    w.Saturation = *rc::gen::inRange(0, 101);
    w.Brightness = *rc::gen::inRange(0, 101);
    w.ApplyResetRule();
    return w;
}

std::string describe(const Range& range, const ConversionWeights& w)
{
    std::ostringstream out;
    out << range.Threads.size() << " threads, " << range.Blends.size() << " blends; weights " << w.RGB << " (" << w.Red
        << ", " << w.Green << ", " << w.Blue << ") hsb " << w.HSB << " (" << w.Hue << ", " << w.Saturation << ", "
        << w.Brightness << ")";
    return out.str();
}

// The DMC range and its blends, as shipped.
const Range& dmc()
{
    static const Range range = [] {
        Range r;
        FlossRange floss;
        LoadFlossRangeFile(QStringLiteral(CHART_RESOURCES "/DMCCottonFloss.csv"), floss);
        r.Threads = floss.Threads;
        platform::TextLines lines;
        lines.LoadFromFile(QStringLiteral(CHART_RESOURCES "/DMCCottonFlossBlend.csv"));
        r.Blends = ReadBlendLines(lines.Lines, r.Threads).Blends;
        return r;
    }();
    return range;
}

// A picture of smooth runs, noise and fabric stitches, as photographs have
// them, or of colours halfway between the range's lattice points, where
// threads tie.
platform::Bitmap generatedPicture(int w, int h, int32_t fabric, int step)
{
    platform::Bitmap picture(w, h);
    const bool halfway = *rc::gen::arbitrary<bool>();
    const int noise = *rc::gen::element(0, 8, 40, 255);
    int r = *rc::gen::inRange(0, 256), g = *rc::gen::inRange(0, 256), b = *rc::gen::inRange(0, 256);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto next = [&](int c) {
                if (halfway)
                    return std::min(255, *rc::gen::inRange(0, 512 / step + 1) * step / 2);
                return std::clamp(c + (noise == 0 ? 0 : *rc::gen::inRange(-noise, noise + 1)), 0, 255);
            };
            r = next(r);
            g = next(g);
            b = next(b);
            picture.SetPixel(x, y, *rc::gen::inRange(0, 12) == 0 ? fabric : MakeColour(r, g, b));
        }
    return picture;
}

// The first stitch at which two pictures differ, or "".
std::string firstDifference(const platform::Bitmap& a, const platform::Bitmap& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return "sizes differ";
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                std::ostringstream out;
                out << "stitch (" << x << ", " << y << "): " << std::hex << a.Pixel(x, y) << " against " << b.Pixel(x, y);
                return out.str();
            }
    return "";
}

// The candidate the grid and the trees choose for colours all over the cube
// and on both sides of the grid's cell edges.
void expectSameChoices(const Range& range, const ConversionWeights& w, int32_t preference, int64_t treeSearches)
{
    const ThreadMatcher grid(range.Threads, range.Blends, w, preference);
    const TreeMatcher trees(range.Threads, range.Blends, w, preference, treeSearches);
    for (int i = 0; i < 400; ++i) {
        const auto component = [] {
            return *rc::gen::oneOf(rc::gen::inRange(0, 256), rc::gen::map(rc::gen::inRange(0, 64), [](int c) {
                return 4 * c + (c % 2 == 0 ? 0 : 3);   // a cell's first or last level
            }));
        };
        const int r = component(), g = component(), b = component();
        RC_ASSERT(grid.Choose(r, g, b) == trees.Choose(r, g, b));
    }
}

} // namespace test_GridSearch

RC_GTEST_PROP(GridSearch, ChoosesWhatTheTreesChose, ())
{
    using namespace test_GridSearch;
    const Range range = generatedRange(*rc::gen::element(1, 4, 16, 51));
    const ConversionWeights w = generatedWeights();
    RC_LOG() << describe(range, w) << "\n";
    expectSameChoices(range, w, *rc::gen::inRange(1, 5), *rc::gen::element<int64_t>(0, 1000000));
}

// Generated conversions, converted with the grid (the engine, on one thread
// or several) and with the trees (the plain transcription of the conversion
// answering its searches with TreeMatcher): the same picture, stitch for
// stitch, and the same counts.
RC_GTEST_PROP(GridSearch, ConvertsStitchForStitchAsTheTreesDid, ())
{
    using namespace test_GridSearch;
    const bool shipped = *rc::gen::weightedElement<bool>({{4, false}, {1, true}});
    const int step = *rc::gen::element(2, 4, 16, 52);
    const Range range = shipped ? dmc() : generatedRange(step);
    ConversionInput in;
    in.Threads = range.Threads;
    in.Blends = range.Blends;
    in.BlendMode = *rc::gen::arbitrary<bool>();
    in.BlendPreference = *rc::gen::inRange(1, 5);
    in.Weights = generatedWeights();
    in.Divisions = *rc::gen::weightedElement<int>({{4, 255}, {1, 200}, {1, 60}, {1, 11}});
    in.Dithering = *rc::gen::weightedElement<bool>({{5, true}, {1, false}});
    in.DitherMethod = *rc::gen::inRange(0, 9);
    in.CustomDither = {3, 1, 0, 2, 4, 2, 0, 1, 0, 1, 0, 0, 11};
    in.FabricColour = *rc::gen::oneOf(rc::gen::just(range.Threads[0].Colour), rc::gen::just(MakeColour(51, 153, 238)));
    in.UserSelectsFabricColour = *rc::gen::arbitrary<bool>();
    in.Workers = *rc::gen::element(1, 3);
    const int w = *rc::gen::inRange(1, 48), h = *rc::gen::inRange(1, 40);
    in.Source = generatedPicture(w, h, in.FabricColour, step);
    in.RequestedWidth = w;
    in.RequestedHeight = h;
    in.SelectionPolygon = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    RC_LOG() << describe(range, in.Weights) << (in.BlendMode ? ", blends" : "") << ", preference " << in.BlendPreference
             << ", divisions " << in.Divisions << ", method " << (in.Dithering ? in.DitherMethod : -1) << ", " << w << " x "
             << h << ", " << in.Workers << " workers\n";

    const ConversionWeights used = [&] {
        ConversionWeights x = in.Weights;
        x.ApplyResetRule();
        return x;
    }();
    const TreeMatcher trees(range.Threads, in.BlendMode ? std::span<const TweedColourData>(range.Blends)
                                                        : std::span<const TweedColourData>(),
                            used, in.BlendPreference, *rc::gen::element<int64_t>(0, 1000000));
    platform::Bitmap byGrid, byTrees;
    platform::Random().Reset();
    const ConversionResult result = ConversionEngine::Convert(in, byGrid);
    platform::Random().Reset();
    const LiteralResult expected =
        LiteralConvert(in, byTrees, [&trees](int32_t r, int32_t g, int32_t b) { return trees.Choose(r, g, b); });
    RC_ASSERT(result.Converted);
    const std::string difference = firstDifference(byGrid, byTrees);
    RC_LOG() << difference << "\n";
    RC_ASSERT(difference.empty());
    RC_ASSERT(result.ColourCount == expected.ColourCount);
    RC_ASSERT(result.ThreadsInUse == expected.ThreadsInUse);
}

// The exact conversion of a photograph-like picture onto the shipped range
// and its blends, as the dialog makes it, on one thread and on four.
TEST(GridSearch, ExactConversionOfTheShippedRangeStitchForStitch)
{
    using namespace test_GridSearch;
    platform::Bitmap picture(120, 90);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
            picture.SetPixel(x, y, MakeColour((x * 7 + y * 3) % 256, (x * x / 40 + y) % 256, (255 - y * 2 + x % 9) % 256));
    for (bool blends : {false, true}) {
        const TreeMatcher trees(dmc().Threads, blends ? std::span<const TweedColourData>(dmc().Blends)
                                                     : std::span<const TweedColourData>(),
                                ConversionWeights(), 1, 1000000);
        ConversionInput in;
        in.Source = picture;
        in.RequestedWidth = 120;
        in.RequestedHeight = 90;
        in.SelectionPolygon = {{0, 0}, {120, 0}, {120, 90}, {0, 90}};
        in.Threads = dmc().Threads;
        in.Blends = dmc().Blends;
        in.BlendMode = blends;
        in.Divisions = 255;
        in.DitherMethod = 0;
        platform::Bitmap byTrees;
        LiteralConvert(in, byTrees, [&trees](int32_t r, int32_t g, int32_t b) { return trees.Choose(r, g, b); });
        for (int workers : {1, 4}) {
            in.Workers = workers;
            platform::Bitmap byGrid;
            ConversionEngine::Convert(in, byGrid);
            EXPECT_EQ(firstDifference(byGrid, byTrees), "") << (blends ? "blends, " : "") << workers << " workers";
        }
    }
}

namespace test_GridSearch {

// A picture of smooth runs, noise and fabric stitches from a seed: wide
// pictures hold too many stitches to draw each from the generator.
platform::Bitmap seededPicture(int w, int h, int32_t fabric, uint32_t seed, int noise)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> wobble(-noise, noise), start(0, 255), fabricOne(0, 11);
    platform::Bitmap picture(w, h);
    int r = start(rng), g = start(rng), b = start(rng);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            r = std::clamp(r + wobble(rng), 0, 255);
            g = std::clamp(g + wobble(rng), 0, 255);
            b = std::clamp(b + wobble(rng), 0, 255);
            picture.SetPixel(x, y, fabricOne(rng) == 0 ? fabric : MakeColour(r, g, b));
        }
    return picture;
}

} // namespace test_GridSearch

// Generated conversions of pictures of every width (narrower than a shared
// pass is worth, fed to a few threads, or to more threads than most machines
// have) shared among the threads the engine chooses, a few, and a crowd that
// lose their processors mid-band: the picture of one thread, stitch for
// stitch, and the same counts, on any processors and any load.
RC_GTEST_PROP(GridSearch, SharedPassOfAnyWidthGivesThePictureOfOneThread, ())
{
    using namespace test_GridSearch;
    const bool shipped = *rc::gen::weightedElement<bool>({{1, false}, {3, true}});
    const int step = *rc::gen::element(2, 4, 16, 52);
    const Range range = shipped ? dmc() : generatedRange(step);
    ConversionInput in;
    in.Threads = range.Threads;
    in.Blends = range.Blends;
    in.BlendMode = *rc::gen::weightedElement<bool>({{3, false}, {1, true}});
    in.BlendPreference = *rc::gen::inRange(1, 5);
    in.Weights = generatedWeights();
    in.Divisions = *rc::gen::weightedElement<int>({{6, 255}, {1, 200}, {1, 60}, {1, 11}});
    in.Dithering = *rc::gen::weightedElement<bool>({{5, true}, {1, false}});
    in.DitherMethod = *rc::gen::inRange(0, 9);
    in.CustomDither = {3, 1, 0, 2, 4, 2, 0, 1, 0, 1, 0, 0, 11};
    in.FabricColour = *rc::gen::oneOf(rc::gen::just(range.Threads[0].Colour), rc::gen::just(MakeColour(51, 153, 238)));
    in.UserSelectsFabricColour = *rc::gen::arbitrary<bool>();
    in.MergeColours = *rc::gen::weightedElement<bool>({{5, false}, {1, true}});
    const int w = *rc::gen::weightedOneOf<int>({{1, rc::gen::just(1)},
                                                 {2, rc::gen::inRange(2, 256)},
                                                 {3, rc::gen::inRange(256, 1705)},
                                                 {3, rc::gen::inRange(1705, 2400)}});
    const int h = w == 1 ? *rc::gen::inRange(1, 40000) : *rc::gen::oneOf(rc::gen::just(1), rc::gen::inRange(2, 48));
    const uint32_t seed = *rc::gen::arbitrary<uint32_t>();
    const int noise = *rc::gen::element(0, 3, 12, 255);
    in.Source = seededPicture(w, h, in.FabricColour, seed, noise);
    in.RequestedWidth = w;
    in.RequestedHeight = h;
    in.SelectionPolygon = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    RC_LOG() << describe(range, in.Weights) << (in.BlendMode ? ", blends" : "") << ", preference " << in.BlendPreference
             << ", divisions " << in.Divisions << ", method " << (in.Dithering ? in.DitherMethod : -1) << ", " << w << " x "
             << h << ", seed " << seed << ", noise " << noise << (in.MergeColours ? ", merged" : "") << "\n";

    in.Workers = 1;
    platform::Bitmap alone;
    platform::Random().Reset();
    const ConversionResult one = ConversionEngine::Convert(in, alone);
    RC_ASSERT(one.Converted);
    const int crowd = 4 * std::max(2, int(std::thread::hardware_concurrency()));
    for (int workers : {0, 2, 3, 9, crowd}) {
        in.Workers = workers;
        platform::Bitmap shared;
        platform::Random().Reset();
        const ConversionResult many = ConversionEngine::Convert(in, shared);
        const std::string difference = firstDifference(shared, alone);
        RC_LOG() << workers << " workers: " << difference << "\n";
        RC_ASSERT(difference.empty());
        RC_ASSERT(many.ColourCount == one.ColourCount);
        RC_ASSERT(many.ThreadsInUse == one.ThreadsInUse);
    }
}
