// The sections of the PDF document, one page at a time: the worked examples of
// their layouts, read from the page's content lines.
#include "tests/support/HangGuard.h"
#include "document/PageIndexLabels.h"
#include "document/PaperSize.h"
#include "pdf/PDFDocumentLayout.h"
#include "tests/pdf/PDFTestSupport.h"
#include "tests/pdf/test_PDFDocumentFixture.h"
#include "tests/support/PageIndexNumbers.h"
#include "tests/support/ScriptedResponder.h"
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <array>
#include <map>

namespace test_PDFDocumentPages {

namespace {

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

class PDFDocumentPages : public PDFDocumentTest {
protected:
    // A document begun on a file of the test's folder, sections ready to write.
    PDFDocument& Begin(PDFChartFixture& chart, const QString& name)
    {
        pdf_ = BegunWriter(path(name));
        source_ = std::make_unique<DocumentSource>(chart.Source());
        document_ = std::make_unique<PDFDocument>(*pdf_, chart.Definition, *source_, chart.Settings);
        document_->MakePDFSymbolImages();
        document_->Prepare();
        return *document_;
    }
    void End() { EXPECT_TRUE(pdf_->EndDoc()); }
    TPDFObject& pdf() { return *pdf_; }

private:
    std::unique_ptr<TPDFObject> pdf_;
    std::unique_ptr<DocumentSource> source_;
    std::unique_ptr<PDFDocument> document_;
};

TEST_F(PDFDocumentPages, FrontSheetFillsTheWidthOrHalfTheHeight)
{
    const struct {
        int w, h;
        const char* placement;
    } cases[] = {
        // 190 x 95 mm at (10, 101) on A4 with 10 mm margins.
        {200, 100, "538.574 0 0 269.287 28.346 286.295 cm"},
        // 100 x 400: 34.625 x 138.5 mm, half the usable height.
        {100, 400, "98.148 0 0 392.592 248.559 224.642 cm"},
    };
    for (const auto& c : cases) {
        PDFChartFixture chart(c.w, c.h);
        chart.Definition.LeftMargin = chart.Definition.RightMargin = 10;
        chart.Definition.TopMargin = chart.Definition.BottomMargin = 10;
        chart.Definition.ImageFont = "Times New Roman";
        PDFDocument& document = Begin(chart, QString("front%1.pdf").arg(c.w));
        const size_t symbols = pdf().Images.size();
        document.WritePDFFrontSheet();
        EXPECT_TRUE(Has(pdf().Content, c.placement)) << pdf().Content;
        End();
        // The picture; the title is text.
        EXPECT_EQ(pdf().Images.size(), symbols + 1);
        EXPECT_TRUE(std::any_of(pdf().Fonts.begin(), pdf().Fonts.end(),
                                [](const resourcelist& f) { return f.BaseFont == "Times-Roman"; }));
    }
}

TEST_F(PDFDocumentPages, ChartSheetLinesAndNumbers)
{
    PDFChartFixture chart(40, 34);
    PDFDocument& document = Begin(chart, "sheet.pdf");
    ASSERT_EQ(document.Grid.PagesAcross * document.Grid.PagesDown, 1);
    document.WritePDFChartSheets();
    const std::string& content = pdf().Content;
    // Count 10: frame and tenth lines 0.127 mm, centre lines 0.254 mm, the star 0.508 mm.
    EXPECT_TRUE(Has(content, "0.36 w"));
    EXPECT_TRUE(Has(content, "0.72 w"));
    EXPECT_TRUE(Has(content, "1.44 w"));
    EXPECT_TRUE(Has(content, "0.50 0.00 0.50 RG"));
    // The last row, 34, is written once below the frame's end; 30 only beside its line.
    EXPECT_EQ(Occurrences(content, "(34) Tj"), 1u);
    EXPECT_EQ(Occurrences(content, "(30) Tj"), 2u);   // column 30 and row 30
    EXPECT_TRUE(Has(content, "(336 of 336 Stitches on this Page.) Tj"));
    EXPECT_EQ(pdf().Fonts.front().BaseFont, "Helvetica");
    End();
}

TEST_F(PDFDocumentPages, ChartSheetOfAColourOutsideTheKey)
{
    PDFChartFixture chart;
    chart.Picture.SetPixel(0, 0, 0x123456);
    PDFDocument& document = Begin(chart, "unknown.pdf");
    document.WritePDFChartSheets();
    // The cell shows an empty cell of its own and counts as a stitch. The
    // page's images, each written once: the five colours' cells, the simple
    // key's four (the fabric is not stitched) and the empty cell.
    EXPECT_EQ(pdf().Images.size(), 5u + 4 + 1);
    EXPECT_TRUE(Has(pdf().Content, "(329 of "));
    End();
}

TEST_F(PDFDocumentPages, BackStitchSheet)
{
    PDFChartFixture chart;
    chart.Definition.LabelBackStitches = true;
    PDFDocument& document = Begin(chart, "backstitch.pdf");
    document.Source.PrintColour = false;
    document.WritePDFBackStitchSheets(0, 0, 40, 30, true);
    const std::string& content = pdf().Content;
    // Two threads at count 10: 1.016 mm wide.
    EXPECT_TRUE(Has(content, "2.88 w"));
    EXPECT_TRUE(Has(content, "((1)) Tj"));
    EXPECT_TRUE(Has(content, "((3x2W)) Tj"));
    EXPECT_TRUE(Has(content, "(3 of 328 Stitches on this Page.) Tj"));
    EXPECT_TRUE(document.Source.PrintColour);
    // The grid goes down first and the stitches over it: the blue stitch is
    // stroked after the centre lines (the key's blue sample comes before both).
    EXPECT_GT(content.rfind("0.00 0.00 1.00 RG"), content.rfind("0.50 0.00 0.50 RG"));

    // A stitch crossing the page's top edge is cut there; a page no stitch
    // touches counts none.
    document.WritePDFBackStitchSheets(1, 0, 20, 15, false);
    EXPECT_TRUE(Has(pdf().Content, "(1 of 328 Stitches on this Page.) Tj"));
    document.WritePDFBackStitchSheets(1, 1, 20, 15, false);
    EXPECT_TRUE(Has(pdf().Content, "(0 of 328 Stitches on this Page.) Tj"));
    // With the fabric stitched every cell holds a symbol: the labels stand on
    // the paper beside the chart, none left out.
    document.Source.Background = true;
    const size_t before = pdf().Content.size();
    document.WritePDFBackStitchSheets(0, 0, 40, 30, true);
    for (const char* label : {"((1)) Tj", "((3x2W)) Tj", "((4)) Tj"})
        EXPECT_NE(pdf().Content.find(label, before), std::string::npos) << label;
    EXPECT_TRUE(Has(pdf().Content.substr(before), "(3 of 328 Stitches on this Page.) Tj"));
    End();
}

TEST_F(PDFDocumentPages, DetailedKeyJoinsTheEstimatesWithOr)
{
    PDFChartFixture chart;
    chart.UsedThreads[1].Count = 2000;   // 1570 stitches per skein at 14 count, two strands
    PDFDocument& document = Begin(chart, "key.pdf");
    document.WritePDFDetailedKey(0, 0.21);
    EXPECT_TRUE(Has(pdf().Content, "(2 or 1.3) Tj"));
    EXPECT_TRUE(Has(pdf().Content, "(Approx Number of Skeins) Tj"));
    EXPECT_EQ(pdf().Font.Name, "Helvetica");
    EXPECT_FALSE(pdf().TextOpen);
    // A page beyond the section is still a page.
    document.WritePDFDetailedKey(5, 0.21);
    EXPECT_EQ(pdf().NextPage, 3);
    End();
}

TEST_F(PDFDocumentPages, UnstitchedFabricBackStitchesAreInTheKey)
{
    // White back stitches on the unstitched white fabric: 10 cells at two strands.
    PDFChartFixture chart;
    chart.MakeBlendMode();
    BackStitchData white;
    white.EndX = 10;
    white.Colour = 0xFFFFFF;
    white.NumberOfThreads = 2;
    chart.BackStitches.push_back(white);
    chart.UsedThreads[0].Count += 20;
    PDFDocument& document = Begin(chart, "fabric.pdf");
    document.WritePDFDetailedKey(0, 0.21);
    // The fabric's line, with the thread of its back stitches only ...
    EXPECT_TRUE(Has(pdf().Content, "(White) Tj"));
    EXPECT_TRUE(Has(pdf().Content, "(20) Tj"));
    // ... and its thread among the totals as the key names it, not the
    // range's thread of its colour.
    document.WritePDFDetailedKey(1, 0.21);
    EXPECT_TRUE(Has(pdf().Content, "(White) Tj"));
    EXPECT_TRUE(Has(pdf().Content, "(20) Tj"));
    EXPECT_FALSE(Has(pdf().Content, "(Winter White) Tj"));
    End();
}

TEST_F(PDFDocumentPages, BlendTotalsAndTables)
{
    PDFChartFixture chart;
    chart.MakeBlendMode();
    chart.UsedThreads[1].Count = 2000;
    PDFDocument& document = Begin(chart, "blend.pdf");
    const int keyPages = document.CountPDFKeyPages(0.21);
    ASSERT_EQ(keyPages, 2);
    document.WritePDFDetailedKey(1, 0.21);
    EXPECT_TRUE(Has(pdf().Content, "(2  or 1.3) Tj"));

    document.WritePDFStitchInfo(0);
    // A blend's name that lists alternatives shows the first; the colour key
    // shows the blend's two threads beside its symbol.
    EXPECT_TRUE(Has(pdf().Content, "(Ecru + Light"));
    EXPECT_FALSE(Has(pdf().Content, "Snow White"));
    EXPECT_TRUE(Has(pdf().Content, " re"));
    EXPECT_FALSE(pdf().TextOpen);

    ASSERT_GE(document.Tables.BlendKeyLayout.PageCount, 1);
    document.WritePDFThreadsPerPage(0, document.Symbols.Tick, document.Symbols.Cross);
    EXPECT_TRUE(Has(pdf().Content, "(Thread Used On Page) Tj"));
    EXPECT_FALSE(pdf().TextOpen);
    End();
}

TEST_F(PDFDocumentPages, StitchInfoLeavesNoRowForTheUnstitchedFabric)
{
    // The fabric left unstitched has no stitches to count: the table starts
    // with entry 1 a row below its headings, as every row follows the one above.
    for (const bool blends : {false, true}) {
        PDFChartFixture chart;
        if (blends)
            chart.MakeBlendMode();
        PDFDocument& document = Begin(chart, blends ? "fabricrow-blends.pdf" : "fabricrow.pdf");
        document.WritePDFStitchInfo(0);
        // Where each text line stands: "1 0 0 1 x y Tm", its colour, "(text) Tj".
        std::map<std::string, double> top;
        static const QRegularExpression line(R"re(1 0 0 1 [\d.]+ ([\d.]+) Tm \r\n[^\r]*\r\n\(([^)]*)\) Tj)re");
        for (auto m = line.globalMatch(QString::fromStdString(pdf().Content)); m.hasNext();) {
            const QRegularExpressionMatch text = m.next();
            top.emplace(text.captured(2).toStdString(), text.captured(1).toDouble());
        }
        ASSERT_TRUE(top.count("Ref#") && top.count("1") && top.count("2")) << blends;
        EXPECT_NEAR(top["Ref#"] - top["1"], top["1"] - top["2"], 72 / 25.4 + 0.01)
            << (blends ? "blends" : "threads") << ": a gap between the headings and the first row";
        End();
    }
}

TEST_F(PDFDocumentPages, StitchInfoCountsEachEntryAsTheKeyDoes)
{
    // A back stitch in the fabric's thread makes the unstitched fabric a row
    // of its own; every row counts the entry's cells and its back stitches'
    // thread, as the key does.
    for (const bool blends : {false, true}) {
        PDFChartFixture chart;
        if (blends)
            chart.MakeBlendMode();
        chart.BackStitches = {{0, 0, 15, 0, 0, chart.UsedThreads[0].Colour, 1, 1},
                              {30, 5, 38, 11, 4, chart.UsedThreads[4].Colour, 2, 2}};
        const int32_t fabricCells = chart.UsedThreads[0].Count;
        for (const BackStitchData& b : chart.BackStitches)
            chart.UsedThreads[size_t(b.ThreadIndex)].Count += BackStitchThreadLength(b);
        PDFDocument& document = Begin(chart, blends ? "counts-blends.pdf" : "counts.pdf");
        ASSERT_EQ(document.Grid.PagesAcross * document.Grid.PagesDown, 1);
        document.WritePDFStitchInfo(0);
        // The texts of each line, left to right.
        std::map<double, std::map<double, std::string>> lines;
        static const QRegularExpression text(R"re(1 0 0 1 ([\d.]+) ([\d.]+) Tm \r\n[^\r]*\r\n\(([^)]*)\) Tj)re");
        for (auto m = text.globalMatch(QString::fromStdString(pdf().Content)); m.hasNext();) {
            const QRegularExpressionMatch t = m.next();
            lines[t.captured(2).toDouble()][t.captured(1).toDouble()] = t.captured(3).toStdString();
        }
        std::map<std::string, std::string> counts;   // Ref#: the page's count
        for (const auto& [y, line] : lines)
            if (line.size() >= 4 && line.begin()->second != "Ref#")
                counts[line.begin()->second] = line.rbegin()->second;
        const std::map<std::string, std::string> expected = {
            {"0", std::to_string(chart.UsedThreads[0].Count - fabricCells)},
            {"1", std::to_string(chart.UsedThreads[1].Count)},
            {"2", std::to_string(chart.UsedThreads[2].Count)},
            {"3", std::to_string(chart.UsedThreads[3].Count)},
            {"4", std::to_string(chart.UsedThreads[4].Count)}};
        EXPECT_EQ(counts, expected) << (blends ? "blends" : "threads");
        End();
    }
}

// A key of a hundred thousand entries and more: on the last page of the
// detailed key and of the stitch information, the largest Ref# number ends
// before the Shape column, as poppler finds the words.
TEST_F(PDFDocumentPages, SixDigitRefNumbersEndBeforeTheShapes)
{
    PDFChartFixture chart;
    while (chart.UsedThreads.size() < 100001) {
        DMCColourData unknown;
        unknown.Number = unknown.Name = "Unknown";
        unknown.Colour = 0x010000 + int32_t(chart.UsedThreads.size());   // on no stitch of the chart
        chart.UsedThreads.push_back(unknown);
    }
    PDFDocument& document = Begin(chart, "refs.pdf");
    document.WritePDFDetailedKey(document.CountPDFKeyPages(PDFDocument::KeyRowGap) - 1, PDFDocument::KeyRowGap);
    const keypagelayout& info = document.Tables.KeyLayout;
    document.WritePDFStitchInfo((info.PagesDown - 1) * info.PagesAcross);
    End();
    QProcess words;
    words.start("pdftotext", {"-bbox", path("refs.pdf"), "-"});
    ASSERT_TRUE(words.waitForFinished(HangGuardMs));
    const QString html = QString::fromUtf8(words.readAllStandardOutput());
    // Each page's "100000" and "Shape", by their left and right edges.
    std::map<int, std::map<QString, std::pair<double, double>>> pages;
    static const QRegularExpression word(R"re(<page |<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    int page = 0;
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const QRegularExpressionMatch w = m.next();
        if (w.captured(0) == "<page ")
            ++page;
        else
            pages[page][w.captured(3)] = {w.captured(1).toDouble(), w.captured(2).toDouble()};
    }
    ASSERT_EQ(pages.size(), 2u);
    for (auto& [number, found] : pages) {
        SCOPED_TRACE(number == 1 ? "detailed key" : "stitch information");
        ASSERT_TRUE(found.count("100000") && found.count("Shape"));
        EXPECT_LE(found["100000"].second, found["Shape"].first);
    }
}

TEST_F(PDFDocumentPages, TableRowsStandAtWholeMillimetres)
{
    PDFChartFixture chart;
    chart.Background = true;
    PDFDocument& document = Begin(chart, "rows.pdf");
    keypagelayout& k = document.Tables.KeyLayout;
    k.UnitsPerMm = 10;
    k.Top = 100;
    k.RowPitch = 46;
    k.RowHeight = 40;
    k.RowsPerPage = 3;
    document.WritePDFStitchInfo(0);
    // Rows at 19.2, 23.8 and 28.4 mm start at 19, 23 and 28 mm (font 10 points).
    for (const char* y : {" 778.019 Tm", " 766.680 Tm", " 752.507 Tm"})
        EXPECT_TRUE(Has(pdf().Content, y)) << y;
    End();

    // Outside blend mode the thread table adds no page.
    const int32_t pages = pdf().NextPage;
    document.WritePDFThreadsPerPage(0, 0, 0);
    EXPECT_EQ(pdf().NextPage, pages);
}

TEST_F(PDFDocumentPages, FabricDetailsWithoutBrackets)
{
    PDFChartFixture chart(140, 100);
    chart.Definition.ChartFont = "Tahoma";
    chart.Settings.Complexity.Samples = 140;
    chart.Settings.Complexity.Histogram = {0, 40, 60, 30, 10};
    PDFDocument& document = Begin(chart, "fabric.pdf");
    document.Source.FabricCountText = "14";
    document.WritePDFFabricDetails();
    const std::string& content = pdf().Content;
    EXPECT_TRUE(Has(content, "(25.4cm 10 Inches, 140 Stitches Wide.) Tj"));
    EXPECT_TRUE(Has(content, "(38.1cm 15 Inches Wide.) Tj"));
    EXPECT_EQ(pdf().Fonts.front().BaseFont, "Tahoma");
    EXPECT_EQ(pdf().Images.size(), 1u);   // the graph: the page shows no symbol
    End();
}

TEST_F(PDFDocumentPages, MockupPageFindsAPaperForFullSize)
{
    const struct {
        bool fullSize;
        const char* title;
        double pageWidth;
    } cases[] = {
        {true, "(Mock-up of Stitched Image, Scale 1:1 on A2 paper.) Tj", 594},
        {false, "(Mock-up of Stitched Image, Scale 1:2.42 on A4 paper) Tj", 210},
    };
    for (const auto& c : cases) {
        PDFChartFixture chart(280, 200);
        chart.Settings.MockupFullSize = c.fullSize;
        chart.Settings.MockupPicture = platform::Bitmap(280, 200);
        PDFDocument& document = Begin(chart, c.fullSize ? "full.pdf" : "scaled.pdf");
        document.WritePDFMockupPage();
        EXPECT_TRUE(Has(pdf().Content, c.title)) << pdf().Content.substr(0, 600);
        EXPECT_DOUBLE_EQ(pdf().PageWidth, c.pageWidth);
        // The chart font is used as it is named.
        EXPECT_EQ(pdf().Fonts.back().BaseFont, "Arial");
        End();
    }
}

// The page numbers of the contents page's index, as poppler finds the words:
// every page's number once, inside its tile (or beside the picture next to a
// last row or column too thin for it), none touching another, for charts
// whose last row and column are 5 stitches, coarse and fine, in a small and
// a large list font.
TEST_F(PDFDocumentPages, PageIndexNumbersEveryPageOnceInsideItsTile)
{
    // A5 portrait, and landscape under a list of every section in a large
    // font, which leaves the index little room; Ledger (Tabloid sideways)
    // with top and bottom margins that leave little height under the list
    // but the page's width beside it.
    struct Font {
        const char* name;
        int titleSize;
        int orientation;
        int paper = 5;
        double topAndBottom = 10;   // mm
    } fonts[] = {{"Courier New", 8, 0}, {"Arial", 16, 0}, {"Courier New", 16, 1}, {"Arial", 16, 1, 12, 92}};
    int files = 0;
    for (const char* count : {"5", "14"})
        for (const Font& font : fonts) {
            const std::string paper =
                    font.paper == 5 ? "" : ", Tabloid, margins " + std::to_string(int(font.topAndBottom));
            const std::string where = std::string("count ") + count + ", " + font.name + " " +
                                      std::to_string(font.titleSize) + (font.orientation ? " landscape" : "") + paper;
            pagesizedata size = GetOrientedPaperSize(font.paper, font.orientation);
            size.Dpi = 72;
            const auto setUp = [&](PDFChartFixture& chart) {
                printout& d = chart.Definition;
                d.LeftMargin = d.RightMargin = 10;
                d.TopMargin = d.BottomMargin = font.topAndBottom;
                d.ChartFont = font.name;
                d.TitleSize = font.titleSize;
                d.FrontSheet = d.ContentsPage = d.ColourChart = d.MonochromeChart = d.DetailedKey = d.StitchInfo =
                    d.FabricDetails = d.Mockup = true;
                chart.Settings.PDFPage = size;
                chart.Settings.PrintCountText = count;
            };
            // Three pages and 5 stitches a side, with the stitches a page holds for a chart of that size.
            pagegrid pages;
            for (int pass = 0; pass < 3; ++pass) {
                PDFChartFixture probe(3 * std::max(1, pages.StitchesAcross) + 5, 3 * std::max(1, pages.StitchesDown) + 5);
                setUp(probe);
                pages = LayoutPDFPages(probe.Definition, size, probe.Source(), count, true);
            }
            PDFChartFixture chart(3 * pages.StitchesAcross + 5, 3 * pages.StitchesDown + 5);
            setUp(chart);
            const QString file = QString("index%1.pdf").arg(files++), name = path(file);
            PDFDocument& document = Begin(chart, file);
            SetPDFPaper(pdf(), size);
            document.WritePDFFrontSheet();
            document.WritePDFContentsPage();
            const pagegrid grid = document.Grid;
            End();
            ASSERT_EQ(chart.Picture.Width() % grid.StitchesAcross, 5) << where;
            ASSERT_EQ(chart.Picture.Height() % grid.StitchesDown, 5) << where;

            // The picture's red frame, as drawn at 144 dots an inch, in points.
            QTemporaryDir folder;
            QProcess render;
            render.start("pdftoppm", {"-r", "144", "-f", "2", "-l", "2", "-png", name, folder.filePath("page")});
            render.waitForFinished(HangGuardMs);
            const QStringList shots = QDir(folder.path()).entryList({"page*.png"});
            ASSERT_EQ(shots.size(), 1) << where;
            const QImage shot(folder.filePath(shots.front()));
            QRect red;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                        red |= QRect(x, y, 1, 1);
                }
            ASSERT_FALSE(red.isEmpty()) << where;
            PageIndexTiles tiles;
            tiles.Picture = QRectF(red.x() / 2.0, red.y() / 2.0, red.width() / 2.0, red.height() / 2.0);
            tiles.ChartWidth = chart.Picture.Width();
            tiles.ChartHeight = chart.Picture.Height();
            tiles.StitchesAcross = grid.StitchesAcross;
            tiles.StitchesDown = grid.StitchesDown;
            tiles.PagesAcross = grid.PagesAcross;
            tiles.PagesDown = grid.PagesDown;

            QProcess text;
            text.start("pdftotext", {"-bbox", "-f", "2", "-l", "2", name, "-"});
            text.waitForFinished(HangGuardMs);
            const QString html = QString::fromUtf8(text.readAllStandardOutput());
            static const QRegularExpression word(
                R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
            std::vector<PageIndexNumber> numbers;
            for (auto m = word.globalMatch(html); m.hasNext();) {
                const QRegularExpressionMatch w = m.next();
                bool digits = false;
                w.captured(5).toInt(&digits);
                // The index's numbers: none left of or above its picture.
                if (digits && w.captured(1).toDouble() >= tiles.Picture.left() - 1 &&
                    w.captured(2).toDouble() >= tiles.Picture.top() - 1)
                    numbers.push_back({w.captured(5), QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                                             QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))});
            }
            ExpectPageIndexNumbersReadable(numbers, tiles, 1, where);
            // At the least size or larger (the text reader boxes a Courier New
            // number 0.79 of its size high), inside the margins.
            const double margin = 10 * 72 / 25.4, topAndBottom = font.topAndBottom * 72 / 25.4;
            for (const PageIndexNumber& n : numbers) {
                EXPECT_GE(n.Box.height(), 0.78 * PageIndexLeastLabelSize) << where << ": " << n.Text.toStdString();
                EXPECT_TRUE(QRectF(QPointF(margin, topAndBottom), QPointF(size.Width * 72 / 25.4 - margin,
                                                                          size.Height * 72 / 25.4 - topAndBottom))
                                    .contains(n.Box))
                        << where << ": " << n.Text.toStdString();
            }
        }
}

TEST_F(PDFDocumentPages, CentreOnAPageBoundaryIsMarkedOnBothPages)
{
    // A 60 x 40 chart split at its centre column 30, then at its centre row
    // 20: every page writes both centre lines' signs and the star (count 10:
    // 0.508 mm) where they cross, chart sheets and back-stitch sheets alike.
    PDFChartFixture chart(60, 40);
    chart.BackStitches.clear();   // no thread's line as wide as the star's
    PDFDocument& document = Begin(chart, "centre.pdf");
    // Each sheet begins a page of its own: the content is that page's.
    const auto marked = [&](const char* what) {
        EXPECT_EQ(Occurrences(pdf().Content, "(C) Tj"), 2u) << what;
        EXPECT_TRUE(Has(pdf().Content, "1.44 w")) << what;
    };
    for (const auto& [across, down, pagesAcross, pagesDown] : {std::array{30, 40, 2, 1}, std::array{60, 20, 1, 2}}) {
        SCOPED_TRACE("pages of " + std::to_string(across) + " x " + std::to_string(down));
        document.Grid.StitchesAcross = across;
        document.Grid.StitchesDown = down;
        // The first page alone, then both: the last written is the second.
        document.Grid.PagesAcross = document.Grid.PagesDown = 1;
        document.WritePDFChartSheets();
        marked("chart sheet 1");
        document.Grid.PagesAcross = pagesAcross;
        document.Grid.PagesDown = pagesDown;
        document.WritePDFChartSheets();
        marked("chart sheet 2");
        document.WritePDFBackStitchSheets(0, 0, across, down, false);
        marked("back-stitch sheet 1");
        document.WritePDFBackStitchSheets(pagesDown - 1, pagesAcross - 1, across, down, false);
        marked("back-stitch sheet 2");
    }
    End();
}

}   // namespace test_PDFDocumentPages
