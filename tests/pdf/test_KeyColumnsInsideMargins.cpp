// Every word of the PDF's detailed key, stitch tables, chart sheets and back-stitch sheets
// ends inside the right margin, whatever the paper, its orientation, the
// margins and the key's length, with long thread and blend names, as poppler
// finds the words on the written pages; and every word and every drop of ink
// of the fabric details page lies within the margins, whatever the chart font,
// and of the front sheet and mock-up page, whatever the length of their titles.
#include "document/PaperSize.h"
#include "pdf/PDFDocumentLayout.h"
#include "tests/pdf/PDFTestSupport.h"
#include "tests/pdf/test_PDFDocumentFixture.h"
#include "tests/support/LongKey.h"
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The long key without its back stitches, the unstitched fabric counted as stitched.
void MakeLongKey(PDFChartFixture& chart, int entries)
{
    LongKeyChart key(entries);
    chart.Picture = key.Picture;
    chart.UsedThreads = key.UsedThreads;
    chart.RangeThreads = key.RangeThreads;
    chart.KeyXRef = key.KeyXRef;
    chart.RangeBlends = key.RangeBlends;
    chart.BackStitches.clear();
    chart.Background = true;
}

// The long key's back stitches.
void AddBackStitches(PDFChartFixture& chart)
{
    chart.BackStitches = LongKeyChart(int(chart.UsedThreads.size())).BackStitches;
}

struct Paper {
    int32_t Type;
    const char* Name;
};
constexpr Paper Papers[] = {{5, "A5"}, {4, "A4"}, {13, "Letter"}, {0, "A0"}};

// None, 10 mm, or the largest margins the page size dialog accepts on this
// paper: they leave the least readable page, ten stitches a side with their
// numbers, and a tenth of a millimetre.
void SetMargins(PDFChartFixture& chart, int kind, const pagesizedata& size)
{
    printout& d = chart.Definition;
    d.LeftMargin = d.RightMargin = d.TopMargin = d.BottomMargin = kind == 1 ? 10 : 0;
    if (kind == 2) {
        const MarginFit least = LayoutPDFPageGrid(d, size, chart.Source(), chart.Settings.PrintCountText, true).Fit;
        d.LeftMargin = d.RightMargin = std::floor((size.Width - least.NeededWidth) / 2 * 10) / 10;
        d.TopMargin = d.BottomMargin = std::floor((size.Height - least.NeededHeight) / 2 * 10) / 10;
    }
}

// A coarse and a fine printed chart.
constexpr const char* ChartCounts[] = {"5", "14"};

std::string Where(const Paper& paper, int orientation, int margins, int entries, const std::string& count)
{
    return std::string(paper.Name) + (orientation ? " landscape" : " portrait") + " margins " +
           std::to_string(margins) + " entries " + std::to_string(entries) + " count " + count;
}

// A word poppler finds on the file's pages, its page (from 1) and its edges in points.
struct Word {
    QString Text;
    int Page = 0;
    double Left = 0, Right = 0;
    double Top = 0, Bottom = 0;
};

std::vector<Word> WordEdges(const QString& file)
{
    QProcess process;
    process.start("pdftotext", {"-bbox", file, "-"});
    process.waitForFinished(60000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    std::vector<Word> words;
    static const QRegularExpression word(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    int page = 0;
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const QRegularExpressionMatch w = m.next();
        if (w.captured(0) == "<page ")
            ++page;
        else
            words.push_back({w.captured(5), page, w.captured(1).toDouble(), w.captured(3).toDouble(),
                             w.captured(2).toDouble(), w.captured(4).toDouble()});
    }
    return words;
}

// The first page of `file` rendered in grey at `dpi`.
QImage RenderedPage(const QString& file, int dpi)
{
    QProcess process;
    const QString picture = file + "-page";
    process.start("pdftoppm", {"-r", QString::number(dpi), "-gray", "-png", "-singlefile", "-f", "1", "-l", "1",
                               file, picture});
    process.waitForFinished(60000);
    return QImage(picture + ".png");
}

// Every word and every drop of ink of the first page of `file` lies within
// the margins of `d`, a pixel's rounding allowed.
void ExpectFirstPageInsideMargins(const QString& file, const pagesizedata& size, const printout& d,
                                  const std::string& where)
{
    const double pointsPerMm = 72 / 25.4;
    const QRectF within(QPointF(std::trunc(d.LeftMargin) * pointsPerMm, std::trunc(d.TopMargin) * pointsPerMm),
                        QPointF((size.Width - d.RightMargin) * pointsPerMm, (size.Height - d.BottomMargin) * pointsPerMm));
    const auto words = WordEdges(file);
    for (const Word& w : words)
        EXPECT_TRUE(w.Page != 1 || within.adjusted(-0.5, -0.5, 0.5, 0.5)
                                       .contains(QRectF(QPointF(w.Left, w.Top), QPointF(w.Right, w.Bottom))))
            << where << ": " << w.Text.toStdString() << " at " << w.Left << "," << w.Top << " to " << w.Right << ","
            << w.Bottom;

    constexpr int Dpi = 36;
    const QImage page = RenderedPage(file, Dpi);
    ASSERT_FALSE(page.isNull()) << where;
    const double dotsPerMm = Dpi / 25.4;
    const QRect inked(QPoint(int(std::floor(within.left() / pointsPerMm * dotsPerMm)) - 1,
                             int(std::floor(within.top() / pointsPerMm * dotsPerMm)) - 1),
                      QPoint(int(std::ceil(within.right() / pointsPerMm * dotsPerMm)) + 1,
                             int(std::ceil(within.bottom() / pointsPerMm * dotsPerMm)) + 1));
    int outside = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            outside += !inked.contains(x, y) && qGray(page.pixel(x, y)) < 250;
    EXPECT_EQ(outside, 0) << where << ": pixels inked beyond the margins";
}

}   // namespace

class KeyColumnsInsideMargins : public PDFDocumentTest {};

TEST_F(KeyColumnsInsideMargins, EveryPaperAndMargin)
{
    int file = 0;
    for (const int entries : {1, 245, 600}) {
        PDFChartFixture chart;
        MakeLongKey(chart, entries);
        for (const Paper& paper : Papers)
            for (const int orientation : {0, 1})
                for (const int margins : {0, 1, 2})
                    for (const char* count : ChartCounts)
                        for (const bool blends : {false, true}) {
                            pagesizedata size = GetOrientedPaperSize(paper.Type, orientation);
                            size.Dpi = 72;   // small symbol pictures: the columns are what is measured
                            printout& d = chart.Definition;
                            chart.Settings.PrintCountText = count;
                            SetMargins(chart, margins, size);
                            d.ColourChart = d.MonochromeChart = d.FrontSheet = d.ContentsPage = d.BackStitches = false;
                            d.FabricDetails = d.Mockup = false;
                            d.StitchInfo = true;
                            chart.Blends = blends;
                            chart.Settings.PDFPage = size;
                            const std::string where = Where(paper, orientation, margins, entries, count) +
                                                      (blends ? " blends" : "");

                            const QString name = path(QString("key%1.pdf").arg(file++));
                            auto pdf = makeWriter();
                            SetPDFPaper(*pdf, size);
                            ASSERT_TRUE(pdf->BeginDoc(name));
                            const DocumentSource source = chart.Source();
                            PDFDocument document(*pdf, chart.Definition, source, chart.Settings);
                            document.MakePDFSymbolImages();
                            document.Prepare();
                            // The first and last page of the key and of the totals.
                            const int pages = document.CountPDFKeyPages(PDFKeyRowGap);
                            const int rows = PDFKeyRowsPerPage(*pdf, PDFKeyRowGap, d, chart.Settings.PrintCountText);
                            const int linePages = PagesFor(entries, rows);
                            for (const int page : {0, linePages - 1, linePages, pages - 1})
                                if (page >= 0 && page < pages)
                                    document.WritePDFDetailedKey(page, PDFKeyRowGap);
                            // The first and last page of the stitches per chart page and of the threads per page.
                            const int infoPages = document.Tables.KeyLayout.PageCount;
                            for (const int page : {0, infoPages - 1})
                                if (page >= 0)
                                    document.WritePDFStitchInfo(page);
                            const int threadPages = blends ? document.Tables.BlendKeyLayout.PageCount : 0;
                            for (const int page : {0, threadPages - 1})
                                if (page >= 0)
                                    document.WritePDFThreadsPerPage(page, document.Symbols.Tick,
                                                                    document.Symbols.Cross);
                            ASSERT_TRUE(pdf->EndDoc());

                            const double right = (size.Width - d.RightMargin) * 72 / 25.4;
                            const auto words = WordEdges(name);
                            ASSERT_FALSE(words.empty()) << where;
                            for (const Word& w : words)
                                EXPECT_LE(w.Right, right + 0.5) << where << ": " << w.Text.toStdString();
                            EXPECT_TRUE(
                                std::any_of(words.begin(), words.end(), [](const Word& w) { return w.Text == "P1"; }))
                                << where << ": the stitches of chart page 1";
                            // The file's structure is not what this test reads: one kept is checked at the end.
                            if (file > 1)
                                QFile::remove(name);
                        }
    }
}

TEST_F(KeyColumnsInsideMargins, ChartAndBackStitchSheetsOfEveryPaperAndMargin)
{
    int file = 0;
    for (const int entries : {1, 245, 600}) {
        PDFChartFixture chart;
        MakeLongKey(chart, entries);
        AddBackStitches(chart);
        for (const Paper& paper : Papers)
            for (const int orientation : {0, 1})
                for (const int margins : {0, 1, 2})
                    for (const char* count : ChartCounts) {
                        pagesizedata size = GetOrientedPaperSize(paper.Type, orientation);
                        size.Dpi = 72;
                        printout& d = chart.Definition;
                        chart.Settings.PrintCountText = count;
                        SetMargins(chart, margins, size);
                        d.LabelBackStitches = true;
                        chart.Settings.PDFPage = size;
                        const std::string where = Where(paper, orientation, margins, entries, count);

                        const QString name = path(QString("sheets%1.pdf").arg(file++));
                        auto pdf = makeWriter();
                        SetPDFPaper(*pdf, size);
                        ASSERT_TRUE(pdf->BeginDoc(name));
                        const DocumentSource source = chart.Source();
                        ASSERT_FALSE(
                            LayoutPDFPageGrid(d, size, source, chart.Settings.PrintCountText, true).Fit.GaveWay)
                            << where;
                        PDFDocument document(*pdf, d, source, chart.Settings);
                        document.MakePDFSymbolImages();
                        document.Prepare();
                        const pagegrid grid = document.Grid;
                        // The first page and the last across, which ends at the chart's right edge.
                        for (const int column : {0, grid.PagesAcross - 1}) {
                            document.Settings.SelectedPage = column + 1;
                            document.WritePDFChartSheets();
                            document.WritePDFBackStitchSheets(0, column, grid.StitchesAcross, grid.StitchesDown, true);
                        }
                        ASSERT_TRUE(pdf->EndDoc());

                        // A chart sheet (odd pages) takes its margins in whole millimetres, a
                        // back-stitch sheet as they stand.
                        const auto words = WordEdges(name);
                        ASSERT_FALSE(words.empty()) << where;
                        for (const Word& w : words) {
                            const bool chartSheet = w.Page % 2 == 1;
                            const double l = chartSheet ? std::trunc(d.LeftMargin) : d.LeftMargin;
                            const double r = chartSheet ? std::trunc(d.RightMargin) : d.RightMargin;
                            const std::string what = where + " page " + std::to_string(w.Page) + ": " +
                                                     w.Text.toStdString();
                            EXPECT_GE(w.Left, l * 72 / 25.4 - 0.5) << what;
                            EXPECT_LE(w.Right, (size.Width - r) * 72 / 25.4 + 0.5) << what;
                        }
                        QFile::remove(name);
                    }
    }
}

TEST_F(KeyColumnsInsideMargins, FabricDetailsOfEveryPaperMarginAndFont)
{
    PDFChartFixture chart(140, 100);
    chart.Settings.Complexity.Stats.MaxColours = 12;
    chart.Settings.Complexity.Stats.MinColours = 1;
    chart.Settings.Complexity.Histogram.assign(101, 0);
    for (int i = 1; i <= 12; ++i)
        chart.Settings.Complexity.Histogram[size_t(i)] = 13 - i;
    chart.Settings.Complexity.Samples = 78;
    int file = 0;
    for (const Paper& paper : Papers)
        for (const int orientation : {0, 1})
            for (const int margins : {0, 1, 2})
                for (const int font : {8, 12, 14}) {
                    const bool half = font == 12;
                    pagesizedata size = GetOrientedPaperSize(paper.Type, orientation);
                    size.Dpi = 72;
                    printout& d = chart.Definition;
                    d.ChartFont = "Courier New";
                    d.ChartFontSize = font;
                    chart.Settings.PrintCountText = "14";
                    SetMargins(chart, margins, size);
                    chart.Settings.PDFPage = size;
                    const std::string where = Where(paper, orientation, margins, 0, "14") + " font " +
                                              std::to_string(font);

                    const QString name = path(QString("fabric%1.pdf").arg(file++));
                    auto pdf = makeWriter();
                    SetPDFPaper(*pdf, size);
                    ASSERT_TRUE(pdf->BeginDoc(name));
                    DocumentSource source = chart.Source();
                    source.StitchTypeText = half ? "half cross (tent stitch)" : "full cross";
                    source.Background = true;
                    PDFDocument document(*pdf, d, source, chart.Settings);
                    document.WritePDFFabricDetails();
                    ASSERT_TRUE(pdf->EndDoc());

                    const auto words = WordEdges(name);
                    ASSERT_FALSE(words.empty()) << where;
                    const QString lastWord = half ? "stitch)." : "cross.";
                    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const Word& w) { return w.Text == lastWord; }))
                        << where << ": the stitches' line written whole";
                    ExpectFirstPageInsideMargins(name, size, d, where);
                    QFile::remove(name + "-page.png");
                    if (file > 1)
                        QFile::remove(name);
                }
}

TEST_F(KeyColumnsInsideMargins, FrontSheetAndMockupOfLongTitles)
{
    const std::string title = "Ultra Very Dark Antique Mauve Violet Grey Sampler of Many Colours and Long Words";
    int file = 0;
    for (const Paper& paper : {Papers[0], Papers[2]})
        for (const int orientation : {0, 1}) {
            PDFChartFixture chart(300, 168);
            pagesizedata size = GetOrientedPaperSize(paper.Type, orientation);
            size.Dpi = 300;
            chart.Settings.PDFPage = size;
            chart.Settings.MockupPicture = platform::Bitmap(1800, 1008);
            chart.Settings.MockupPicture.Fill(0x80A0C0);
            printout& d = chart.Definition;
            d.LeftMargin = d.RightMargin = d.TopMargin = d.BottomMargin = 10;
            d.Title = d.ImageCopyright = d.ChartCopyright = title;
            d.TitleSize = 28;
            d.ImageFontSize = d.ChartCopyrightFontSize = 16;
            d.ChartFont = "Courier New";
            d.ChartFontSize = 16;
            const std::string where = std::string(paper.Name) + (orientation ? " landscape" : " portrait");
            for (const bool front : {true, false}) {
                const QString name = path(QString("titles%1.pdf").arg(file++));
                auto pdf = makeWriter();
                SetPDFPaper(*pdf, size);
                ASSERT_TRUE(pdf->BeginDoc(name));
                const DocumentSource source = chart.Source();
                PDFDocument document(*pdf, d, source, chart.Settings);
                if (front)
                    document.WritePDFFrontSheet();
                else
                    document.WritePDFMockupPage();
                ASSERT_TRUE(pdf->EndDoc());
                ExpectFirstPageInsideMargins(name, size, d, where + (front ? " front sheet" : " mock-up"));
                QFile::remove(name + "-page.png");
                QFile::remove(name);
            }
        }
}
