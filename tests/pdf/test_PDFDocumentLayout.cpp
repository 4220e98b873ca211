// The PDF page grid, the key page count and the symbol images.
#include "tests/pdf/PDFTestSupport.h"
#include "document/PaperSize.h"
#include "pdf/PDFDocumentLayout.h"
#include "pdf/PDFSymbolImages.h"
#include "tests/pdf/test_PDFDocumentFixture.h"
#include <gtest/gtest.h>

TEST(PDFDocumentLayout, CountsAndBaseFonts)
{
    const struct {
        const char* text;
        double real;
        int whole;
    } counts[] = {{"10", 10, 10}, {"14", 14, 14}, {"", 10, 10}, {"abc", 10, 10}, {"0", 10, 10}};
    for (const auto& c : counts) {
        EXPECT_DOUBLE_EQ(PDFChartCount(c.text), c.real) << c.text;
        EXPECT_EQ(PDFWholeChartCount(c.text), c.whole) << c.text;
    }
    const std::pair<const char*, const char*> fonts[] = {{"Arial", "Helvetica"},     {"arial", "arial"},
                                                         {"Times New Roman", "Times"}, {"Courier New", "Courier"},
                                                         {"Tahoma", "Tahoma"}};
    for (const auto& [name, base] : fonts)
        EXPECT_EQ(PDFBaseFont(name), base);
}

TEST(PDFDocumentLayout, GridFollowsThePaperAndTheKey)
{
    PDFChartFixture chart(400, 300);
    const DocumentSource source = chart.Source();
    const pagegrid a4 = LayoutPDFPages(chart.Definition, GetPaperSize(4), source, "10", true);
    const pagegrid a3 = LayoutPDFPages(chart.Definition, GetPaperSize(3), source, "10", true);
    EXPECT_TRUE(a4.ShowSimpleKey);
    EXPECT_GT(a3.StitchesAcross, a4.StitchesAcross);
    EXPECT_GT(a3.StitchesDown, a4.StitchesDown);
    EXPECT_EQ(a4.StitchesAcross % 10, 0);
    EXPECT_EQ(a4.PagesAcross, (400 + a4.StitchesAcross - 1) / a4.StitchesAcross);
    EXPECT_EQ(a4.PagesDown, (300 + a4.StitchesDown - 1) / a4.StitchesDown);

    // A chart exactly two pages wide needs two columns of pages, one stitch more three.
    PDFChartFixture two(2 * a4.StitchesAcross, 30), three(2 * a4.StitchesAcross + 1, 30);
    EXPECT_EQ(LayoutPDFPages(two.Definition, GetPaperSize(4), two.Source(), "10", true).PagesAcross, 2);
    EXPECT_EQ(LayoutPDFPages(three.Definition, GetPaperSize(4), three.Source(), "10", true).PagesAcross, 3);

    // A key too tall for the page is left off the chart pages; the grid still
    // has at least one stitch each way, however large the font.
    chart.Definition.ChartFontSize = 400;
    const pagegrid huge = LayoutPDFPages(chart.Definition, GetPaperSize(4), chart.Source(), "10", false);
    EXPECT_FALSE(huge.ShowSimpleKey);
    EXPECT_GE(huge.StitchesAcross, 1);
    EXPECT_GE(huge.StitchesDown, 1);
}

// Margins that leave an A6 page too little room give way, each pair in
// proportion, to ten stitches a side; the pages are drawn with those margins
// and the user is told of the paper and the room. The document is of chart
// sheets alone: pages of text may need more.
TEST(PDFDocumentLayout, MarginsGiveWayToTenStitchesASide)
{
    PDFChartFixture chart(400, 300);
    printout& d = chart.Definition;
    d.FrontSheet = d.ContentsPage = d.DetailedKey = d.StitchInfo = d.FabricDetails = d.Mockup = false;
    chart.Definition.LeftMargin = 60;
    chart.Definition.RightMargin = 20;
    chart.Definition.TopMargin = chart.Definition.BottomMargin = 70;
    const pagesizedata a6 = GetPaperSize(6);
    const PageGridResult r = LayoutPDFPageGrid(chart.Definition, a6, chart.Source(), "10", true);
    EXPECT_TRUE(r.Fit.GaveWay);
    EXPECT_EQ(r.Grid.StitchesAcross, LeastStitchesAPage);
    EXPECT_EQ(r.Grid.StitchesDown, LeastStitchesAPage);
    EXPECT_NEAR(r.Fit.Margins.Left, 3 * r.Fit.Margins.Right, 1e-9);
    EXPECT_NEAR(r.Fit.Margins.Top, r.Fit.Margins.Bottom, 1e-9);
    EXPECT_EQ(MarginRoomText(r.Fit, PDFPaperDescription(a6)).substr(0, 61),
              "The page margins leave only 25 x 8 mm of the PDF paper A6 por");

    const printout pages = PDFPagesDefinition(chart.Definition, a6, chart.Source(), "10", true);
    EXPECT_DOUBLE_EQ(pages.LeftMargin, r.Fit.Margins.Left);
    EXPECT_DOUBLE_EQ(pages.BottomMargin, r.Fit.Margins.Bottom);
    const PageGridResult again = LayoutPDFPageGrid(pages, a6, chart.Source(), "10", true);
    EXPECT_FALSE(again.Fit.GaveWay);
    EXPECT_EQ(again.Grid.StitchesAcross, LeastStitchesAPage);
    EXPECT_EQ(again.Grid.StitchesDown, LeastStitchesAPage);
}

TEST(PDFDocumentLayout, KeyPagesLeaveTheBaseFontSet)
{
    PDFChartFixture chart;
    TPDFObject pdf;
    pdf.OpenAfterClose = false;
    EXPECT_EQ(CountPDFKeyPages(pdf, 0.21, chart.Source(), "10"), 1);
    EXPECT_EQ(pdf.Font.Name, "Helvetica");
    EXPECT_EQ(pdf.Font.Size, 10);

    // Rows of 2 x 2.54 mm at count 10 on a page of 40 mm: 40 / 5.29 = 7, less one.
    pdf.PageHeight = 40;
    EXPECT_EQ(PDFKeyRowsPerPage(pdf, 0.21, chart.Definition, "10"), 6);
    chart.UsedThreads.resize(13, chart.UsedThreads.back());
    EXPECT_EQ(CountPDFKeyPages(pdf, 0.21, chart.Source(), "10"), 3);
}

class PDFSymbolImagesTest : public PDFDocumentTest {};

TEST_F(PDFSymbolImagesTest, VariantsFollowTheSections)
{
    EXPECT_EQ(PDFSymbolImages::ImageSide(600, "10"), 60);
    EXPECT_EQ(PDFSymbolImages::ImageSide(600, "14"), 42);
    EXPECT_EQ(PDFSymbolImages::ImageSide(300, "x"), 30);

    const auto flags = [](printout& d) {
        d.FrontSheet = d.ContentsPage = d.ColourChart = d.MonochromeChart = d.DetailedKey = d.BackStitches =
            d.StitchInfo = d.FabricDetails = d.Mockup = d.MonochromeKey = false;
    };
    PDFChartFixture chart;
    {
        flags(chart.Definition);
        chart.Definition.ColourChart = true;
        auto pdf = BegunWriter(path("colour.pdf"));
        PDFSymbolImages images;
        EXPECT_TRUE(images.Make(*pdf, chart.Source(), 600, "10"));
        for (int entry = 0; entry < 5; ++entry) {
            EXPECT_NE(images.Image(*pdf, entry, PDFSymbolImages::ColourEdged), 0);
            EXPECT_NE(images.Image(*pdf, entry, PDFSymbolImages::Colour), 0);
            EXPECT_EQ(images.Image(*pdf, entry, PDFSymbolImages::MonochromeEdged), 0);
            EXPECT_EQ(images.Image(*pdf, entry, PDFSymbolImages::Monochrome), 0);
        }
        // Each image is written once, numbered as it is first asked for.
        EXPECT_EQ(pdf->Images.size(), 5u * 2);
        EXPECT_EQ(images.Image(*pdf, 0, PDFSymbolImages::ColourEdged), 5);
        EXPECT_EQ(images.Image(*pdf, 0, PDFSymbolImages::Colour), 6);
        EXPECT_EQ(pdf->Images.size(), 5u * 2);
        EXPECT_EQ(images.Tick, 0);
        EXPECT_EQ(images.Image(*pdf, 5, 0), 0);
        EXPECT_TRUE(pdf->EndDoc());
    }
    {
        flags(chart.Definition);
        chart.Definition.DetailedKey = chart.Definition.MonochromeKey = chart.Definition.StitchInfo = true;
        chart.MakeBlendMode();
        auto pdf = BegunWriter(path("mono.pdf"));
        PDFSymbolImages images;
        EXPECT_TRUE(images.Make(*pdf, chart.Source(), 600, "14"));
        EXPECT_NE(images.Tick, 0);
        EXPECT_NE(images.Cross, 0);
        EXPECT_NE(images.Image(*pdf, 4, PDFSymbolImages::MonochromeEdged), 0);
        EXPECT_NE(images.Image(*pdf, 4, PDFSymbolImages::Monochrome), 0);
        EXPECT_NE(images.Image(*pdf, 4, PDFSymbolImages::Colour), 0);
        EXPECT_EQ(pdf->Images.size(), 3u + 2);
        EXPECT_TRUE(pdf->EndDoc());
    }
    {
        flags(chart.Definition);
        chart.Definition.FrontSheet = chart.Definition.FabricDetails = chart.Definition.Mockup = true;
        auto pdf = BegunWriter(path("none.pdf"));
        PDFSymbolImages images;
        EXPECT_FALSE(images.Make(*pdf, chart.Source(), 600, "10"));
        EXPECT_TRUE(pdf->Images.empty());
        EXPECT_TRUE(pdf->EndDoc());
    }
}

TEST_F(PDFSymbolImagesTest, AHugeKeyCostsNothingPerColourUntilAPagePlacesItsSymbols)
{
    // Every section of a photograph kept whole: a key of a quarter of a
    // million colours once took four image records for each colour before
    // the first page was written.
    PDFChartFixture chart;
    chart.Definition.ColourChart = chart.Definition.MonochromeChart = chart.Definition.DetailedKey =
        chart.Definition.StitchInfo = chart.Definition.BackStitches = true;
    chart.UsedThreads.resize(250'000, chart.UsedThreads.back());
    auto pdf = BegunWriter(path("huge.pdf"));
    PDFSymbolImages images;
    EXPECT_TRUE(images.Make(*pdf, chart.Source(), 600, "10"));
    EXPECT_TRUE(pdf->Images.empty());
    EXPECT_LT(pdf->NextObject, 100);
    const int32_t last = images.Image(*pdf, 249'999, PDFSymbolImages::Monochrome);
    EXPECT_NE(last, 0);
    EXPECT_EQ(images.Image(*pdf, 249'999, PDFSymbolImages::Monochrome), last);
    EXPECT_EQ(pdf->Images.size(), 1u);
    EXPECT_TRUE(pdf->EndDoc());
}

TEST(PDFDocumentLayout, MockupPaperForAFullSizeMockup)
{
    printout d;   // no margins
    stitchingdata fourteen;
    fourteen.FabricCount = 14;
    const pagesizedata a4 = GetPaperSize(4);
    // 280 x 200 stitches at 14 to the inch: 508 x 362.86 mm, on landscape A2.
    pagesizedata paper = PDFMockupPagePaper(d, a4, fourteen, 280, 200, true);
    EXPECT_EQ(paper.PaperSize, 2);
    EXPECT_EQ(paper.Orientation, 1);
    EXPECT_DOUBLE_EQ(paper.Width, 594);
    EXPECT_DOUBLE_EQ(paper.Height, 420);
    // Without the full size, or when it fits, the document's own paper.
    EXPECT_EQ(PDFMockupPagePaper(d, a4, fourteen, 280, 200, false).PaperSize, 4);
    EXPECT_EQ(PDFMockupPagePaper(d, a4, fourteen, 60, 40, true).PaperSize, 4);
    // Too large for every paper of the family: the largest, A0.
    stitchingdata one;
    one.FabricCount = 1;
    EXPECT_EQ(PDFMockupPagePaper(d, a4, one, 280, 200, true).PaperSize, 0);
    // The largest paper of a family is never enlarged.
    EXPECT_EQ(PDFMockupPagePaper(d, GetPaperSize(0), one, 280, 200, true).PaperSize, 0);
    EXPECT_EQ(PDFMockupPagePaper(d, GetPaperSize(7), one, 280, 200, true).PaperSize, 7);
    // A skipped hole doubles the picture: 1016 x 725.7 mm needs A0.
    fourteen.HolesSkipped = 1;
    EXPECT_EQ(PDFMockupPagePaper(d, a4, fourteen, 280, 200, true).PaperSize, 0);
}
