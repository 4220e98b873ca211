// The page grid measured on a 600-dpi canvas, its labels, and the page index picture.
#include "document/ChartSheetXRef.h"
#include "document/ContentsPage.h"
#include "document/PageGrid.h"
#include "document/PageIndexLabels.h"
#include "document/TextPageRoom.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/support/PageIndexNumbers.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A page of A4 at 600 dpi, measured as the virtual printer measures.
struct Page {
    QImage surface{16, 16, QImage::Format_RGB32};
    platform::Canvas canvas{&surface, 600, platform::CanvasUse::MeasureOnly};
};

PageGridRequest A4(int chartWidth, int chartHeight, int cell)
{
    PageGridRequest r;
    r.PageWidth = 4960;
    r.PageHeight = 7016;
    r.CellSize = cell;
    r.KeyEntries = 12;
    r.ChartWidth = chartWidth;
    r.ChartHeight = chartHeight;
    return r;
}

} // namespace

TEST(PageGrid, CellSizeIsAPrintedStitchInPrinterDots)
{
    EXPECT_EQ(CellSizeFor(319, 10), 59);
    EXPECT_EQ(CellSizeFor(319, 14), 42);
    EXPECT_EQ(CellSizeFor(319, 0), 599);   // no count counts as 1
    // Whatever font the printer canvas held, the cell is measured in Arial 10.
    Page page;
    const int cell = PrinterCellSize(page.canvas, 14);
    page.canvas.font.Name = "Courier New";
    page.canvas.font.Size = 8;
    EXPECT_EQ(PrinterCellSize(page.canvas, 14), cell);
}

TEST(PageGrid, CellSizeAndGridOnTheVirtualPrinter)
{
    Page page;
    const int cell = PrinterCellSize(page.canvas, 10);
    EXPECT_NEAR(cell, 60, 2);   // 600 dpi over 10 cells per inch
    const double ppmm = PrinterPixelsPerMm(page.canvas);
    EXPECT_NEAR(ppmm, 600 / 25.4, 1.0);

    PageGridRequest r = A4(100, 100, cell);
    const PageGridResult one = ComputePageGrid(page.canvas, r);
    EXPECT_TRUE(one.SimpleKeyFits);
    EXPECT_TRUE(one.Grid.ShowSimpleKey);   // the sheets carry the key asked for
    EXPECT_EQ(one.Grid.StitchesAcross % 10, 0);   // multiples of ten
    EXPECT_EQ(one.Grid.StitchesDown % 10, 0);
    const int across = one.Grid.StitchesAcross, down = one.Grid.StitchesDown;

    // Exactly two pages wide is two pages; one stitch more is three.
    r.ChartWidth = 2 * across;
    r.ChartHeight = down;
    PageGridResult g = ComputePageGrid(page.canvas, r);
    EXPECT_EQ(g.Grid.PagesAcross, 2);
    EXPECT_EQ(g.Grid.PagesDown, 1);
    r.ChartWidth += 1;
    EXPECT_EQ(ComputePageGrid(page.canvas, r).Grid.PagesAcross, 3);

    // Without multiples of ten the raw counts stand and are at least as large.
    r.MultiplesOfTen = false;
    g = ComputePageGrid(page.canvas, r);
    EXPECT_GE(g.Grid.StitchesAcross, across);
    EXPECT_LT(g.Grid.StitchesAcross, across + 10);

    // Margins wider than the page give way, in proportion, to a page of ten
    // stitches across, and say so in mm; the pages cut them to the same pixels.
    r.LeftMargin = 300;
    r.RightMargin = 100;
    g = ComputePageGrid(page.canvas, r);
    EXPECT_EQ(g.Grid.StitchesAcross, LeastStitchesAPage);
    EXPECT_TRUE(g.Fit.GaveWay);
    EXPECT_LT(g.Fit.RoomWidth, 0);
    EXPECT_NEAR(g.Fit.Margins.Left, 3 * g.Fit.Margins.Right, 1);
    EXPECT_NEAR(g.Fit.NeededWidth, 4960 / ppmm - g.Fit.Margins.Left - g.Fit.Margins.Right, 0.5);
    EXPECT_EQ(g.Fit.Margins.Top, 0);
    r.LeftMargin = g.Fit.Margins.Left;
    r.RightMargin = g.Fit.Margins.Right;
    const PageGridResult laidOut = ComputePageGrid(page.canvas, r);
    EXPECT_FALSE(laidOut.Fit.GaveWay);
    EXPECT_EQ(laidOut.Grid.StitchesAcross, LeastStitchesAPage);

    // Cells of an inch leave fewer than ten stitches on A4 whatever the
    // margins: without margins nothing gives way, and one stitch or more stands.
    r = A4(100, 100, PrinterCellSize(page.canvas, 1));
    g = ComputePageGrid(page.canvas, r);
    EXPECT_FALSE(g.Fit.GaveWay);
    EXPECT_GE(g.Grid.StitchesAcross, 1);
    EXPECT_LT(g.Grid.StitchesAcross, LeastStitchesAPage);
    r.LeftMargin = 1;
    EXPECT_TRUE(ComputePageGrid(page.canvas, r).Fit.GaveWay);
}

TEST(PageGrid, SimpleKeyThatDoesNotFit)
{
    Page page;
    PageGridRequest r = A4(50, 50, 60);
    r.KeyEntries = 5000;
    const PageGridResult g = ComputePageGrid(page.canvas, r);
    EXPECT_FALSE(g.SimpleKeyFits);
    EXPECT_FALSE(g.Grid.ShowSimpleKey);   // the sheets are drawn without it
    r.SimpleKey = false;
    const PageGridResult without = ComputePageGrid(page.canvas, r);
    EXPECT_EQ(g.Grid.StitchesDown, without.Grid.StitchesDown);   // the key then takes one row only
}

TEST(PageGrid, LabelsAndPageList)
{
    pagegrid one;
    EXPECT_EQ(PageCountText(one), "There is 1 Page. ");
    EXPECT_EQ(PageListEntries(one), std::vector<std::string>{"All"});
    pagegrid six;
    six.PagesDown = 2;
    six.PagesAcross = 3;
    six.StitchesAcross = 60;
    six.StitchesDown = 80;
    EXPECT_EQ(PageCountText(six), "There are 6 Pages. Rows = 2, Columns = 3.");
    EXPECT_EQ(PageSizeText(six), "Each Page is 60W x 80H Symbols");
    const auto list = PageListEntries(six);
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[4], "Page 4; Row 2, Column 1.");
    EXPECT_EQ(list[5], "Page 5; Row 2, Column 2.");
}

// The front sheet wraps its texts between words: the room it needs across
// is its widest word's at the least size, however long the title.
TEST(PageGrid, FrontSheetNeedsItsWidestWord)
{
    const struct {
        const char* title;
        double width;   // a character a unit wide
    } cases[] = {
        {"Meadow", 6},
        {"Sampler of Many Colours Sampler of Many Colours Sampler of Many Colours", 7},
        {"Meadowsamplerofmanycolours and more", 26},
    };
    for (const auto& c : cases) {
        printout d;
        d.FrontSheet = true;
        d.ContentsPage = d.ColourChart = d.MonochromeChart = d.DetailedKey = d.BackStitches = d.StitchInfo =
            d.FabricDetails = d.Mockup = false;
        d.Title = c.title;
        d.ImageCopyright = d.ChartCopyright = "";
        TextPageMeasure measure;
        measure.SetFont = [](const std::string&, int) {};
        measure.Width = [](const QString& text) { return double(text.size()); };
        measure.LineHeight = [] { return 1.0; };
        EXPECT_EQ(LeastTextPageRoom(d, TextPageKey(), measure).Width, c.width) << c.title;
    }
}

TEST(ChartSheetXRef, TilesRedLinesAndLabelColours)
{
    // 30 x 20 chart: left half black, right half white; pages of 15 x 20.
    platform::Bitmap chart(30, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 15; ++x)
            chart.SetPixel(x, y, 0);
    pagegrid g;
    g.PagesAcross = 2;
    g.PagesDown = 1;
    g.StitchesAcross = 15;
    g.StitchesDown = 20;
    const QSize size = ChartSheetXRefSize(chart, g);
    EXPECT_EQ(size, QSize(33, 22));
    platform::Bitmap picture(size.width(), size.height());
    {
        platform::Canvas canvas(picture);
        canvas.font.Name = "Arial";
        DrawChartSheetXRef(canvas, g, chart);
    }
    for (int y = 0; y < 22; ++y) {
        EXPECT_EQ(picture.Pixel(0, y), 255);
        EXPECT_EQ(picture.Pixel(16, y), 255);   // the line between the two tiles
        EXPECT_EQ(picture.Pixel(32, y), 255);
    }
    EXPECT_EQ(picture.Pixel(15, 0), 255);
    EXPECT_EQ(picture.Pixel(1, 1), 0);           // a stitch of the first tile
    EXPECT_EQ(picture.Pixel(31, 20), 0xFFFFFF);  // the last stitch of the second
    // The label over the black tile is white, over the white tile black.
    bool whiteText = false, blackText = false;
    for (int y = 1; y < 21; ++y)
        for (int x = 1; x < 16; ++x)
            whiteText |= picture.Pixel(x, y) == 0xFFFFFF;
    for (int y = 1; y < 21; ++y)
        for (int x = 17; x < 32; ++x)
            blackText |= picture.Pixel(x, y) == 0;
    EXPECT_TRUE(whiteText);
    EXPECT_TRUE(blackText);
}

TEST(ChartSheetXRef, LabelsInsideThePictureAndNeverOverEachOther)
{
    struct Case {
        const char* what;
        int chartWidth, chartHeight, across, down;
    } cases[] = {
        // A5 with 10 mm margins: the last row of pages is 5 stitches tall, the last column 20 wide.
        {"short last row", 100, 45, 40, 20},
        // A count of 1 on A5: 7500 pages of 5 x 1 stitches.
        {"pages of 5 x 1 stitches", 25, 1500, 5, 1},
        // A count of 1 on a photograph: 9009 pages of 7 x 10 stitches, their
        // numbers of 4 digits running to a narrow last column.
        {"4-digit numbers of pages of 7 x 10 stitches", 1000, 625, 7, 10},
        {"ordinary pages", 200, 150, 60, 80},
    };
    // Numbers along a row stand at least a space apart.
    platform::Bitmap scratch(1, 1);
    platform::Canvas measure(scratch);
    measure.font.Name = "Arial";
    measure.font.Size = PageIndexLeastLabelSize;
    const int space = measure.TextWidth(" ");
    ASSERT_GT(space, 1);
    for (const Case& c : cases) {
        platform::Bitmap chart(c.chartWidth, c.chartHeight);
        chart.Fill(0xFFFFFF);
        pagegrid g;
        g.StitchesAcross = c.across;
        g.StitchesDown = c.down;
        g.PagesAcross = PagesFor(c.chartWidth, c.across);
        g.PagesDown = PagesFor(c.chartHeight, c.down);
        const QSize size = ChartSheetXRefSize(chart, g);
        RecordingPage page(size.width(), size.height());
        {
            platform::Canvas canvas(&page, 96);
            canvas.font.Name = "Arial";
            DrawChartSheetXRef(canvas, g, chart);
        }
        ASSERT_FALSE(page.Texts.empty()) << c.what;
        std::vector<QRect> boxes;
        for (const RecordingPage::Text& t : page.Texts) {
            const QRect box(QPoint(t.X, t.Y), QPoint(int(std::ceil(t.Right)) - 1, t.Bottom - 1));
            EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(box)) << c.what << ": page " << t.Value.toStdString();
            for (const QRect& other : boxes) {
                const int apart = other.top() == box.top() ? space : 0;
                EXPECT_FALSE(box.adjusted(-apart, 0, apart, 0).intersects(other))
                    << c.what << ": page " << t.Value.toStdString();
            }
            boxes.push_back(box);
        }
        if (c.across >= 60) {
            EXPECT_EQ(int(page.Texts.size()), g.PagesAcross * g.PagesDown) << c.what << ": every page numbered";
        }
        // A label wider than its tile is not cut by the tiles drawn after it.
        std::vector<QRectF> labels;
        int covered = 0;
        for (const RecordingPage::Drawing& d : page.Drawings) {
            if (d.Kind == std::string("text"))
                labels.push_back(d.Bounds);
            else if (d.Kind == std::string("picture"))
                covered += int(std::count_if(labels.begin(), labels.end(),
                                             [&](const QRectF& label) { return label.intersects(d.Bounds); }));
        }
        EXPECT_EQ(covered, 0) << c.what << ": labels under tiles drawn after them";
    }
}

// The page numbers of the index on the main window's picture and on the
// printed contents page: every page's number once, inside its own tile (or
// beside the picture next to a last row or column too thin for it), none
// touching another, with thin last rows and columns on coarse and fine
// grids, in small and large list fonts.
TEST(PageIndexNumbers, EveryPageOnceInsideItsTile)
{
    struct Grid {
        const char* what;
        int chartWidth, chartHeight, across, down;
    } grids[] = {
        {"coarse, a last row and column 5 stitches", 205, 105, 40, 20},
        {"fine, a last row and column 5 stitches", 1005, 505, 100, 100},
        {"a last row 5 stitches", 300, 205, 60, 50},
        {"pages a little wider than their numbers", 150, 95, 15, 15},
        // Tiles a little taller than the window's least numbers, the last row
        // 4 stitches: every page numbered, the last row's under the picture.
        {"tiles just taller than their numbers, a last row 4 stitches", 150, 94, 40, 10},
    };
    // A5 with even margins, and with wide ones under a list of every section
    // in a large font, which leaves the index little room; Ledger sideways
    // with top and bottom margins that leave little height under the list
    // but the page's width beside it.
    struct Font {
        const char* name;
        int titleSize;
        double topAndBottom, leftAndRight;   // mm
        int width = 1748, height = 2480;     // dots at 300 an inch
    } fonts[] = {{"Courier New", 8, 10, 10},
                 {"Arial", 16, 10, 10},
                 {"Courier New", 16, 40, 30},
                 {"Arial", 16, 92, 10, 5102, 3295}};
    for (const Grid& g : grids) {
        platform::Bitmap chart(g.chartWidth, g.chartHeight);
        for (int y = 0; y < g.chartHeight; ++y)
            for (int x = 0; x < g.chartWidth; ++x)
                chart.SetPixel(x, y, (x / 7 + y / 5) % 3 ? 0x30A040 : 0xF0F0F0);
        pagegrid grid;
        grid.StitchesAcross = g.across;
        grid.StitchesDown = g.down;
        grid.PagesAcross = PagesFor(g.chartWidth, g.across);
        grid.PagesDown = PagesFor(g.chartHeight, g.down);
        PageIndexTiles tiles;
        tiles.ChartWidth = g.chartWidth;
        tiles.ChartHeight = g.chartHeight;
        tiles.StitchesAcross = g.across;
        tiles.StitchesDown = g.down;
        tiles.PagesAcross = grid.PagesAcross;
        tiles.PagesDown = grid.PagesDown;
        // The numbers from a corner on: the index's, never left of or above it.
        const auto numbers = [](const RecordingPage& page, QPointF from) {
            std::vector<PageIndexNumber> found;
            for (const RecordingPage::Text& t : page.Texts) {
                bool digits = false;
                t.Value.toInt(&digits);
                if (digits && t.X >= from.x() && t.Y >= from.y())
                    found.push_back({t.Value, QRectF(QPointF(t.X, t.Y), QPointF(t.Right, t.Bottom))});
            }
            return found;
        };

        // The main window's picture, in the window's font.
        {
            const QSize size = ChartSheetXRefSize(chart, grid);
            RecordingPage page(size.width(), size.height());
            {
                platform::Canvas canvas(&page, 96);
                DrawChartSheetXRef(canvas, grid, chart);
            }
            tiles.Picture = QRectF(0, 0, g.chartWidth + grid.PagesAcross + 1, g.chartHeight + grid.PagesDown + 1);
            const std::vector<PageIndexNumber> found = numbers(page, QPointF(-1e9, -1e9));
            ExpectPageIndexNumbersReadable(found, tiles, 1, std::string(g.what) + ", window");
            for (const PageIndexNumber& n : found)
                EXPECT_TRUE(QRectF(QPointF(0, 0), size).contains(n.Box)) << g.what << ": " << n.Text.toStdString();
        }

        // The printed contents page at 300 dots an inch.
        for (const Font& font : fonts) {
            const std::string where = std::string(g.what) + ", printed in " + font.name + " " +
                                      std::to_string(font.titleSize) + " margins " +
                                      std::to_string(int(font.topAndBottom)) + "," +
                                      std::to_string(int(font.leftAndRight));
            ChartFixture f;
            printout d = f.Definition;
            d.ChartFont = font.name;
            d.TitleSize = font.titleSize;
            d.LeftMargin = d.RightMargin = font.leftAndRight;
            d.TopMargin = d.BottomMargin = font.topAndBottom;
            d.FrontSheet = d.ContentsPage = d.ColourChart = d.MonochromeChart = d.DetailedKey = d.StitchInfo =
                d.FabricDetails = d.Mockup = true;
            const int width = font.width, height = font.height;
            RecordingPage page(width, height, 300);
            int leastHeight = 0;   // of a number at the least size
            {
                platform::Canvas canvas(&page, 300);
                DrawContentsPage(canvas, width, height, d, grid,
                                 ContentsCounts{grid.PagesAcross * grid.PagesDown, 0, false, 1, 1}, chart);
                canvas.font.Name = font.name;
                canvas.font.Size = PageIndexLeastLabelSize;
                leastHeight = canvas.TextHeight("0");
            }
            const std::vector<RecordingPage::Text> heading = page.Find("Chart Page Index");
            ASSERT_EQ(heading.size(), 1u) << where;
            const auto picture = std::find_if(page.Drawings.begin(), page.Drawings.end(), [](const auto& d) {
                return d.Kind == std::string("picture");
            });
            ASSERT_NE(picture, page.Drawings.end()) << where;
            tiles.Picture = picture->Bounds;
            const std::vector<PageIndexNumber> found = numbers(page, picture->Bounds.topLeft());
            ExpectPageIndexNumbersReadable(found, tiles, 1, where);
            // At the least size or larger, inside the margins.
            const double x = font.leftAndRight * 300 / 25.4, y = font.topAndBottom * 300 / 25.4;
            for (const PageIndexNumber& n : found) {
                EXPECT_GE(n.Box.height(), leastHeight) << where << ": " << n.Text.toStdString();
                EXPECT_TRUE(QRectF(QPointF(x, y), QPointF(width - x, height - y)).contains(n.Box))
                        << where << ": " << n.Text.toStdString();
            }
        }
    }
}
