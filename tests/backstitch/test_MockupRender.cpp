// The mock-up painter: fabrics, the five display styles, stitch styles,
// back stitches, cell sizes and the fabric picture, on small charts.
#include "tests/support/TestMetafile.h"
#include "backstitch/MockupRender.h"
#include "document/MockupPage.h"
#include "platform/Colour.h"
#include "threads/ColourMaths.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>
#include <algorithm>
#include <cmath>

namespace test_MockupRender {

namespace {

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Red = 0x0000C8;      // 200, 0, 0
constexpr int32_t Green = 0x00B400;    // 0, 180, 0
constexpr int32_t Blue = 0xA00000;     // 0, 0, 160

int32_t Times(int32_t colour, int n, int d)
{
    const rgbvalues c = SplitColour(colour);
    return MakeColour(c.Red * n / d, c.Green * n / d, c.Blue * n / d);
}

platform::Bitmap Chart(const std::vector<std::vector<int32_t>>& rows)
{
    platform::Bitmap b(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.SetPixel(x, y, rows[size_t(y)][size_t(x)]);
    return b;
}

// A renderer for `chart` on white plain fabric at 96 pixels per inch.
MockupRender Renderer(const platform::Bitmap& chart, int count, int style = 0)
{
    MockupRender r;
    r.ChartPicture = chart;
    r.Stitching.FabricColour = White;
    r.Stitching.FabricType = 0;
    r.Stitching.DisplayStyle = style;
    r.Stitching.FabricCount = count;
    r.Stitching.StitchBackground = false;
    r.PixelsPerInch = 96;
    r.PrepareSettings();
    return r;
}

// The same picture drawn the slow way: the fabric, then every stitch through
// the canvas, column by column.
platform::Bitmap DrawnOneByOne(MockupRender& r)
{
    const int a = r.HolesSkipped ? 2 : 1;
    platform::Bitmap expected(r.ChartPicture.Width() * r.CellSize * a, r.ChartPicture.Height() * r.CellSize * a);
    r.PaintFabric(expected, r.FabricColour, 0, 0, expected.Width(), expected.Height());
    const int C = r.CellSize * a;
    platform::Canvas canvas(expected);
    for (int x = 0; x < r.ChartPicture.Width(); ++x)
        for (int y = 0; y < r.ChartPicture.Height(); ++y) {
            const int32_t c = r.ChartPicture.Pixel(x, y);
            if (c != r.FabricColour || r.StitchBackground)
                r.DrawStitch(canvas, x * C, y * C, c, r.Shade(c), C, r.PenWidth);
        }
    return expected;
}

} // namespace

TEST(MockupRender, PictureSizeCellSizeAndPenWidthFollowTheFabricCount)
{
    MockupRender r = Renderer(Chart({{Red, Green, Blue}, {Blue, White, Red}}), 14, 2);
    EXPECT_EQ(r.CellSize, 6);   // 96 / 14
    r.RenderMockup();
    EXPECT_EQ(r.MockupPicture.Width(), 18);
    EXPECT_EQ(r.MockupPicture.Height(), 12);
    // All strands together are about 2/56 inch: 0.875 x 192/56 = 3.0 exactly, so 4.
    EXPECT_EQ(r.PenWidth, 4);
    EXPECT_EQ(r.ShadeFactor, 7);

    // Skipping a hole doubles the picture and the stitches, not the fabric's cells.
    r.HolesSkipped = 1;
    r.FabricType = 1;
    r.RenderMockup();
    EXPECT_EQ(r.MockupPicture.Width(), 36);
    EXPECT_EQ(r.MockupPicture.Height(), 24);
    EXPECT_EQ(r.CellSize, 6);   // given back after the rendering
    EXPECT_EQ(r.PenWidth, 4);

    // With back stitches the pen ends as one thread's width: 0.875 x 96/56 = 1.5, so 2.
    r.BackStitches.push_back({0, 0, 1, 1, 0, Red, 1, 0});
    r.RenderMockup();
    EXPECT_EQ(r.PenWidth, 2);

    // Any style but the stitch has shades of 6/10.
    r.DisplayStyle = 3;
    r.RenderMockup();
    EXPECT_EQ(r.ShadeFactor, 6);
}

TEST(MockupRender, CellsOfOneAndTwoPixelsWhateverTheStyle)
{
    for (int style = 0; style < 5; ++style) {
        SCOPED_TRACE(style);
        MockupRender one = Renderer(Chart({{Red, White}}), 96, style);
        one.RenderMockup();
        EXPECT_EQ(one.MockupPicture.Width(), 2);
        EXPECT_EQ(one.MockupPicture.Pixel(0, 0), Red);
        EXPECT_EQ(one.MockupPicture.Pixel(1, 0), White);   // bare fabric

        MockupRender two = Renderer(Chart({{Red}}), 48, style);
        two.RenderMockup();
        const int32_t shade = Times(Red, style == 2 ? 7 : 6, 10);
        EXPECT_EQ(two.MockupPicture.Pixel(0, 0), Red);
        EXPECT_EQ(two.MockupPicture.Pixel(1, 0), Red);
        EXPECT_EQ(two.MockupPicture.Pixel(0, 1), Red);
        EXPECT_EQ(two.MockupPicture.Pixel(1, 1), shade);

        // Skipping a hole makes a cell of one pixel a block of two.
        one.HolesSkipped = 1;
        one.RenderMockup();
        EXPECT_EQ(one.MockupPicture.Width(), 4);
        EXPECT_EQ(one.MockupPicture.Pixel(1, 1), Times(Red, style == 2 ? 7 : 6, 10));
    }
}

TEST(MockupRender, EveryStyleEqualsDrawingEachStitchInTurn)
{
    const platform::Bitmap chart = Chart({{Red, Green, White, Blue}, {White, Blue, Red, Red}, {Green, Green, White, Red}});
    struct Case {
        int Style, StitchType, Count, Holes, Fabric;
        bool Background;
    } cases[] = {
        {0, 0, 14, 0, 1, false}, {1, 0, 14, 0, 2, false}, {2, 0, 14, 0, 1, false}, {2, 1, 14, 0, 3, false},
        {3, 0, 14, 0, 0, false}, {4, 0, 14, 0, 1, false}, {2, 0, 8, 1, 1, false},  {3, 0, 11, 0, 2, true},
        {4, 0, 6, 1, 0, false},  {1, 0, 32, 0, 1, false}, {2, 0, 32, 0, 0, true},  {2, 0, 6, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.Style << " type " << c.StitchType << " count " << c.Count
                                        << " holes " << c.Holes);
        MockupRender r = Renderer(chart, c.Count, c.Style);
        r.StitchType = c.StitchType;
        r.HolesSkipped = c.Holes;
        r.FabricType = c.Fabric;
        r.StitchBackground = c.Background;
        r.Strands = 3;
        r.RenderMockup();
        EXPECT_TRUE(r.MockupPicture == DrawnOneByOne(r));
    }
}

TEST(MockupRender, StyleShapesAtTwelvePixelCells)
{
    // 96 / 8 = 12 pixels per stitch.
    auto render = [](int style, int stitchType, int32_t colour) {
        MockupRender r = Renderer(Chart({{colour, White}}), 8, style);
        r.StitchType = stitchType;
        r.RenderMockup();
        return r;
    };
    const int32_t shade6 = Times(Red, 6, 10);

    MockupRender square = render(0, 0, Red);
    EXPECT_EQ(square.MockupPicture.Pixel(0, 0), Red);
    EXPECT_EQ(square.MockupPicture.Pixel(11, 11), Red);
    EXPECT_EQ(square.MockupPicture.Pixel(12, 0), White);

    // Small square: d = 10; the shadow runs along row 10 and column 10.
    MockupRender small = render(1, 0, Red);
    EXPECT_EQ(small.MockupPicture.Pixel(9, 9), Red);
    EXPECT_EQ(small.MockupPicture.Pixel(0, 10), shade6);
    EXPECT_EQ(small.MockupPicture.Pixel(9, 10), shade6);
    EXPECT_EQ(small.MockupPicture.Pixel(10, 10), shade6);
    EXPECT_EQ(small.MockupPicture.Pixel(10, 1), shade6);
    EXPECT_EQ(small.MockupPicture.Pixel(10, 0), White);   // the line leaves out its last point
    EXPECT_EQ(small.MockupPicture.Pixel(11, 11), White);

    // Brick: body to 10, shadow on row and column 11, a stud of the colour over a shaded one.
    MockupRender brick = render(4, 0, Red);
    EXPECT_EQ(brick.MockupPicture.Pixel(1, 1), Red);
    EXPECT_EQ(brick.MockupPicture.Pixel(5, 11), shade6);
    EXPECT_EQ(brick.MockupPicture.Pixel(11, 5), shade6);
    EXPECT_EQ(brick.MockupPicture.Pixel(5, 5), Red);      // the stud's top, inside (2..8)
    EXPECT_EQ(brick.MockupPicture.Pixel(8, 8), shade6);   // its shadow, inside (3..9) below the top

    // Diamond: the bottom facet shaded, the right mid, the left the colour,
    // the top the highlight, capped at 255 for bright channels.
    const int32_t bright = MakeColour(240, 100, 20);
    MockupRender diamond = render(3, 0, bright);
    const int32_t s = Times(bright, 6, 10);
    const int32_t mid = MakeColour((240 + 144) / 2, (100 + 60) / 2, (20 + 12) / 2);
    EXPECT_EQ(diamond.MockupPicture.Pixel(6, 10), s);
    EXPECT_EQ(diamond.MockupPicture.Pixel(10, 6), mid);
    EXPECT_EQ(diamond.MockupPicture.Pixel(1, 6), bright);
    EXPECT_EQ(diamond.MockupPicture.Pixel(6, 1), MakeColour(255, 140, 28));

    // Stitch: a cross reaches the top-left corner, a tent stitch only the
    // leg from bottom left to top right.
    MockupRender cross = render(2, 0, Red);
    MockupRender tent = render(2, 1, Red);
    EXPECT_NE(cross.MockupPicture.Pixel(2, 2), White);
    EXPECT_EQ(tent.MockupPicture.Pixel(2, 2), White);
    EXPECT_EQ(tent.MockupPicture.Pixel(6, 6), cross.MockupPicture.Pixel(6, 6));
    EXPECT_NE(tent.MockupPicture.Pixel(2, 9), White);
    EXPECT_NE(tent.MockupPicture.Pixel(9, 2), White);
}

TEST(MockupRender, BareFabricAndStitchedBackground)
{
    MockupRender r = Renderer(Chart({{White, Red}}), 8, 0);
    r.FabricType = 2;
    r.RenderMockup();
    // The white stitch stays evenweave fabric: its ground is 32/40 of white.
    EXPECT_EQ(r.MockupPicture.Pixel(0, 0), Times(White, 32, 40));
    r.StitchBackground = true;
    r.RenderMockup();
    // Every pixel stitched, on plain fabric.
    EXPECT_EQ(r.MockupPicture.Pixel(0, 0), White);
    EXPECT_EQ(r.MockupPicture.Pixel(12, 0), Red);
}

TEST(MockupRender, EvenweaveAndLinenFollowTheMapsAtSixteenPixels)
{
    // 96 / 6 = 16: one map pixel per picture pixel. Cell (0, 0) is even, (1, 0) odd.
    const int32_t k = MakeColour(200, 160, 120);
    MockupRender r = Renderer(Chart({{k, k}}), 6, 0);
    r.FabricColour = k;   // bare fabric throughout
    r.FabricType = 2;
    r.RenderMockup();
    const platform::Bitmap evenweave = r.MockupPicture;
    r.FabricType = 3;
    r.RenderMockup();
    EXPECT_TRUE(evenweave == r.MockupPicture);

    const char* even[16] = {"....FFFFFFF87...", "....FFFFFFF87...", "....888888876...", "....777777765...",
                            "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF",
                            "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "8888888888888888",
                            "7777777777777777", "....666666654...", "....777777765...", "....888888876..."};
    const char* odd[16] = {"....FFFFFFF87...", "....FFFFFFF87...", "....FFFFFFF87...", "....FFFFFFF87...",
                           "FF87FFFFFFF87678", "FF87FFFFFFF87678", "FF87FFFFFFF87678", "FF87FFFFFFF87678",
                           "FF87FFFFFFF87678", "FF87FFFFFFF87678", "FF87FFFFFFF87678", "8876FFFFFFF87567",
                           "7765FFFFFFF87456", "....FFFFFFF87...", "....FFFFFFF87...", "....FFFFFFF87..."};
    auto expected = [k](char key) { return key == 'F' ? k : key == '.' ? Times(k, 32, 40) : Times(k, 30 + key - '0', 40); };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(evenweave.Pixel(x, y), expected(even[y][x])) << x << "," << y;
            ASSERT_EQ(evenweave.Pixel(16 + x, y), expected(odd[y][x])) << x << "," << y;
        }

    // At 8 pixels every second map column and row remains: pixel p shows map column 2p + 1.
    MockupRender half = Renderer(Chart({{k}}), 12, 0);
    half.FabricColour = k;
    half.FabricType = 2;
    half.RenderMockup();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(half.MockupPicture.Pixel(x, y), expected(even[2 * y + 1][2 * x + 1])) << x << "," << y;
}

TEST(MockupRender, AidaHolesOnTheCornersAndEdgeLinesInAChequer)
{
    // 96 / 12 = 8: hole 2, offset 1, thread block 6.
    const int32_t k = MakeColour(200, 100, 40);
    MockupRender r = Renderer(Chart({{k, k, k}, {k, k, k}, {k, k, k}}), 12, 0);
    r.FabricColour = k;
    r.FabricType = 1;
    r.RenderMockup();
    const platform::Bitmap& m = r.MockupPicture;
    const int32_t light = MakeColour(190, 95, 38), dark = MakeColour(180, 90, 36), half = MakeColour(100, 50, 20);
    // Holes: cell (i, j) at (8i - 1, 8j - 1), two pixels square.
    EXPECT_EQ(m.Pixel(0, 0), half);
    EXPECT_EQ(m.Pixel(7, 7), half);
    EXPECT_EQ(m.Pixel(8, 8), half);
    EXPECT_EQ(m.Pixel(9, 9), k);
    // Cell (1, 1) is even: vertical lines, light in column 0 and dark in column 7, rows 1 to 6.
    for (int y = 1; y <= 6; ++y) {
        EXPECT_EQ(m.Pixel(0, y), light) << y;
        EXPECT_EQ(m.Pixel(7, y), dark) << y;
    }
    // Cell (2, 1) is odd: horizontal lines, light in row 0 and dark in row 7, columns 9 to 14.
    for (int x = 9; x <= 14; ++x) {
        EXPECT_EQ(m.Pixel(x, 0), light) << x;
        EXPECT_EQ(m.Pixel(x, 7), dark) << x;
    }
    EXPECT_EQ(m.Pixel(3, 3), k);
}

TEST(MockupRender, FabricPictureCroppedToTheMockupOrShownUnscaled)
{
    platform::Bitmap fabric(5, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            fabric.SetPixel(x, y, MakeColour(40 * x, 40 * y, 7));
    MockupRender r = Renderer(Chart({{White, White}, {White, White}}), 16, 0);   // 12 x 12 pixels
    r.FabricPicture = fabric;
    r.FabricType = 4;
    r.RenderMockup();
    // The top-left 4 x 4 (the last row and column lost) stretched three times.
    EXPECT_EQ(r.MockupPicture.Pixel(0, 0), fabric.Pixel(0, 0));
    EXPECT_EQ(r.MockupPicture.Pixel(11, 11), fabric.Pixel(3, 3));
    EXPECT_EQ(r.MockupPicture.Pixel(4, 7), fabric.Pixel(1, 2));

    // Larger both ways: not scaled at all.
    platform::Bitmap large(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            large.SetPixel(x, y, MakeColour(10 * x, 10 * y, 3));
    r.FabricPicture = large;
    r.RenderMockup();
    EXPECT_EQ(r.MockupPicture.Pixel(11, 5), large.Pixel(11, 5));

    // A fabric picture that is gone, or a single pixel, gives plain fabric.
    r.ChartPicture = Chart({{Green, Green}, {Green, Green}});
    r.FabricColour = Green;
    for (const platform::Bitmap& p : {platform::Bitmap(), platform::Bitmap(1, 1)}) {
        r.FabricPicture = p;
        r.RenderMockup();
        EXPECT_EQ(r.MockupPicture.Pixel(6, 6), Green);
    }
}

TEST(MockupRender, BackStitchesAreThreadsWithAShadow)
{
    // 300 / 14 = 21 pixels per stitch; one thread is trunc(0.98 x 300 / 56) + 1 = 6 pixels.
    MockupRender r = Renderer(Chart({{White, White, White, White}}), 14, 2);
    r.PixelsPerInch = 300;
    r.SetFabricCount(14);
    r.BackStitches.push_back({0.5f, 0.5f, 3.5f, 0.5f, 0, Blue, 1, 0});
    r.RenderMockup();
    EXPECT_EQ(r.PenWidth, 6);
    const platform::Bitmap& m = r.MockupPicture;
    EXPECT_EQ(m.Pixel(40, 10), Blue);   // the thread along row trunc(0.5 x 21) = 10
    // The shadow lies one pixel (6 / 4) lower and right: the first row below the thread is its shade.
    int y = 10;
    while (m.Pixel(40, y) == Blue)
        ++y;
    EXPECT_EQ(m.Pixel(40, y), Times(Blue, 7, 10));
    // A back stitch of two threads is twice as wide.
    r.BackStitches[0].NumberOfThreads = 2;
    r.RenderMockup();
    int y2 = 10;
    while (r.MockupPicture.Pixel(40, y2) == Blue)
        ++y2;
    EXPECT_GT(y2 - 10, y - 10);
}

TEST(MockupRender, PreparingTakesTheRecordAndTheFabricPicture)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("linen.png");
    platform::Bitmap(8, 6).Image().save(picture);
    const QString damaged = dir.filePath("damaged.png");
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }

    MockupRender r;
    r.PixelsPerInch = 96;
    r.Stitching.FabricColour = Green;
    r.Stitching.FabricType = 2;
    r.Stitching.DisplayStyle = 4;
    r.Stitching.FabricCount = 14;
    r.Stitching.Strands = 3;
    r.Stitching.HolesSkipped = 1;
    r.Stitching.StitchBackground = true;
    r.Stitching.StitchType = 1;
    EXPECT_EQ(r.PrepareSettings(), MockupRender::FabricPictureResult::None);
    EXPECT_EQ(r.FabricColour, Green);
    EXPECT_EQ(r.FabricType, 2);
    EXPECT_EQ(r.DisplayStyle, 4);
    EXPECT_EQ(r.Strands, 3);
    EXPECT_EQ(r.HolesSkipped, 1);
    EXPECT_TRUE(r.StitchBackground);
    EXPECT_EQ(r.StitchType, 1);
    EXPECT_EQ(r.CellSize, 6);

    // The user's fabric choice overrides the record's colour.
    r.UserSelectsFabricColour = true;
    r.SelectedFabric.Colour = Blue;
    r.PrepareSettings();
    EXPECT_EQ(r.FabricColour, Blue);

    // The record's picture file starts the mock-up on it; a damaged one is not loaded.
    r.Stitching.FabricPictureFile = picture.toStdString();
    EXPECT_EQ(r.PrepareSettings(), MockupRender::FabricPictureResult::Loaded);
    EXPECT_EQ(r.FabricType, 4);
    EXPECT_EQ(r.FabricPicture.Width(), 8);
    EXPECT_EQ(r.PrepareSettings(), MockupRender::FabricPictureResult::Given);
    r.FabricPicture = platform::Bitmap();
    r.Stitching.FabricPictureFile = damaged.toStdString();
    EXPECT_EQ(r.PrepareSettings(), MockupRender::FabricPictureResult::Failed);
    EXPECT_EQ(r.FabricType, 2);
    EXPECT_TRUE(r.FabricPicture.Empty());

    // A count of 0 leaves the cell; a count finer than the screen keeps a pixel per cell.
    r.Stitching.FabricCount = 0;
    r.PrepareSettings();
    EXPECT_EQ(r.CellSize, 6);
    r.Stitching.FabricCount = 200;
    r.PrepareSettings();
    EXPECT_EQ(r.CellSize, 1);
}

TEST(MockupRender, LoadsOnlyPictureFilesThatDecode)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("aida.bmp");
    platform::Bitmap(3, 2).SaveToFile(good);
    const QString text = dir.filePath("aida.txt");
    QFile::copy(good, text);
    const QString metafile = dir.filePath("aida.wmf");
    QFile::copy(good, metafile);

    MockupRender r;
    r.FabricPicture = platform::Bitmap(1, 1);
    EXPECT_FALSE(r.LoadFabricPicture(dir.filePath("missing.bmp")));
    EXPECT_FALSE(r.LoadFabricPicture(text));
    EXPECT_FALSE(r.LoadFabricPicture(metafile));   // a bitmap inside, not a metafile
    EXPECT_EQ(r.FabricPicture.Width(), 1);
    EXPECT_TRUE(r.LoadFabricPicture(good));
    EXPECT_EQ(r.FabricPicture.Width(), 3);
    EXPECT_EQ(r.FabricPicture.Height(), 2);
    EXPECT_TRUE(r.LoadFabricPicture(WriteTestMetafile(dir.filePath("linen.wmf"))));
    EXPECT_EQ(r.FabricPicture.Width(), 200);
    EXPECT_EQ(r.FabricPicture.Pixel(30, 30), TestMetafileRed);
}

TEST(MockupRender, ATooLargeMockupIsRefused)
{
    MockupRender r = Renderer(platform::Bitmap(2000, 2000), 6, 2);   // 16 pixels, 32 with holes skipped
    r.HolesSkipped = 1;
    EXPECT_THROW(r.RenderMockup(), platform::PictureError);
    EXPECT_EQ(r.CellSize, 16);
}

TEST(MockupRender, DocumentPicture)
{
    stitchingdata s;
    s.FabricColour = White;
    s.FabricCount = 14;
    s.FabricType = 1;
    const platform::Bitmap m = RenderMockupPicture(Chart({{Red, White}}), {}, s, platform::Bitmap(), 96);
    EXPECT_EQ(m.Width(), 12);
    EXPECT_EQ(m.Height(), 6);
}

namespace {

// A back stitch on the mock-up page of a paper of `mm` at `dpi` with margins
// of 10 mm, its picture rendered for a screen of 96 pixels an inch.
struct PagedStitch {
    QSizeF mm;
    int dpi = 96;
    int width = 1, height = 1, count = 14, holes = 0;
    BackStitchData stitch;
};

// Empty when the thread lies between its holes on the page: every pixel of
// its colour within half its width (and a pixel of the picture and one of
// the page) of the line, also where the line runs along the fabric's edge,
// and reaching both holes.
std::string ThreadOutOfPlace(const PagedStitch& c)
{
    constexpr int32_t Fabric = 0xC8C8C8;
    platform::Bitmap chart(c.width, c.height);
    chart.Fill(Fabric);
    stitchingdata s;
    s.FabricColour = Fabric;
    s.FabricType = 0;
    s.FabricCount = c.count;
    s.HolesSkipped = c.holes;
    s.StitchBackground = false;
    const int pw = int(c.mm.width() * c.dpi / 25.4), ph = int(c.mm.height() * c.dpi / 25.4);
    platform::Bitmap page(pw, ph);
    const int dotsPerMetre = int(std::lround(c.dpi / 0.0254));
    page.Image().setDotsPerMeterX(dotsPerMetre);
    page.Image().setDotsPerMeterY(dotsPerMetre);
    printout margins;
    margins.LeftMargin = margins.RightMargin = margins.TopMargin = margins.BottomMargin = 10;
    platform::Bitmap m;
    {
        // As the document draws its mock-up page: the picture rendered for the size the page shows it at.
        platform::Canvas canvas(page);
        const QSizeF size = QSizeF(MockupScreenSize(c.width, c.height, s, 96)) * (25.4 / 96);
        m = RenderMockupPicture(chart, {c.stitch}, s, platform::Bitmap(), 96,
                                MockupPictureOnPage(canvas, pw, ph, margins, size).expandedTo(QSize(1, 1)));
        DrawMockupPage(canvas, pw, ph, margins, m, 96, size);
    }
    // The picture is the fabric and what lies on it; the thread is its own colour.
    QRect picture, ink;
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            const int32_t p = page.Pixel(x, y);
            if (p == c.stitch.Colour)
                ink |= QRect(x, y, 1, 1);
            if (p != White && p != 0)
                picture |= QRect(x, y, 1, 1);
        }
    if (ink.isEmpty())
        return "no thread on the page";
    const double across = double(picture.width()) / c.width, down = double(picture.height()) / c.height;
    const double pixel = double(picture.width()) / m.Width();   // one of the picture's pixels on the page
    // The pen: one thread is 1/56 inch at the picture's cell, at least a pixel.
    const int cell = m.Width() / c.width / (c.holes ? 2 : 1);
    const double half = std::max(1, c.stitch.NumberOfThreads * (cell * c.count / 56 + 1)) * pixel / 2;
    const double slack = pixel + 1;
    const auto side = [&](double lo, double hi, int inkLo, int inkHi) -> std::string {
        // Centred on its line: along an edge, the half beyond it is cut off, not moved inward.
        if (inkLo < lo - half - slack || inkHi > hi + half + slack)
            return "beyond the line";
        if (inkLo > lo + slack || inkHi < hi - slack)
            return "short of a hole";
        return {};
    };
    const BackStitchData& b = c.stitch;
    const std::string h = side(picture.left() + std::min(b.StartX, b.EndX) * across,
                               picture.left() + std::max(b.StartX, b.EndX) * across, ink.left(), ink.right() + 1);
    const std::string v = side(picture.top() + std::min(b.StartY, b.EndY) * down,
                               picture.top() + std::max(b.StartY, b.EndY) * down, ink.top(), ink.bottom() + 1);
    if (h.empty() && v.empty())
        return {};
    return "across: " + (h.empty() ? std::string("right") : h) + ", down: " + (v.empty() ? std::string("right") : v);
}

const QSizeF kPapers[] = {{279.4, 431.8}, {431.8, 279.4}, {127, 203.2}, {215.9, 279.4}, {210, 297}};

} // namespace

TEST(MockupBackStitches, ThreadsFoundOutOfPlaceStayFixed)
{
    struct Row {
        const char* what;
        PagedStitch c;
    };
    const Row rows[] = {
        {"one thread along the bottom edge", {kPapers[3], 96, 40, 30, 14, 0, {0, 30, 2, 30, 0, Blue, 1, 0}}},
        {"one thread along the right edge", {kPapers[0], 72, 60, 50, 18, 0, {60, 0, 60, 3, 0, Blue, 1, 0}}},
        {"a stitch shorter than a pixel", {kPapers[2], 72, 400, 30, 14, 0, {0, 10, 1, 10, 0, Blue, 1, 0}}},
        // One thread a pixel wide in a picture the page would show smaller than it was rendered.
        {"one thread rising to the top edge", {kPapers[2], 72, 109, 2, 8, 0, {33, 2, 32, 0, 0, Blue, 1, 0}}},
        {"one thread near the left edge", {kPapers[0], 50, 135, 8, 8, 0, {1, 1, 0, 1, 0, Blue, 1, 0}}},
        {"one thread from the right edge", {kPapers[2], 72, 301, 2, 28, 0, {301, 1, 298, 1, 0, Blue, 1, 0}}},
        {"a thread as wide as the picture", {kPapers[0], 50, 2, 2, 28, 0, {2, 0, 0, 0, 0, Blue, 3, 0}}},
        {"six threads from the corner", {kPapers[1], 96, 120, 80, 14, 1, {0, 0, 2, 2, 0, Blue, 6, 0}}},
        {"two threads along the top edge", {kPapers[0], 96, 2, 2, 18, 0, {2, 0, 0, 0, 0, Blue, 2, 0}}},
        {"six threads along the left edge", {kPapers[4], 96, 40, 30, 14, 0, {0, 5, 0, 10, 0, Blue, 6, 0}}},
        {"one thread along the bottom edge of a narrow picture", {kPapers[0], 50, 69, 2, 8, 0, {1, 2, 0, 2, 0, Blue, 1, 0}}},
        {"four threads along the bottom edge", {kPapers[3], 72, 60, 40, 18, 1, {3, 40, 9, 40, 0, Blue, 4, 0}}},
        // A picture less than a pixel high on the page.
        {"one thread down the left edge of a picture two stitches high",
         {kPapers[2], 50, 304, 2, 28, 0, {0, 0, 0, 1, 0, Blue, 1, 0}}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ThreadOutOfPlace(r.c), "") << r.what;
}

RC_GTEST_PROP(MockupBackStitches, EveryThreadCountLiesBetweenItsHolesOnEveryPaper, ())
{
    PagedStitch c;
    c.mm = kPapers[*rc::gen::inRange<size_t>(0, std::size(kPapers))];
    c.dpi = *rc::gen::element(50, 72, 96);
    c.width = *rc::gen::inRange(2, 401);
    c.height = *rc::gen::inRange(2, 301);
    c.count = *rc::gen::element(8, 14, 18, 28);
    c.holes = *rc::gen::inRange(0, 2);
    // Holes on the edges and corners as often as anywhere else.
    const auto hole = [](int most) {
        return rc::gen::oneOf(rc::gen::just(0), rc::gen::just(most), rc::gen::inRange(0, most + 1));
    };
    const int x1 = *hole(c.width), y1 = *hole(c.height);
    const int x2 = std::clamp(x1 + *rc::gen::inRange(-3, 4), 0, c.width);
    const int y2 = std::clamp(y1 + *rc::gen::inRange(-3, 4), 0, c.height);
    RC_PRE(x1 != x2 || y1 != y2);
    c.stitch = {float(x1), float(y1), float(x2), float(y2), 0, Blue, *rc::gen::inRange(1, 7), 0};
    RC_ASSERT(ThreadOutOfPlace(c) == "");
}

}   // namespace test_MockupRender
