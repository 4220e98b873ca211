#include "tests/conversion/ConversionFixtures.h"
#include "conversion/ConversionEngine.h"
#include "conversion/ErrorDiffusion.h"
#include "platform/Random.h"
#include <gtest/gtest.h>

TEST(AddWeightedError, TruncatesTowardZeroAndClamps)
{
    struct Case { int32_t colour, weight, divisor, r, g, b, expected; };
    const Case cases[] = {
        {MakeColour(250, 0, 0), 7, 16, 100, 0, 0, MakeColour(255, 0, 0)},      // 250 + 43 held at 255
        {MakeColour(100, 100, 100), 3, 16, -5, -6, -17, MakeColour(100, 99, 97)},   // -15/16 is 0, -18/16 is -1
        {MakeColour(100, 100, 100), 1, 1, 10, -10, 0, MakeColour(110, 90, 100)},
        {MakeColour(3, 0, 0), 16, 16, -200, 0, 0, MakeColour(0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddWeightedError(c.colour, c.weight, c.divisor, c.r, c.g, c.b), c.expected);
}

namespace {
const int32_t Grey = 0x646464;   // 100, 100, 100

struct Grid {
    int W, H;
    std::vector<int32_t> Cells;
    Grid(int w, int h) : W(w), H(h), Cells(size_t(w) * h, Grey) {}
    int32_t& At(int x, int y) { return Cells[size_t(y) * W + x]; }
    int Red(int x, int y) { return At(x, y) & 0xFF; }
    // Stitch (x, y) with the error (e, e, e) passes it on: every stitch after
    // it gathers what reaches it.
    void Diffuse(const ErrorDiffuser& d, int x, int y, int e, int32_t fabric = -1)
    {
        if (e == 0)
            return;   // nothing to pass on, nothing drawn
        uint8_t drawn[12] = {};
        if (d.Randomised())
            d.Draw(drawn);
        const int32_t error = PackError(e, e, e);
        d.WithKernel(true, [&](const auto& kernel) {
            for (int ty = y; ty < H; ++ty)
                for (int tx = ty == y ? x + 1 : 0; tx < W; ++tx)
                    At(tx, ty) = GatherError(
                        kernel, At(tx, ty), fabric,
                        [&](int32_t dy, int32_t dx) { return tx - dx == x && ty - dy == y ? error : 0; },
                        [&](int32_t, int32_t) { return drawn; });
        });
    }
};
} // namespace

TEST(ErrorDiffuser, KernelsAtTheEdgesOfThePicture)
{
    const ErrorDiffuser floyd(0, DefaultCustomDither);
    Grid g(5, 3);
    g.Diffuse(floyd, 4, 0, 16);   // last column: the right-hand shares are lost
    EXPECT_EQ(g.Red(3, 1), 103);
    EXPECT_EQ(g.Red(4, 1), 105);
    EXPECT_EQ(g.Red(0, 1), 100);

    Grid first(5, 3);
    first.Diffuse(floyd, 0, 1, 16);   // first column: nothing goes to the left
    EXPECT_EQ(first.Red(1, 1), 107);
    EXPECT_EQ(first.Red(0, 2), 105);
    EXPECT_EQ(first.Red(1, 2), 101);
    EXPECT_EQ(first.Red(4, 1), 100);   // nothing wraps round to the row's end

    Grid last(5, 3);
    last.Diffuse(ErrorDiffuser(1, DefaultCustomDither), 2, 2, 48);   // last row: only the right
    EXPECT_EQ(last.Red(3, 2), 107);
    EXPECT_EQ(last.Red(4, 2), 105);
    EXPECT_EQ(last.Red(2, 1), 100);

    Grid fabric(5, 3);
    fabric.At(1, 1) = 0xABCDEF;
    fabric.Diffuse(ErrorDiffuser(0, DefaultCustomDither), 0, 0, 16, 0xABCDEF);
    EXPECT_EQ(fabric.At(1, 1), 0xABCDEF);   // the fabric colour receives nothing
    EXPECT_EQ(fabric.Red(1, 0), 107);
}

TEST(ErrorDiffuser, EveryKernelSpreadsItsTable)
{
    // An error of 240 from the middle of a 5 x 3 picture of grey 100: what each position receives.
    const int expected[9][12] = {
        {105, 0, 0, 45, 75, 15, 0, 0, 0, 0, 0, 0},
        {35, 25, 15, 25, 35, 25, 15, 5, 15, 25, 15, 5},
        {45, 22, 11, 22, 45, 22, 11, 5, 11, 22, 11, 5},
        {60, 30, 15, 30, 60, 30, 15, 0, 0, 0, 0, 0},
        {37, 22, 15, 30, 37, 30, 15, 0, 15, 22, 15, 0},
        {120, 0, 0, 60, 60, 0, 0, 0, 0, 0, 0, 0},
        {}, {},
        {96, 0, 0, 0, 48, 48, 0, 0, 0, 0, 0, 0},   // the default custom kernel passes 4/5 on
    };
    const int dx[12] = {1, 2, -2, -1, 0, 1, 2, -2, -1, 0, 1, 2};
    const int dy[12] = {0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2};
    for (int method : {0, 1, 2, 3, 4, 5, 8}) {
        Grid g(5, 3);
        for (auto& c : g.Cells)
            c = MakeColour(0, 0, 0);
        g.Diffuse(ErrorDiffuser(method, DefaultCustomDither), 2, 0, 240);
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(g.Red(2 + dx[k], dy[k]), expected[method][k]) << "method " << method << " position " << k;
    }
}

TEST(ErrorDiffuser, RandomisedMethodsDrawEveryWeightFirst)
{
    platform::RuntimeRandom& random = platform::Random();
    for (auto [method, draws] : {std::pair{6, 12}, std::pair{7, 3}}) {
        const ErrorDiffuser d(method, DefaultCustomDither);
        Grid g(5, 3);
        random.Reset();
        g.Diffuse(d, 4, 2, 0);   // no error: nothing drawn
        EXPECT_EQ(random.State(), 1u);
        g.Diffuse(d, 4, 2, 30);   // last stitch: nothing receives, every weight drawn all the same
        platform::RuntimeRandom expected;
        for (int i = 0; i < draws; ++i)
            expected.Next();
        EXPECT_EQ(random.State(), expected.State()) << method;
    }
}

TEST(ErrorDiffuser, OddMethodsAndCustomFactors)
{
    Grid g(5, 3);
    g.Diffuse(ErrorDiffuser(42, DefaultCustomDither), 0, 0, 16);   // out of range: Floyd-Steinberg
    EXPECT_EQ(g.Red(1, 0), 107);
    Grid c(5, 3);
    c.Diffuse(ErrorDiffuser(8, {-4, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 0, 0, 10);
    EXPECT_EQ(c.Red(1, 0), 100);   // a negative factor counts as 0
    EXPECT_EQ(c.Red(2, 0), 130);   // a divisor below 1 as 1
}

TEST(ErrorDiffuser, RandomisedConversionsDifferWithinARun)
{
    platform::Bitmap grey(16, 16);
    grey.Fill(MakeColour(128, 128, 128));
    const std::vector<DMCColourData> threads = {MakeThread("k", 0, 0, 0), MakeThread("w", 255, 255, 255)};
    ConversionInput in;
    in.Source = grey;
    in.RequestedWidth = in.RequestedHeight = 16;
    in.SelectionPolygon = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
    in.Threads = threads;
    in.DitherMethod = 6;
    platform::Bitmap first, second;
    ConversionEngine::Convert(in, first);
    ConversionEngine::Convert(in, second);
    EXPECT_FALSE(first == second);
}
