// The chart sheet: its texts placed by the sheet's measures, stitches counted
// per page, the centre lines, colour and monochrome cells, and the printer run.
#include "tests/document/DocumentFixtures.h"
#include "document/ChartSheet.h"
#include <gtest/gtest.h>

namespace {

constexpr int PageW = 794, PageH = 1123, Cell = 12;

struct Sheet {
    explicit Sheet(const ChartFixture& f) : fixture(f)
    {
        fixture.Definition.LeftMargin = fixture.Definition.RightMargin = 5;
        fixture.Definition.TopMargin = fixture.Definition.BottomMargin = 5;
    }
    DocumentSource Source(bool background = false) const
    {
        DocumentSource s = fixture.Source();
        s.Background = background;
        return s;
    }
    SheetLayout Measure(platform::Canvas& canvas, bool simpleKey = true) const
    {
        return MeasureChartSheet(canvas, fixture.Definition, int(fixture.UsedThreads.size()), Cell, simpleKey, PageW);
    }
    ChartFixture fixture;
};

bool At(const RecordingPage& page, const QString& text, int x, int y)
{
    for (const RecordingPage::Text& t : page.Find(text))
        if (t.X == x && t.Y == y)
            return true;
    return false;
}

} // namespace

TEST(ChartSheet, FirstPageTextsAndCount)
{
    Sheet sheet{ChartFixture()};
    RecordingPage page(PageW, PageH);
    platform::Canvas canvas(&page, 96);
    const SheetLayout L = sheet.Measure(canvas);
    ASSERT_GE(L.KeyColumns, 4);
    const int stitches = DrawChartSheet(canvas, PageW, PageH, 0, 0, 30, 20, sheet.Source());
    EXPECT_EQ(stitches, 200);   // the red band and the green block, the fabric left out

    // The simple key starts at entry 1 while the background is not stitched.
    EXPECT_TRUE(At(page, "1", int(L.L + 2 * L.Space + 1.5 * Cell), L.T + L.Space));
    EXPECT_TRUE(At(page, "2", int(L.L + 2 * L.Space + L.KeyColumnWidth + 1.5 * Cell), L.T + L.Space));
    EXPECT_FALSE(At(page, "0", int(L.L + 2 * L.Space + 1.5 * Cell), L.T + L.Space));

    const int band = L.T + L.KeyHeight;
    const int xr = L.X0 + 30 * Cell, yb = L.Y0 + 20 * Cell;
    for (int cx : {0, 10, 20, 30})
        EXPECT_TRUE(At(page, QString::number(cx), L.X0 + cx * Cell, band)) << cx;
    // The first row number stands below the band of column numbers, clear of the last column's.
    const int numberHeight = canvas.TextHeight("123");
    EXPECT_TRUE(At(page, "0", xr + L.Space, std::max(band + L.RowHeight / 2, band + numberHeight)));
    for (int cy : {10, 20})
        EXPECT_TRUE(At(page, QString::number(cy), xr + L.Space, band + L.RowHeight / 2 + cy * Cell)) << cy;
    // The last column and row are tenth lines here: each number written once, beside its line.
    EXPECT_EQ(page.Find("30").size(), 1u);
    EXPECT_FALSE(At(page, "20", xr + L.Space, yb - numberHeight + 3));

    // Both centre lines cross this page: "C" and "L" at each.
    const int xc = L.X0 + 20 * Cell, yc = L.Y0 + 15 * Cell;
    EXPECT_TRUE(At(page, "C", xc - canvas.TextWidth("C") / 3, band));
    EXPECT_TRUE(At(page, "L", xc, band + canvas.TextHeight("C") / 3));
    EXPECT_TRUE(At(page, "C", xr + L.Space - canvas.TextWidth("C") / 3, yc - canvas.TextHeight("C") / 3));
    EXPECT_TRUE(At(page, "L", xr + L.Space, yc));

    const int footer = PageH - L.B - L.RowHeight;
    EXPECT_TRUE(At(page, "This is Page 1 of 4;    Row 1 of 2;    Column 1 of 2", L.L + L.Space, footer));
    const QString right = "200 of 328 Stitches on this Page.";
    EXPECT_TRUE(At(page, right, PageW - L.R - canvas.TextWidth("200 of 328 Stitches on this Page.   "), footer));
}

TEST(ChartSheet, LastPageEndsAtThePicture)
{
    Sheet sheet{ChartFixture()};
    RecordingPage page(PageW, PageH);
    platform::Canvas canvas(&page, 96);
    const SheetLayout L = sheet.Measure(canvas);
    EXPECT_EQ(DrawChartSheet(canvas, PageW, PageH, 1, 1, 30, 20, sheet.Source()), 36);
    EXPECT_TRUE(page.Has("This is Page 4 of 4;    Row 2 of 2;    Column 2 of 2"));
    // The picture's right edge is a tenth line (40 = W); nothing beyond it.
    const int band = L.T + L.KeyHeight;
    EXPECT_TRUE(At(page, "30", L.X0, band));
    EXPECT_EQ(page.Find("40").size(), 1u);
    EXPECT_FALSE(page.Has("50"));
    EXPECT_FALSE(page.Has("C"));
}

TEST(ChartSheet, StitchedBackgroundAndNoSimpleKey)
{
    Sheet sheet{ChartFixture()};
    RecordingPage page(PageW, PageH);
    platform::Canvas canvas(&page, 96);
    DocumentSource s = sheet.Source(true);
    s.SimpleKey = false;
    const SheetLayout L = sheet.Measure(canvas, false);
    EXPECT_EQ(L.KeyHeight, L.RowHeight);
    EXPECT_EQ(L.Y0, L.T + 2 * L.RowHeight);   // one empty band, one band of numbers
    EXPECT_EQ(DrawChartSheet(canvas, PageW, PageH, 0, 0, 30, 20, s), 600);
    EXPECT_TRUE(page.Has("600 of 328 Stitches on this Page."));
    EXPECT_EQ(page.Find("1").size(), 0u);   // no key numbers
}

TEST(ChartSheet, CentreOnAPageBoundaryIsOnNoPage)
{
    ChartFixture f;
    f.Picture.SetSize(60, 30);   // centre column 30 is the first column of page 2
    Sheet sheet{f};
    for (int column : {0, 1}) {
        RecordingPage page(PageW, PageH);
        platform::Canvas canvas(&page, 96);
        const SheetLayout L = sheet.Measure(canvas);
        DrawChartSheet(canvas, PageW, PageH, 0, column, 30, 30, sheet.Source());
        // Only the horizontal centre line (row 15) has its sign, beside the grid.
        ASSERT_EQ(page.Find("C").size(), 1u) << column;
        EXPECT_NE(page.Find("C").front().Y, L.T + L.KeyHeight);
        EXPECT_TRUE(page.Has(QString("This is Page %1 of 2;    Row 1 of 1;    Column %1 of 2").arg(column + 1)));
    }
}

TEST(ChartSheet, ColourAndMonochromeCells)
{
    Sheet sheet{ChartFixture()};
    for (bool colour : {true, false}) {
        platform::Bitmap bitmap(PageW, PageH);
        platform::Canvas canvas(bitmap);
        const SheetLayout L = sheet.Measure(canvas);
        DocumentSource s = sheet.Source();
        s.PrintColour = colour;
        DrawChartSheet(canvas, PageW, PageH, 0, 0, 30, 20, s);
        const auto inside = [&](int i, int j) {
            return bitmap.Pixel(L.X0 + i * Cell + Cell - 2, L.Y0 + j * Cell + Cell - 2);
        };
        EXPECT_EQ(inside(3, 5), colour ? FixtureRed : FixtureWhite);
        EXPECT_EQ(inside(3, 0), FixtureWhite);   // unstitched fabric
        EXPECT_EQ(bitmap.Pixel(L.X0 + 3 * Cell, L.Y0 + Cell + 4), 0xC0C0C0);   // silver left edge of a cell
    }
}

TEST(ChartSheet, PrinterRunBreaksPagesOnlyForAll)
{
    Sheet sheet{ChartFixture()};
    pagegrid grid;
    grid.PagesAcross = grid.PagesDown = 2;
    grid.StitchesAcross = 30;
    grid.StitchesDown = 20;
    for (int selected : {0, 3}) {
        RecordingPage page(PageW, PageH);
        platform::Canvas canvas(&page, 96);
        int breaks = 0;
        PrintChartPages(canvas, PageW, PageH, grid, selected, sheet.Source(), [&] { ++breaks; });
        int sheets = 0;
        for (const RecordingPage::Text& t : page.Texts)
            sheets += t.Value.startsWith("This is Page");
        EXPECT_EQ(sheets, selected ? 1 : 4);
        EXPECT_EQ(breaks, selected ? 0 : 3);
        if (selected) {
            EXPECT_TRUE(page.Has("This is Page 3 of 4;    Row 2 of 2;    Column 1 of 2"));
        }
    }
}
