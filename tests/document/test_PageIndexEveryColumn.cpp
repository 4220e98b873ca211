// The page index on the main window, with "Page is Multiples of Ten
// Stitches" ticked or not, for charts of any size on the papers people print
// on: its first column and first row carry a number, and wherever a whole
// tile holds a number every column and every row of pages does.
#include "document/ChartSheetXRef.h"
#include "document/PageGrid.h"
#include "document/PageIndexLabels.h"
#include "tests/document/DocumentFixtures.h"
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>
#include <set>
#include <string>

namespace test_PageIndexEveryColumn {

namespace {

// A paper's printable area at 600 dots an inch.
struct Paper {
    const char* name;
    int width, height;
};
constexpr Paper Papers[] = {{"A4", 4960, 7016}, {"A4 sideways", 7016, 4960}, {"A5", 3496, 4960},
                            {"Letter", 5100, 6600}, {"A3", 7016, 9920}};
// The chart stitch counts the main window offers.
constexpr int Counts[] = {1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 14, 15, 16, 18, 20, 22, 25, 30, 32, 36, 40};

struct IndexCase {
    int chartWidth, chartHeight;
    int paper, count;
    bool multiplesOfTen;
};

std::string Describe(const IndexCase& c)
{
    return std::to_string(c.chartWidth) + "x" + std::to_string(c.chartHeight) + " stitches on " +
           Papers[c.paper].name + " at " + std::to_string(Counts[c.count]) + " an inch" +
           (c.multiplesOfTen ? ", multiples of ten" : "");
}

// The fault, or empty: the index as the main window draws it, read back from what it writes.
std::string IndexFault(const IndexCase& c)
{
    QImage surface(16, 16, QImage::Format_RGB32);
    platform::Canvas printer(&surface, 600, platform::CanvasUse::MeasureOnly);
    PageGridRequest r;
    r.PageWidth = Papers[c.paper].width;
    r.PageHeight = Papers[c.paper].height;
    r.CellSize = PrinterCellSize(printer, Counts[c.count]);
    r.KeyEntries = 12;
    r.MultiplesOfTen = c.multiplesOfTen;
    r.ChartWidth = c.chartWidth;
    r.ChartHeight = c.chartHeight;
    const pagegrid grid = ComputePageGrid(printer, r).Grid;

    platform::Bitmap chart(c.chartWidth, c.chartHeight);
    chart.Fill(0xF0F0F0);
    const QSize size = ChartSheetXRefSize(chart, grid);
    RecordingPage page(size.width(), size.height());
    {
        platform::Canvas canvas(&page, 96);
        DrawChartSheetXRef(canvas, grid, chart);
    }
    std::set<int> columns, rows;
    for (const RecordingPage::Text& t : page.Texts) {
        bool digits = false;
        const int number = t.Value.toInt(&digits);
        if (!digits || number < 1 || number > grid.PagesAcross * grid.PagesDown)
            return "a number " + t.Value.toStdString() + " of no page";
        columns.insert((number - 1) % grid.PagesAcross);
        rows.insert((number - 1) / grid.PagesAcross);
    }
    const std::string pages = " of " + std::to_string(grid.PagesAcross) + " x " + std::to_string(grid.PagesDown) +
                              " pages of " + std::to_string(grid.StitchesAcross) + " x " +
                              std::to_string(grid.StitchesDown) + " stitches";
    if (!columns.count(0) || !rows.count(0))
        return "the first column or row unnumbered" + pages;
    // A whole tile holds the largest number at the least size, in the window's pixels.
    platform::Bitmap scratch(1, 1);
    platform::Canvas window(scratch);
    window.font.Height = 0;
    PageIndexPlacing placing;
    const double scale = PageIndexReadableScale(grid, placing, [&window](const QString& text, int points) {
        window.font.Size = points;
        return QSizeF(window.TextWidth(text), window.TextHeight(text));
    });
    if (scale <= 1 && (int(columns.size()) < grid.PagesAcross || int(rows.size()) < grid.PagesDown))
        return std::to_string(columns.size()) + " columns and " + std::to_string(rows.size()) + " rows numbered" +
               pages;
    return {};
}

} // namespace

// Cases the generated ones shrank to: charts too low for any number, whose
// numbers were left out.
TEST(PageIndexEveryColumn, ChartsTooLowForTheirNumbers)
{
    const IndexCase cases[] = {
        {1, 1, 0, 0, false},   // A4 at 1 an inch
        {10, 1, 1, 0, true},   // A4 sideways at 1 an inch, multiples of ten
        {10, 1, 2, 0, true},   // A5 at 1 an inch, two pages across
    };
    for (const IndexCase& c : cases)
        EXPECT_EQ(IndexFault(c), "") << Describe(c);
}

RC_GTEST_PROP(PageIndexEveryColumn, EveryColumnAndRowNumberedTickedOrNot, ())
{
    IndexCase c;
    c.chartWidth = *rc::gen::inRange(1, 241);
    c.chartHeight = *rc::gen::inRange(1, 241);
    c.paper = *rc::gen::inRange(0, int(std::size(Papers)));
    c.count = *rc::gen::inRange(0, int(std::size(Counts)));
    c.multiplesOfTen = *rc::gen::arbitrary<bool>();
    const std::string fault = IndexFault(c);
    RC_LOG() << Describe(c) << ": " << fault << "\n";
    RC_ASSERT(fault.empty());
}

}   // namespace test_PageIndexEveryColumn
