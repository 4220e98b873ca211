// Distinct colours per 10 x 10 square, the complexity class, and the graph drawer.
#include "app/ComplexityAnalysis.h"
#include "document/Graph.h"
#include <gtest/gtest.h>

namespace {

// Every stitch its own colour, from a running number.
platform::Bitmap Speckled(int w, int h)
{
    platform::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, x * 1000 + y);
    return b;
}

} // namespace

TEST(Complexity, SquaresAreCutAtTheEdgesAndScannedColumnByColumn)
{
    // 25 x 12: squares of 10x10, 10x2, 10x10, 10x2, 5x10, 5x2 in that order.
    const SquareScan s = ScanSquares(Speckled(25, 12), false, 0);
    EXPECT_EQ(s.Squares, 6);
    EXPECT_EQ(s.CountedSquares, 6);
    EXPECT_EQ(s.Result.MaxColours, 100);
    EXPECT_EQ(s.Result.MaxX, 0);   // the first of the two full squares
    EXPECT_EQ(s.Result.MaxY, 0);
    EXPECT_EQ(s.Result.MinColours, 10);   // the 5 x 2 corner
    EXPECT_EQ(s.Result.MinX, 20);
    EXPECT_EQ(s.Result.MinY, 10);
    EXPECT_DOUBLE_EQ(s.Result.AverageColours, (100 + 20 + 100 + 20 + 50 + 10) / 6.0);
    EXPECT_EQ(s.Histogram[20], 2);
}

TEST(Complexity, OneColourWithAndWithoutTheFabric)
{
    platform::Bitmap plain(23, 23);
    const SquareScan stitched = ScanSquares(plain, false, 0xFFFFFF);
    EXPECT_EQ(stitched.Result.MaxColours, 1);
    EXPECT_EQ(stitched.Result.MinColours, 1);
    EXPECT_DOUBLE_EQ(stitched.Result.AverageColours, 1.0);
    EXPECT_EQ(ComplexityClass(stitched.Result, false), 0);

    const SquareScan fabric = ScanSquares(plain, true, 0xFFFFFF);
    EXPECT_EQ(fabric.Result.MaxColours, 0);
    EXPECT_EQ(fabric.CountedSquares, 0);
    EXPECT_EQ(fabric.Histogram[0], 9);
    EXPECT_DOUBLE_EQ(fabric.Result.AverageColours, 0.0);

    const SquareScan none = ScanSquares(platform::Bitmap(), false, 0);
    EXPECT_EQ(none.Squares, 0);
}

TEST(Complexity, ClassThresholds)
{
    struct Case {
        int max;
        double average;
        int solid, blend;
    } cases[] = {{15, 7.9, 0, 0},  {16, 0, 1, 1},    {0, 7.95, 1, 0},  {36, 0, 2, 2},
                 {0, 11.95, 2, 1}, {60, 0, 3, 3},    {0, 17.95, 3, 2}, {0, 18, 3, 3}};
    for (const Case& c : cases) {
        complexityresult r;
        r.MaxColours = c.max;
        r.AverageColours = c.average;
        EXPECT_EQ(ComplexityClass(r, false), c.solid) << c.max << " " << c.average;
        EXPECT_EQ(ComplexityClass(r, true), c.blend) << c.max << " " << c.average;
    }
}

TEST(Graph, SettersIgnoreValuesOutsideTheirSets)
{
    TGraphObject g(nullptr);
    g.SetXLabelPosition(1);
    g.SetYLabelPosition(2);
    g.SetMarkerSize(0);
    g.SetLeftMargin(-3);
    EXPECT_EQ(g.XAxisTitlePosition, 4);
    EXPECT_EQ(g.YAxisTitlePosition, 1);
    EXPECT_EQ(g.LineWidth, 3);
    EXPECT_EQ(g.GetLeftMargin(), 2);
    g.SetXLabelPosition(0);
    g.SetGridPenWidth(2);
    EXPECT_EQ(g.XAxisTitlePosition, 0);
    EXPECT_EQ(g.GridWidth, 2);
}

TEST(Graph, DrawsGridLinesAtRoundedStepsAndRefusesDataWithoutAScale)
{
    TGraphObject g(nullptr);
    g.SetSize(240, 200);
    g.Title = "T";
    g.ShowGrid = true;
    g.GridColour = 0x00FF00;
    g.AxisColour = 0x0000FF;
    g.SetLeftMargin(0);
    g.SetTopMargin(0);
    g.SetRightMargin(0);
    g.SetBottomMargin(0);
    g.SetXLabelPosition(0);
    g.SetYLabelPosition(0);
    g.TitlePosition = 0;
    // No points: 0 to 1 both ways, x lines every 0.1 (eleven), axes on the left and bottom edges.
    ASSERT_TRUE(g.Draw());
    int gridColumns = 0;
    for (int x = 0; x < 240; ++x)
        if (g.Bitmap.Pixel(x, 110) == 0x00FF00)
            ++gridColumns;
    EXPECT_EQ(gridColumns, 10);   // the eleventh line lies on the plot's right edge, outside the bitmap
    EXPECT_EQ(g.Bitmap.Pixel(0, 110), 0x0000FF);

    TGraphObject single(nullptr);
    single.SetSize(100, 100);
    single.PlotColour = 0x00FFFF;
    single.AddPoint(1, 1);
    EXPECT_FALSE(single.Draw());
    EXPECT_EQ(single.Bitmap.Pixel(70, 52), 0x00FFFF);   // the plot area is drawn before the scale fails

    TGraphObject flat(nullptr);
    flat.SetSize(100, 100);
    flat.AddPoint(1, 5);
    flat.AddPoint(2, 5);
    EXPECT_FALSE(flat.Draw());
}
