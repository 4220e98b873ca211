// The headless parts of the back-stitch windows: snapping and cutting lines
// into stitches, the delete hit test, the rendered view and its rulers, the
// chart layer over the high-resolution picture and the palette hand-back.
#include "tests/backstitch/BackStitchTestSupport.h"
#include "backstitch/BackStitchGeometry.h"
#include "backstitch/ChartViewRender.h"
#include "backstitch/PaletteTransfer.h"
#include "backstitch/TransparencyComposer.h"
#include "threads/ColourMaths.h"
#include "platform/Canvas.h"
#include <gtest/gtest.h>
#include <cmath>

namespace test_BackStitchGeometry {

namespace {

constexpr int32_t White = 0xFFFFFF, Red = 0x0000FF, Blue = 0xFF0000;

std::vector<StitchSegment> Whole(double x1, double y1, double x2, double y2)
{
    return SplitStitchLine(x1, y1, x2, y2, [](double v) { return double(RoundToMultiple(1.0f, float(v))); });
}

std::vector<StitchSegment> Quarter(double x1, double y1, double x2, double y2)
{
    return SplitStitchLine(x1, y1, x2, y2, SnapToQuarter);
}

} // namespace

TEST(BackStitchGeometry, SnapStepsAndQuarters)
{
    EXPECT_FLOAT_EQ(SnapStep(0), 0.25f);
    EXPECT_FLOAT_EQ(SnapStep(1), 0.5f);
    EXPECT_FLOAT_EQ(SnapStep(2), 1.0f);
    EXPECT_FLOAT_EQ(SnapStep(7), 0.25f);   // any other stored value snaps to quarters
    EXPECT_DOUBLE_EQ(SnapToQuarter(1.125), 1.25);
    EXPECT_DOUBLE_EQ(SnapToQuarter(1.12), 1.0);
    EXPECT_DOUBLE_EQ(SnapToQuarter(-0.2), -0.25);
}

TEST(BackStitchGeometry, LongLinesAreCutIntoPiecesOfAboutTwoStitches)
{
    // Whole-stitch snapping, the worked example: (5, 3) is 5.83 long, n = 3.
    const auto a = Whole(0, 0, 5, 3);
    ASSERT_EQ(a.size(), 3u);
    const double expected[3][4] = {{0, 0, 2, 1}, {2, 1, 3, 2}, {3, 2, 5, 3}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a[i].X1, expected[i][0]);
        EXPECT_EQ(a[i].Y1, expected[i][1]);
        EXPECT_EQ(a[i].X2, expected[i][2]);
        EXPECT_EQ(a[i].Y2, expected[i][3]);
    }
    EXPECT_EQ(Whole(0, 0, 3, 0).size(), 1u);   // shorter than 3.5: one stitch
    const auto four = Whole(0, 0, 4, 0);
    ASSERT_EQ(four.size(), 2u);
    EXPECT_EQ(four[0].X2, 2);

    // Quarter snapping, the window over the high-resolution picture.
    const auto five = Quarter(0, 0, 5, 0);
    ASSERT_EQ(five.size(), 2u);
    EXPECT_EQ(five[0].X2, 2.5);
    EXPECT_EQ(Quarter(0, 0, 3.25, 0).size(), 1u);
    const auto threeHalf = Quarter(0, 0, 3.5, 0);
    ASSERT_EQ(threeHalf.size(), 2u);
    EXPECT_EQ(threeHalf[0].X2, 1.75);
    EXPECT_EQ(threeHalf[1].X2, 3.5);

    // Ends that snap onto the previous one are skipped, so fewer than n stitches may result.
    const auto coarse = SplitStitchLine(0, 0, 6, 0, [](double v) { return 5 * std::floor(v / 5 + 0.5); });
    ASSERT_EQ(coarse.size(), 1u);
    EXPECT_EQ(coarse[0].X2, 5);
}

TEST(BackStitchGeometry, DeleteTestFindsTheNearestStitchWithinHalfAStitch)
{
    const std::vector<BackStitchData> stitches = {Stitch(0, 0, 4, 0), Stitch(0, 0.5f, 4, 0.5f), Stitch(2, 2, 2, 2)};
    EXPECT_EQ(NearestStitch(stitches, 2, 0.25f), 0);    // equal distance: the earlier one
    EXPECT_EQ(NearestStitch(stitches, 2, 0.3f), 1);
    EXPECT_EQ(NearestStitch(stitches, 2, -0.5f), -1);   // half a stitch away is too far
    EXPECT_EQ(NearestStitch(stitches, 2, -0.49f), 0);
    EXPECT_EQ(NearestStitch(stitches, 4.9f, 0), 0);     // beyond the end by less than a quarter of its length
    EXPECT_EQ(NearestStitch(stitches, 5.1f, 0), -1);
    EXPECT_EQ(NearestStitch(stitches, 2, 2), -1);       // a stitch of no length is never hit
}

TEST(ChartViewRender, BackgroundsAndTransparentFabric)
{
    platform::Bitmap chart(2, 1);
    chart.SetPixel(0, 0, White);   // fabric
    chart.SetPixel(1, 0, Red);
    ChartViewSettings s;
    s.Zoom = 4;
    s.ShowGrid = false;

    const platform::Bitmap opaque = RenderChartView(chart, {}, s);
    ASSERT_EQ(opaque.Width(), 8);
    ASSERT_EQ(opaque.Height(), 4);
    EXPECT_EQ(opaque.Pixel(1, 1), White);
    EXPECT_EQ(opaque.Pixel(5, 3), Red);

    // Neither fabric nor its picture: a checkerboard cell per stitch.
    s.ShowFabric = false;
    const platform::Bitmap checker = RenderChartView(chart, {}, s);
    EXPECT_EQ(checker.Pixel(0, 0), ButtonFaceColour);
    EXPECT_EQ(checker.Pixel(3, 3), ButtonFaceColour);
    EXPECT_EQ(checker.Pixel(3, 0), White);
    EXPECT_EQ(checker.Pixel(0, 3), White);
    EXPECT_EQ(checker.Pixel(5, 1), Red);

    // The fabric picture asked for but missing: the window colour shows.
    s.ShowFabricImage = true;
    EXPECT_EQ(RenderChartView(chart, {}, s).Pixel(1, 1), ButtonFaceColour);
    platform::Bitmap fabric(1, 1);
    fabric.Fill(Blue);
    EXPECT_EQ(RenderChartView(chart, fabric, s).Pixel(1, 1), Blue);
}

TEST(ChartViewRender, GridAndRulerRules)
{
    platform::Bitmap chart(30, 30);
    ChartViewSettings s;
    s.Zoom = 7;
    s.GridEvery1 = true;
    const platform::Bitmap view = RenderChartView(chart, {}, s);
    const int32_t grey = 160 + 160 * 256 + 160 * 65536;
    EXPECT_EQ(view.Pixel(0, 3), grey);        // every 10th unit
    EXPECT_EQ(view.Pixel(35, 3), grey);       // every 5th (r = 7 > 2)
    EXPECT_EQ(view.Pixel(7, 3), White);       // no unit lines: r = 7 is not above 10
    s.Zoom = 11;
    EXPECT_EQ(RenderChartView(chart, {}, s).Pixel(11, 3), 192 + 192 * 256 + 192 * 65536);

    // Centimetres at zoom 7 and count 14: r = 3.86, 10-unit labels without "cm".
    s.Zoom = 7;
    s.RulerUnits = 1;
    EXPECT_NEAR(GridUnit(s), 3.858, 0.001);
    EXPECT_EQ(RulerLabel(10, s, false), "1");
    EXPECT_EQ(RulerLabel(5, s, true), "0.5cm");
    s.RulerUnits = 2;
    EXPECT_EQ(RulerLabel(10, s, false), "1\"");
    s.RulerUnits = 0;
    EXPECT_EQ(RulerLabel(20, s, false), "20");
    // A unit below one pixel still gives a finite count.
    EXPECT_EQ(GridLineCount(100, 0.5), 102);
    platform::Bitmap ruler(210, 30);
    {
        platform::Canvas canvas(ruler);
        PaintTopRuler(canvas, 30, 30, s);
    }
    EXPECT_EQ(ruler.Pixel(0, 25), 0);         // the ten-unit tick at 0
    EXPECT_EQ(ruler.Pixel(7, 27), 0);         // a unit tick (r > 3)
    EXPECT_EQ(ruler.Pixel(7, 22), White);

    // The label at the chart's far end shows whole, moved inside the ruler:
    // as much ink as the same label where the chart goes on.
    auto labelInk = [&](int chartWidth, int left, int right) {
        platform::Bitmap top(1100, 30);
        {
            platform::Canvas canvas(top);
            PaintTopRuler(canvas, chartWidth, 30, s);
        }
        int ink = 0;
        for (int y = 0; y < 30 - 11; ++y)
            for (int x = left; x < right; ++x)
                ink += top.Pixel(x, y) != White;
        return ink;
    };
    const int inkWhereTheChartGoesOn = labelInk(150, 980, 1020);
    ASSERT_GT(inkWhereTheChartGoesOn, 0);
    EXPECT_EQ(labelInk(140, 940, 980), inkWhereTheChartGoesOn);
}

TEST(TransparencyComposer, LayerBlendsScalesAndLeavesFabricOut)
{
    platform::Bitmap high(6, 4);
    high.Fill(Blue);
    platform::Bitmap chart(2, 1);
    chart.SetPixel(0, 0, White);
    chart.SetPixel(1, 0, Red);
    ChartLayer layer;
    layer.NudgeX = 1;
    layer.NudgeY = 1;
    layer.ChartScale = 2;   // each stitch 2 x 2 pixels
    layer.Opacity = 0;
    auto compose = [&] {
        platform::Bitmap composite;
        ComposeTransparency(high, chart, layer, composite);
        return composite;
    };
    EXPECT_EQ(compose(), high);

    layer.Opacity = 250;    // track bar at 10: the picture still shows faintly
    const platform::Bitmap blended = compose();
    EXPECT_EQ(blended.Pixel(0, 0), Blue);
    EXPECT_EQ(blended.Pixel(3, 2), 250 + 0 * 256 + ((255 * 5 + 127) / 255) * 65536);
    EXPECT_EQ(blended.Pixel(1, 1), 250 + 250 * 256 + 255 * 65536);

    layer.ShowFabric = false;
    const platform::Bitmap keyed = compose();
    EXPECT_EQ(keyed.Pixel(1, 1), Blue);   // fabric stitches let the picture through
    EXPECT_EQ(keyed.Pixel(4, 2), Red);    // the rest is opaque whatever the opacity
    EXPECT_EQ(keyed.Pixel(5, 2), Blue);   // beyond the layer
}

TEST(PaletteTransfer, KeyTakesTheExtendedPaletteAndRangeNumbers)
{
    DMCColourData t1{"310", "Black", "403", 0, true};
    DMCColourData t2{"321", "Red", "9046", Red, false};
    const std::vector<DMCColourData> range = {t1, t2};
    std::vector<DMCColourData> key = {t1};
    key[0].Count = 5;
    std::vector<ColourData> palette = MakePalette(key);
    palette.push_back({"Red", Red, false, 0});
    palette.push_back({"Blend of two", Blue, false, 0});
    const std::vector<size_t> unknown = RebuildKeyFromPalette(key, palette, range);
    ASSERT_EQ(key.size(), 3u);
    EXPECT_EQ(key[0].Count, 5);
    EXPECT_EQ(key[1].Number, "321");
    EXPECT_EQ(key[1].AnchorNumber, "9046");
    EXPECT_EQ(key[1].Colour, Red);
    EXPECT_EQ(unknown, std::vector<size_t>{2});
    EXPECT_EQ(key[2].Number, "");
}

}   // namespace test_BackStitchGeometry
