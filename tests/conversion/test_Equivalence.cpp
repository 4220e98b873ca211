// The engine's fast paths (direct or hashed cache, colour trees, compiled
// kernels, one-pass merge, polygon mask) must give exactly the pictures of
// the plain transcription in LiteralConversion.cpp.
#include "tests/conversion/ConversionFixtures.h"
#include "tests/conversion/LiteralConversion.h"
#include "platform/Random.h"
#include <thread>
#include <gtest/gtest.h>
#include <random>

namespace {
struct WeightCase {
    const char* Name;
    ConversionWeights Weights;
};

const WeightCase WeightCases[] = {
    {"default", {}},
    {"truncating", {37, 100, 55, 10, 0, 100, 100, 100}},
    {"hue term", {50, 100, 100, 100, 40, 100, 20, 70}},
    {"hue only", {0, 100, 100, 100, 100, 100, 0, 0}},
    {"channels off", {100, 0, 0, 0, 0, 100, 100, 100}},
    {"negative red", {100, -20, 100, 100, 0, 100, 100, 100}},
};

std::vector<DMCColourData> makeThreads(std::mt19937& rng)
{
    const int levels[] = {0, 51, 102, 153, 204, 255};
    std::uniform_int_distribution<int> pick(0, 5);
    std::vector<DMCColourData> threads;
    for (int i = 0; i < 12; ++i)
        threads.push_back(MakeThread(std::to_string(i), levels[pick(rng)], levels[pick(rng)], levels[pick(rng)]));
    threads.push_back(threads[3]);   // the same colour twice: the first must win
    threads.push_back(threads[7]);
    return threads;
}

std::vector<TweedColourData> makeBlends(const std::vector<DMCColourData>& threads)
{
    std::vector<TweedColourData> blends;
    for (int i = 0; i < 8; ++i)
        for (int j = i + 1; j < 8; ++j)
            blends.push_back(MakeBlend(threads, i, j));
    blends.push_back(blends[0]);
    return blends;
}

platform::Bitmap makePicture(std::mt19937& rng, int w, int h, int32_t fabric)
{
    std::uniform_int_distribution<int> coarse(0, 15), fine(0, 255), kind(0, 9);
    platform::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int k = kind(rng);
            if (k == 0)
                b.SetPixel(x, y, fabric);
            else if (k < 6)
                b.SetPixel(x, y, MakeColour(17 * coarse(rng), 17 * coarse(rng), 17 * coarse(rng)));
            else
                b.SetPixel(x, y, MakeColour(fine(rng), fine(rng), fine(rng)));
        }
    return b;
}

// A lasso whose slanted edges never pass through a pixel centre, where the
// two inside tests might count a border stitch differently.
std::vector<QPoint> makeLasso(std::mt19937& rng, int w, int h)
{
    std::uniform_int_distribution<int> px(0, w), py(0, h), count(3, 7);
    auto fine = [](QPoint a, QPoint b) {
        const int dx = b.x() - a.x(), dy = b.y() - a.y();
        return dx == 0 || dy == 0 || (dx + dy) % 2 != 0;
    };
    for (;;) {
        std::vector<QPoint> poly;
        const int n = count(rng);
        for (int i = 0; i < n; ++i)
            poly.emplace_back(px(rng), py(rng));
        bool ok = true;
        for (int i = 0; i < n; ++i)
            ok = ok && fine(poly[i], poly[(i + 1) % n]);
        if (ok)
            return poly;
    }
}
} // namespace

TEST(ConversionEquivalence, EngineMatchesTheLiteralConversion)
{
    std::mt19937 rng(20240611);
    const int divisionChoices[] = {1, 3, 11, 60, 255};
    int cases = 0;
    for (int method = 0; method <= 8; ++method) {
        for (bool blends : {false, true}) {
            for (const WeightCase& wc : WeightCases) {
                const std::vector<DMCColourData> threads = makeThreads(rng);
                const std::vector<TweedColourData> blendList = makeBlends(threads);
                const int32_t fabric = rng() % 3 == 0 ? threads[5].Colour : MakeColour(17 * 3, 17 * 9, 17 * 14);
                const int w = 23, h = 17;
                ConversionInput in;
                in.Source = makePicture(rng, w, h, fabric);
                in.RequestedWidth = w;
                in.RequestedHeight = h;
                in.Threads = threads;
                in.Blends = blendList;
                in.BlendMode = blends;
                in.FabricColour = fabric;
                in.UserSelectsFabricColour = rng() % 2 == 0;
                in.Divisions = divisionChoices[rng() % 5];
                in.Weights = wc.Weights;
                in.BlendPreference = 1 + int(rng() % 4);
                in.Dithering = rng() % 6 != 0;
                in.DitherMethod = method;
                in.CustomDither = {3, 1, 0, 2, 4, 2, 0, 1, 0, 1, 0, 0, 11};
                in.MergeColours = rng() % 3 == 0;
                in.MergeThreshold = 2 + int(rng() % 4);
                in.FillOutside = rng() % 2 == 0;
                in.FillIndex = int(rng() % threads.size());
                switch (rng() % 4) {
                case 0:   // full picture, and smaller than the source
                    in.SelectionPolygon = {{0, 0}, {w, 0}, {w, h}, {0, h}};
                    in.RequestedWidth = 15;
                    in.RequestedHeight = 11;
                    break;
                case 1:
                    in.SelectionMethod = 1;
                    in.SelectionPolygon = {{3, 2}, {20, 2}, {20, 15}, {3, 15}};
                    break;
                case 2:
                    in.SelectionMethod = 1;   // a rectangle at a smaller size
                    in.SelectionPolygon = {{14, 12}, {4, 12}, {4, 3}, {14, 3}};
                    in.RequestedWidth = 12;
                    in.RequestedHeight = 9;
                    break;
                default:
                    in.SelectionMethod = 2;
                    in.SelectionPolygon = makeLasso(rng, w, h);
                    break;
                }
                const platform::Bitmap previous = makePicture(rng, w, h, fabric);

                platform::Bitmap fast = previous, literal = previous;
                platform::Random().Reset();
                const ConversionResult r = ConversionEngine::Convert(in, fast);
                platform::Random().Reset();
                const LiteralResult expected = LiteralConvert(in, literal);
                ASSERT_TRUE(r.Converted) << r.Refusal.toStdString();
                const std::string where = "method " + std::to_string(method) + (blends ? " with blends, " : ", ")
                                          + wc.Name + ", divisions " + std::to_string(in.Divisions);
                EXPECT_TRUE(fast == literal) << where;
                EXPECT_EQ(r.ColourCount, expected.ColourCount) << where;
                EXPECT_EQ(r.ThreadsInUse, expected.ThreadsInUse) << where;
                ++cases;
            }
        }
    }
    EXPECT_EQ(cases, 9 * 2 * 6);
}

TEST(ConversionEquivalence, HashedCacheAndTreesOnManyColours)
{
    // Fine divisions on a picture of many colours use the hashed cache or
    // none, and run thousands of block or tree searches against a larger
    // thread list, with weights whose ranks tie different distances.
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> c(0, 255);
    std::vector<DMCColourData> threads;
    for (int i = 0; i < 300; ++i)
        threads.push_back(MakeThread(std::to_string(i), c(rng) / 8 * 8, c(rng) / 8 * 8, c(rng) / 8 * 8));
    std::vector<TweedColourData> blends;
    for (int i = 0; i < 60; ++i)
        for (int j = i + 1; j < 60; j += 3)
            blends.push_back(MakeBlend(threads, i, j));
    threads.push_back(threads[40]);   // the same colour twice: the first must win
    auto picture = [&](int w, int h) {
        platform::Bitmap b(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                b.SetPixel(x, y, MakeColour(c(rng), c(rng), c(rng)));
        return b;
    };
    // A small picture searches the trees; one of more stitches than that, at
    // fine divisions, searches blocks of the colour cube for every stitch.
    const platform::Bitmap small = picture(64, 48), large = picture(180, 170);
    struct Case {
        const platform::Bitmap& Source;
        int Divisions;
        bool BlendMode;
        WeightCase Weights;   // a copy: the loop below names copies that end with it
    };
    std::vector<Case> cases;
    for (const WeightCase& wc : {WeightCases[0], WeightCases[1]})
        for (int divisions : {200, 255})
            for (bool blendMode : {false, true})
                cases.push_back({small, divisions, blendMode, wc});
    cases.push_back({large, 255, false, WeightCases[0]});
    cases.push_back({large, 255, true, WeightCases[0]});
    cases.push_back({large, 230, false, WeightCases[1]});
    for (const Case& k : cases) {
        const int w = k.Source.Width(), h = k.Source.Height();
        ConversionInput in;
        in.Source = k.Source;
        in.RequestedWidth = w;
        in.RequestedHeight = h;
        in.SelectionPolygon = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        in.Threads = threads;
        in.Blends = blends;
        in.BlendMode = k.BlendMode;
        in.BlendPreference = 2;
        in.Divisions = k.Divisions;
        in.Weights = k.Weights.Weights;
        in.DitherMethod = 0;
        platform::Bitmap fast, literal;
        const ConversionResult r = ConversionEngine::Convert(in, fast);
        const LiteralResult expected = LiteralConvert(in, literal);
        const std::string where = std::to_string(w) + " wide, divisions " + std::to_string(k.Divisions)
                                  + (k.BlendMode ? " with blends, " : ", ") + k.Weights.Name;
        EXPECT_TRUE(fast == literal) << where;
        EXPECT_EQ(r.ColourCount, expected.ColourCount) << where;
        EXPECT_EQ(r.ThreadsInUse, expected.ThreadsInUse) << where;
    }
}

TEST(ConversionEquivalence, SharedPassGivesThePictureOfOnePass)
{
    // Rows converted by several threads along a wavefront must see every
    // share of error in the order of one pass: pictures of one column, one
    // row, fewer rows than threads and rows shorter than the lead between
    // them; every kernel; ties between equal threads; fabric stitches; the
    // direct cache (11 divisions), the tree search on small pictures and the
    // block search of the exact conversion on larger ones, shared among a
    // few threads and among a crowd of them.
    std::mt19937 rng(4242);
    std::vector<DMCColourData> threads = makeThreads(rng);
    std::uniform_int_distribution<int> c(0, 255);
    for (int i = 0; i < 200; ++i)
        threads.push_back(MakeThread(std::string("r").append(std::to_string(i)), c(rng) / 4 * 4, c(rng) / 4 * 4, c(rng) / 4 * 4));
    threads.push_back(threads[20]);   // the same colour twice: the first must win
    const std::vector<TweedColourData> blendList = makeBlends(threads);
    const int32_t fabric = threads[5].Colour;
    struct Size {
        int Width, Height;
    };
    const Size sizes[] = {{1, 1}, {1, 40}, {40, 1}, {2, 9}, {3, 3}, {5, 64}, {9, 5}, {23, 17}, {1, 33000}, {190, 180}};
    int cases = 0;
    for (const Size& size : sizes) {
        const platform::Bitmap source = makePicture(rng, size.Width, size.Height, fabric);
        for (int method : {0, 1, 2, 3, 4, 5, 6, 8}) {
            ConversionInput in;
            in.Source = source;
            in.RequestedWidth = size.Width;
            in.RequestedHeight = size.Height;
            in.Threads = threads;
            in.Blends = blendList;
            in.BlendMode = method == 2;
            in.FabricColour = fabric;
            in.UserSelectsFabricColour = method % 2 == 0;
            in.Divisions = method == 4 ? 11 : 255;
            in.Weights = method == 3 ? WeightCases[1].Weights : ConversionWeights();
            in.Dithering = method != 5 || size.Width > 20;
            in.DitherMethod = method;
            in.CustomDither = {3, 1, 2, 2, 4, 2, 1, 1, 0, 1, 0, 2, 11};
            in.MergeColours = method == 1;
            if (method == 8) {
                in.SelectionMethod = 2;
                in.SelectionPolygon = {{0, 0}, {size.Width, size.Height / 2}, {0, size.Height}};
                in.FillOutside = true;
            }
            platform::Bitmap alone, shared;
            in.Workers = 1;
            platform::Random().Reset();
            const ConversionResult one = ConversionEngine::Convert(in, alone);
            const bool large = size.Width * size.Height > 10000;
            // Many more threads than processors: threads lose their processor
            // mid-band and others take their bands over.
            const int crowd = 4 * std::max(2, int(std::thread::hardware_concurrency()));
            for (int workers : large ? std::vector<int>{2, 5, crowd} : std::vector<int>{2, 3, 7, 64}) {
                in.Workers = workers;
                platform::Random().Reset();
                const ConversionResult many = ConversionEngine::Convert(in, shared);
                const std::string where = std::to_string(size.Width) + " x " + std::to_string(size.Height)
                                          + ", method " + std::to_string(method) + ", "
                                          + std::to_string(workers) + " workers";
                EXPECT_TRUE(shared == alone) << where;
                EXPECT_EQ(many.ColourCount, one.ColourCount) << where;
                EXPECT_EQ(many.ThreadsInUse, one.ThreadsInUse) << where;
                ++cases;
            }
        }
    }
    EXPECT_EQ(cases, (8 * 4 + 2 * 3) * 8);
}
