// The chart sheet: its texts placed by the sheet's measures, stitches counted
// per page, the centre lines, colour and monochrome cells, and the printer run.
#include "document/BackStitchSheet.h"
#include "document/ChartSheet.h"
#include "document/PageGrid.h"
#include "tests/document/DocumentFixtures.h"
#include <algorithm>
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
    for (int cx : {0, 10, 30})
        EXPECT_TRUE(At(page, QString::number(cx), L.X0 + cx * Cell, band)) << cx;
    // The first row number stands below the band of column numbers, clear of the last column's.
    const int numberHeight = canvas.TextHeight("123");
    EXPECT_TRUE(At(page, "0", xr + L.Space, std::max(band + L.RowHeight / 2, band + numberHeight)));
    for (int cy : {10, 20})
        EXPECT_TRUE(At(page, QString::number(cy), xr + L.Space, band + L.RowHeight / 2 + cy * Cell)) << cy;
    // The last column and row are tenth lines here: each number written once, beside its line.
    EXPECT_EQ(page.Find("30").size(), 1u);
    EXPECT_FALSE(At(page, "20", xr + L.Space, yb - numberHeight + 3));

    // Both centre lines cross this page: "C" and "L" at each. The centre
    // column, 20, is a tenth line: its sign stands on the line, in the band,
    // and its number right after the sign.
    const int yc = L.Y0 + 15 * Cell;
    const int third = canvas.TextWidth("C") / 3;
    const std::vector<RecordingPage::Text> signs = page.Find("C");
    const auto columnSign = std::find_if(signs.begin(), signs.end(), [&](const auto& t) { return t.Y == band; });
    ASSERT_NE(columnSign, signs.end());
    EXPECT_EQ(columnSign->X, L.X0 + 20 * Cell - third);
    EXPECT_TRUE(At(page, "L", columnSign->X + third, band + canvas.TextHeight("C") / 3));
    const int signWidth = std::max(canvas.TextWidth("C"), third + canvas.TextWidth("L"));
    EXPECT_TRUE(At(page, "20", columnSign->X + signWidth + L.Space, band));
    EXPECT_TRUE(SignsOverNumbers(page).empty());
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

TEST(ChartSheet, CentreOnAPageBoundaryIsMarkedOnBothPages)
{
    // A 60 x 40 chart whose centre column 30 is the edge between two pages
    // across, and whose centre row 20 the edge between two pages down: each
    // page marks both centre lines, with their signs and the star where they
    // cross, on the chart sheets and the back-stitch sheets alike, and
    // numbers them as it numbers every tenth line.
    ChartFixture f;
    f.Picture.SetSize(60, 40);
    Sheet sheet{f};
    struct Page {
        int Row, Column, Across, Down;
    };
    for (const bool backStitches : {false, true})
        for (const Page& p : {Page{0, 0, 30, 40}, Page{0, 1, 30, 40}, Page{0, 0, 60, 20}, Page{1, 0, 60, 20}}) {
            SCOPED_TRACE(std::string(backStitches ? "back-stitch" : "chart") + " sheet, page row " +
                         std::to_string(p.Row) + " column " + std::to_string(p.Column));
            RecordingPage page(PageW, PageH);
            platform::Canvas canvas(&page, 96);
            const SheetLayout L = sheet.Measure(canvas);
            const DocumentSource s = sheet.Source();
            BackStitchCrossing crossing;
            if (backStitches)
                DrawBackStitchSheet(canvas, PageW, PageH, p.Row, p.Column, p.Across, p.Down, false, s, crossing);
            else
                DrawChartSheet(canvas, PageW, PageH, p.Row, p.Column, p.Across, p.Down, s);
            const SheetWindow window{p.Row, p.Column, p.Across, p.Down};
            const std::vector<RecordingPage::Text> signs = page.Find("C");
            ASSERT_EQ(signs.size(), 2u);
            const int band = L.T + L.KeyHeight;
            EXPECT_EQ(std::count_if(signs.begin(), signs.end(), [&](const auto& t) { return t.Y == band; }), 1);
            EXPECT_TRUE(SignsAwayFromTheirLines(page, L, s, window).empty());
            EXPECT_TRUE(SignsOverNumbers(page).empty());
            // The numbers of the centre lines' own lines stay, beside the
            // signs, which stand on the lines.
            const int xc = L.X0 + (30 - window.Cx0()) * Cell, yc = L.Y0 + (20 - window.Cy0()) * Cell;
            const int xr = L.X0 + std::min(p.Across, 60 - window.Cx0()) * Cell;
            const std::vector<RecordingPage::Text> thirty = page.Find("30"), twenty = page.Find("20");
            EXPECT_TRUE(std::any_of(thirty.begin(), thirty.end(), [&](const auto& t) { return t.Y == band; }));
            EXPECT_TRUE(std::any_of(twenty.begin(), twenty.end(), [&](const auto& t) { return t.X > xr; }));
            for (const RecordingPage::Text& c : signs) {
                QRect sign(QPoint(c.X, c.Y), QPoint(int(c.Right), c.Bottom));
                for (const RecordingPage::Text& l : page.Find("L"))
                    if (sign.intersects(QRect(QPoint(l.X, l.Y), QPoint(int(l.Right), l.Bottom))))
                        sign |= QRect(QPoint(l.X, l.Y), QPoint(int(l.Right), l.Bottom));
                if (c.Y == band)
                    EXPECT_TRUE(sign.left() <= xc && xc <= sign.right()) << "the column's sign from " << sign.left()
                                                                        << " to " << sign.right() << ", its line at " << xc;
                else
                    EXPECT_TRUE(sign.top() <= yc && yc <= sign.bottom()) << "the row's sign from " << sign.top()
                                                                        << " to " << sign.bottom() << ", its line at " << yc;
            }
            // The star: its diagonals cross at the centre.
            const QPointF centre(L.X0 + (30 - window.Cx0()) * Cell, L.Y0 + (20 - window.Cy0()) * Cell);
            EXPECT_EQ(std::count_if(page.Lines.begin(), page.Lines.end(),
                                    [&](const QLineF& l) {
                                        return l.dx() != 0 && l.dy() != 0 &&
                                               QLineF(l.center(), centre).length() <= 1;
                                    }),
                      2);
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

TEST(ChartSheet, CentreSignsStandBesideTheNumbers)
{
    // Charts whose centre row or column is a tenth line: a long border on A5
    // with 10 mm margins, and a small chart in large fonts on A4 landscape;
    // and fine charts in a large font on A4 portrait, whose numbers leave no
    // gap near the centre lines. Each sign stands beside its own line.
    struct Case {
        int Width, Height, Count;
        const char* Font;
        int FontSize;
        double PaperWidth, PaperHeight, Margin;
    };
    const Case cases[] = {
        {1000, 40, 11, "Arial", 8, 148, 210, 10},       {20, 15, 18, "Courier New", 16, 297, 210, 10},
        {20, 15, 18, "DejaVu Serif", 16, 297, 210, 10}, {60, 598, 32, "Arial", 16, 210, 297, 10},
        {100, 78, 32, "Arial", 16, 210, 297, 10},
    };
    constexpr int Dpi = 600;
    for (const Case& c : cases) {
        ChartFixture f;
        f.Picture.SetSize(c.Width, c.Height);
        f.CountStitches();
        f.BackStitches = {{1, 1, 3, 3, 1, FixtureRed, 2, 0}};
        printout& d = f.Definition;
        d.ChartFont = c.Font;
        d.ChartFontSize = c.FontSize;
        d.LeftMargin = d.RightMargin = d.TopMargin = d.BottomMargin = c.Margin;
        const int width = int(c.PaperWidth * Dpi / 25.4), height = int(c.PaperHeight * Dpi / 25.4);
        RecordingPage measure(width, height, Dpi);
        platform::Canvas measuring(&measure, Dpi);
        PageGridRequest request;
        request.PageWidth = width;
        request.PageHeight = height;
        request.LeftMargin = request.RightMargin = request.TopMargin = request.BottomMargin = c.Margin;
        request.ChartFont = d.ChartFont;
        request.ChartFontSize = d.ChartFontSize;
        request.CellSize = Dpi / c.Count;
        request.KeyEntries = int(f.UsedThreads.size());
        request.ChartWidth = c.Width;
        request.ChartHeight = c.Height;
        const pagegrid grid = ComputePageGrid(measuring, request).Grid;
        DocumentSource s = f.Source();
        s.CellSize = Dpi / c.Count;
        s.SimpleKey = grid.ShowSimpleKey;
        int signs = 0;
        for (int row = 0; row < grid.PagesDown; ++row)
            for (int column = 0; column < grid.PagesAcross; ++column)
                for (const bool backStitches : {false, true}) {
                    RecordingPage page(width, height, Dpi);
                    platform::Canvas canvas(&page, Dpi);
                    BackStitchCrossing crossing;
                    if (backStitches)
                        DrawBackStitchSheet(canvas, width, height, row, column, grid.StitchesAcross, grid.StitchesDown,
                                            false, s, crossing);
                    else
                        DrawChartSheet(canvas, width, height, row, column, grid.StitchesAcross, grid.StitchesDown, s);
                    signs += int(page.Find("C").size());
                    const std::vector<std::string> over = SignsOverNumbers(page);
                    const std::string where = std::to_string(c.Width) + "x" + std::to_string(c.Height) + " " + c.Font +
                                              " sheet " + std::to_string(row) + "," + std::to_string(column) +
                                              (backStitches ? " back stitches" : "");
                    EXPECT_TRUE(over.empty())
                        << where << ": " << over.size() << " signs over numbers, first " << over.front();
                    const SheetLayout layout = MeasureChartSheet(canvas, d, int(f.UsedThreads.size()), s.CellSize,
                                                                 s.SimpleKey, width);
                    const std::vector<std::string> away = SignsAwayFromTheirLines(
                        page, layout, s, {row, column, grid.StitchesAcross, grid.StitchesDown});
                    EXPECT_TRUE(away.empty()) << where << ": " << away.front();
                }
        EXPECT_GT(signs, 0) << c.Width << "x" << c.Height << " " << c.Font;
    }
}
