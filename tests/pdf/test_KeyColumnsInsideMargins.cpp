// Every word of the PDF's detailed key, stitch tables, chart sheets and back-stitch sheets
// ends inside the right margin, whatever the paper, its orientation, the
// margins and the key's length, with long thread and blend names, as poppler
// finds the words on the written pages; every word and every drop of ink
// of the fabric details page lies within the margins, whatever the chart font,
// and of the front sheet and mock-up page, whatever the length of their titles;
// and every word and every drop of ink of every page of the whole document,
// as Save PDF File writes it, lies within the margins the user set.
#include "tests/support/HangGuard.h"
#include "tests/support/PdfInfo.h"
#include "platform/PathText.h"
#include "document/BackStitchSheet.h"
#include "document/FrontSheet.h"
#include "document/PaperSize.h"
#include "document/TextPageRoom.h"
#include "pdf/PDFDocumentLayout.h"
#include "platform/Shell.h"
#include "tests/pdf/PDFTestSupport.h"
#include "tests/pdf/test_PDFDocumentFixture.h"
#include "tests/support/ComplexityFigures.h"
#include "tests/support/LongKey.h"
#include "tests/support/FabricThreadInKey.h"
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineF>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>
#include <iterator>
#include <optional>
#include <array>
#include <ostream>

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

// None (0), 10 mm (1), the largest margins the page size dialog accepts on
// this paper (2: they leave the least readable page, ten stitches a side with
// their numbers, and a tenth of a millimetre), half an inch (3), the largest
// left and right margins and none at the top and bottom (4), or uneven ones,
// 10 mm left, 7.3 mm right and 3 mm top and bottom (5); the largest accepted
// again for the sections the definition holds (6).
void SetMargins(PDFChartFixture& chart, int kind, const pagesizedata& size)
{
    printout& d = chart.Definition;
    d.LeftMargin = d.RightMargin = d.TopMargin = d.BottomMargin = kind == 1 ? 10 : kind == 3 ? 12.7 : 0;
    if (kind == 5) {
        d.LeftMargin = 10;
        d.RightMargin = 7.3;
        d.TopMargin = d.BottomMargin = 3;
    }
    if (kind == 2 || kind == 4 || kind == 6) {
        const MarginFit least = LayoutPDFPageGrid(d, size, chart.Source(), chart.Settings.PrintCountText, true).Fit;
        d.LeftMargin = d.RightMargin = std::floor((size.Width - least.NeededWidth) / 2 * 10) / 10;
        if (kind != 4)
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
    process.waitForFinished(HangGuardMs);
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

// A centre line's sign: its "C" and "L" overlap, and poppler may read them as one word.
bool SignWord(const Word& w)
{
    return w.Text == "C" || w.Text == "L" || w.Text == "CL" || w.Text == "LC";
}

// The words of `words` (in page order) that `checked` picks whose boxes cross
// another word's on their page (a tenth of a point allowed): a heading run
// into the next column's, a footer over the grid's row numbers. The "C" and
// "L" of a centre line's sign overlap by design.
std::vector<std::string> WordsOverWords(const std::vector<Word>& words, const std::function<bool(const Word&)>& checked)
{
    const auto box = [](const Word& w) {
        return QRectF(QPointF(w.Left, w.Top), QPointF(w.Right, w.Bottom)).adjusted(0.1, 0.1, -0.1, -0.1);
    };
    const auto sign = SignWord;
    // A page holds thousands of words: only words whose boxes share a height
    // are compared, found by sweeping the page's words from the top down.
    // The pairs are then reported in page order, as comparing every word with
    // every other would list them.
    std::vector<std::pair<size_t, size_t>> pairs;
    std::vector<QRectF> boxes(words.size());
    std::vector<char> picked(words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        boxes[i] = box(words[i]).normalized();
        picked[i] = checked(words[i]);
    }
    const auto crossing = [&](size_t i, size_t j) {
        return picked[i] && (!picked[j] || i < j) && !(sign(words[i]) && sign(words[j])) &&
               boxes[i].intersects(boxes[j]);
    };
    std::vector<size_t> down;
    for (size_t begin = 0, end = 0; begin < words.size(); begin = end) {
        while (end < words.size() && words[end].Page == words[begin].Page)
            ++end;
        down.resize(end - begin);
        for (size_t i = begin; i < end; ++i)
            down[i - begin] = i;
        std::sort(down.begin(), down.end(), [&](size_t a, size_t b) { return boxes[a].top() < boxes[b].top(); });
        for (size_t a = 0; a < down.size(); ++a)
            for (size_t b = a + 1; b < down.size() && boxes[down[b]].top() < boxes[down[a]].bottom(); ++b)
                for (const auto& [i, j] : {std::pair(down[a], down[b]), std::pair(down[b], down[a])})
                    if (crossing(i, j))
                        pairs.emplace_back(i, j);
    }
    std::sort(pairs.begin(), pairs.end());
    std::vector<std::string> found;
    for (const auto& [i, j] : pairs)
        found.push_back("page " + std::to_string(words[i].Page) + ": \"" + words[i].Text.toStdString() + "\" over \"" +
                        words[j].Text.toStdString() + "\"");
    return found;
}

// The words that name a thread the key does not show.
void ExpectOnlyThreadsOfTheKey(const std::vector<Word>& words, const DocumentSource& source, const std::string& where)
{
    const std::vector<QString> hidden = NumbersNotInKey(source);
    for (const Word& w : words)
        EXPECT_TRUE(std::find(hidden.begin(), hidden.end(), w.Text) == hidden.end())
            << where << " page " << w.Page << ": " << w.Text.toStdString() << ", a thread the key does not show";
}

// The centre lines' signs ("C" and "L") among `words` over a number on their page.
void ExpectSignsBesideNumbers(const std::vector<Word>& words, const std::string& where)
{
    std::vector<Word> marks;
    std::copy_if(words.begin(), words.end(), std::back_inserter(marks), [](const Word& w) {
        bool number = false;
        w.Text.toInt(&number);
        return number || SignWord(w);
    });
    const std::vector<std::string> over = WordsOverWords(marks, SignWord);
    EXPECT_TRUE(over.empty()) << where << ": " << over.size() << " centre signs over numbers, first " << over.front();
}

// A centre line as a sheet strokes it: its page (from 1) and its ends in
// points from the page's top-left corner.
struct CentreLine {
    int Page = 0;
    QLineF Line;
};

// The purple strokes of `file`, pages `pageHeight` points high: the centre
// lines. Each page's content is a stream of its own, in page order; the
// writer strokes each segment on its own ("x y m", "x y l") in the stroke
// colour set last ("r g b RG").
std::vector<CentreLine> CentreLines(const QString& file, double pageHeight)
{
    QFile pdf(file);
    EXPECT_TRUE(pdf.open(QIODevice::ReadOnly)) << file.toStdString();
    const QString bytes = QString::fromLatin1(pdf.readAll());
    static const QRegularExpression stream(R"re(<< /Length \d+ 0 R >>\r\nstream\r\n(.*?)endstream)re",
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression stroke(
        R"re(([\d.]+) ([\d.]+) ([\d.]+) RG|([-\d.]+) ([-\d.]+) m \r\n([-\d.]+) ([-\d.]+) l )re");
    std::vector<CentreLine> lines;
    int page = 0;
    for (auto s = stream.globalMatch(bytes); s.hasNext();) {
        const QString content = s.next().captured(1);
        ++page;
        bool purple = false;
        for (auto m = stroke.globalMatch(content); m.hasNext();) {
            const QRegularExpressionMatch op = m.next();
            const auto value = [&op](int i) { return op.captured(i).toDouble(); };
            if (!op.captured(1).isEmpty())
                purple = std::abs(value(1) - 0.5) < 0.01 && value(2) < 0.01 && std::abs(value(3) - 0.5) < 0.01;
            else if (purple)
                lines.push_back({page, QLineF(value(4), pageHeight - value(5), value(6), pageHeight - value(7))});
        }
    }
    return lines;
}

// Each centre line among `lines` has its sign beside it: the column's in the
// band above the grid, the row's right of the grid and, where the column's
// line shows the grid's height, within it (its letters' descent allowed); the
// sign's box less than a cell of `cell` points (and the glyphs' rounding)
// short of the line.
void ExpectSignsBesideTheirLines(const std::vector<Word>& words, const std::vector<CentreLine>& lines, double cell,
                                 const std::string& where)
{
    const double reach = cell + 2;
    const auto isVertical = [](const QLineF& l) { return std::abs(l.x1() - l.x2()) < 0.01; };
    for (const CentreLine& centre : lines) {
        const QLineF& l = centre.Line;
        const bool vertical = isVertical(l);
        const auto across = std::find_if(lines.begin(), lines.end(), [&](const CentreLine& other) {
            return other.Page == centre.Page && isVertical(other.Line);
        });
        bool beside = false;
        for (const Word& c : words) {
            if (c.Page != centre.Page || !SignWord(c) || c.Text == "L")
                continue;
            // The sign's "L" stands right of and below its "C", overlapping it.
            const auto box = [](const Word& w) { return QRectF(QPointF(w.Left, w.Top), QPointF(w.Right, w.Bottom)); };
            QRectF sign = box(c);
            for (const Word& w : words)
                if (w.Page == c.Page && w.Text == "L" && sign.intersects(box(w)))
                    sign |= box(w);
            if (vertical)
                beside = beside || (c.Top < std::min(l.y1(), l.y2()) && sign.left() - reach <= l.x1() &&
                                    l.x1() <= sign.right() + reach);
            else
                beside = beside || (c.Left >= std::max(l.x1(), l.x2()) - 0.5 && sign.top() - reach <= l.y1() &&
                                    l.y1() <= sign.bottom() + reach &&
                                    (across == lines.end() ||
                                     sign.bottom() <= std::max(across->Line.y1(), across->Line.y2()) + 4));
        }
        EXPECT_TRUE(beside) << where << " page " << centre.Page << ": no sign beside the "
                            << (vertical ? "vertical" : "horizontal") << " centre line at "
                            << (vertical ? l.x1() : l.y1()) << " pt";
    }
}

// Four blanks of the chart font of `d`, in points: the least gap between the
// two texts of a sheet's footer side by side.
double FooterBlanks(TPDFObject& pdf, const printout& d)
{
    pdf.Font.Name = PDFBaseFont(d.ChartFont);
    pdf.Font.Size = d.ChartFontSize;
    return pdf.TextWidth("    ") * 72 / 25.4;
}

// The footers of the chart and back-stitch sheets among `words`: clear of what
// the grid writes under it, and the place `blanks` short of its stitches
// where the two stand side by side.
void ExpectSheetFootersClear(const std::vector<Word>& words, double blanks, const std::string& where)
{
    for (size_t i = 0; i + 2 < words.size(); ++i) {
        const Word& place = words[i];
        if (place.Text != "This" || words[i + 1].Text != "is" || words[i + 2].Text != "Page")
            continue;
        std::vector<Word> page;
        std::copy_if(words.begin(), words.end(), std::back_inserter(page),
                     [&place](const Word& w) { return w.Page == place.Page; });
        const std::vector<std::string> over = WordsOverWords(
            page, [&place](const Word& w) { return w.Top >= place.Top - 0.5; });
        EXPECT_TRUE(over.empty()) << where << ": " << over.size() << " footer words over others, first "
                                  << over.front();
        // (Poppler may read the footer's words before or after other texts of the page.)
        const auto column = std::find_if(words.begin(), words.end(), [&place](const Word& w) {
            return w.Page == place.Page && w.Text == "Column" && std::abs(w.Top - place.Top) < 0.5;
        });
        ASSERT_TRUE(column != words.end() && words.end() - column > 3) << where << " page " << place.Page;
        const Word& across = column[3];
        for (const Word& w : words)
            if (w.Page == across.Page && w.Left > across.Right && w.Top < across.Bottom && across.Top < w.Bottom) {
                EXPECT_GE(w.Left - across.Right, blanks - 0.5)
                    << where << " page " << w.Page << ": \"" << across.Text.toStdString() << "\" runs into \""
                    << w.Text.toStdString() << "\"";
            }
    }
}

// Every page of `file` rendered in grey at `dpi`, in page order.
std::vector<QImage> RenderedPages(const QString& file, int dpi)
{
    QTemporaryDir folder;
    QProcess process;
    // Plain grey maps: they take a third less time than compressed pictures.
    process.start("pdftoppm", {"-r", QString::number(dpi), "-gray", file, folder.filePath("page")});
    process.waitForFinished(HangGuardMs);
    std::vector<QImage> pages;
    // The page numbers are padded to one width, so the names sort in page order.
    for (const QString& name : QDir(folder.path()).entryList({"page-*.pgm"}, QDir::Files, QDir::Name))
        pages.emplace_back(folder.filePath(name));
    return pages;
}

// Page `page` of `file` rendered in colour at `dpi`.
QImage RenderedColourPage(const QString& file, int page, int dpi)
{
    QTemporaryDir folder;
    QProcess process;
    process.start("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page),
                               file, folder.filePath("page")});
    process.waitForFinished(HangGuardMs);
    const QStringList names = QDir(folder.path()).entryList({"page-*.ppm"}, QDir::Files);
    return names.isEmpty() ? QImage() : QImage(folder.filePath(names.front()));
}

constexpr double PointsPerMm = 72 / 25.4;

// The room within the margins of `d` on `size`, in points; the left and top
// margins in whole millimetres on a page that takes them so.
QRectF WithinMargins(const pagesizedata& size, const printout& d, bool wholeLeftAndTop = false)
{
    const auto start = [wholeLeftAndTop](double margin) { return wholeLeftAndTop ? std::trunc(margin) : margin; };
    return QRectF(QPointF(start(d.LeftMargin) * PointsPerMm, start(d.TopMargin) * PointsPerMm),
                  QPointF((size.Width - d.RightMargin) * PointsPerMm, (size.Height - d.BottomMargin) * PointsPerMm));
}

// No text of `file` is set below the least fitted size: the tables choose
// every size at 8 points or more, so a smaller one is a size a page made
// smaller to fit. The writer names each text's font and size ("/F1 10 Tf").
void ExpectNoTextBelowLeastSize(const QString& file, const std::string& where)
{
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << where;
    const QString content = QString::fromLatin1(pdf.readAll());
    static const QRegularExpression font(R"re(/(\w+) ([\d.]+) Tf)re");
    int below = 0;
    QString first;
    for (auto m = font.globalMatch(content); m.hasNext();) {
        const QRegularExpressionMatch f = m.next();
        if (f.captured(2).toDouble() < LeastFittedTextSize && below++ == 0)
            first = f.captured(0);
    }
    EXPECT_EQ(below, 0) << where << ": texts below the least size, the first " << first.toStdString();
}

// Every word and every drop of ink of every page of `file` lies within
// `within(page)` (pages from 1, points), a pixel's rounding allowed. Returns
// the words.
std::vector<Word> ExpectEveryPageInsideMargins(const QString& file, const std::function<QRectF(int)>& within,
                                               const std::string& where)
{
    ExpectNoTextBelowLeastSize(file, where);
    const std::vector<Word> words = WordEdges(file);
    for (const Word& w : words)
        EXPECT_TRUE(within(w.Page).adjusted(-0.5, -0.5, 0.5, 0.5)
                        .contains(QRectF(QPointF(w.Left, w.Top), QPointF(w.Right, w.Bottom))))
            << where << " page " << w.Page << ": " << w.Text.toStdString() << " at " << w.Left << "," << w.Top
            << " to " << w.Right << "," << w.Bottom << " pt, the margins' room " << within(w.Page).left() << ","
            << within(w.Page).top() << " to " << within(w.Page).right() << "," << within(w.Page).bottom();

    constexpr int Dpi = 36;
    const std::vector<QImage> pages = RenderedPages(file, Dpi);
    EXPECT_FALSE(pages.empty()) << where;
    const double dotsPerPoint = Dpi / 72.0;
    for (size_t p = 0; p < pages.size(); ++p) {
        const QImage page = pages[p].convertToFormat(QImage::Format_Grayscale8);
        const QRectF room = within(int(p) + 1);
        const QRect inked(QPoint(int(std::floor(room.left() * dotsPerPoint)) - 1,
                                 int(std::floor(room.top() * dotsPerPoint)) - 1),
                          QPoint(int(std::ceil(room.right() * dotsPerPoint)) + 1,
                                 int(std::ceil(room.bottom() * dotsPerPoint)) + 1));
        int outside = 0;
        QPoint first;
        for (int y = 0; y < page.height(); ++y) {
            const uchar* row = page.constScanLine(y);
            for (int x = 0; x < page.width(); ++x)
                if (row[x] < 250 && !inked.contains(x, y) && outside++ == 0)
                    first = QPoint(x, y);
        }
        EXPECT_EQ(outside, 0) << where << " page " << p + 1 << ": pixels inked beyond the margins, the first at "
                              << first.x() / dotsPerPoint << "," << first.y() / dotsPerPoint << " pt";
    }
    return words;
}

// The long key on a chart that fills its first page on `size` and runs a few
// stitches onto a second page across and down, its sides multiples of 20 so
// that its centre lines are tenth lines (at most MostStitchesASide, to keep
// the documents small), or on a border 600 stitches across and 12 high whose
// page index is wider than most pages; its cells go through the key.
// With the long key's back stitches, and two more whose labels meet the
// margins: one rising from the chart's bottom left corner and one falling to
// its bottom right corner.
constexpr int MostStitchesASide = 160;
void SpreadLongKeyOverPages(PDFChartFixture& chart, const pagesizedata& size, bool border)
{
    const pagegrid grid = LayoutPDFPages(chart.Definition, size, chart.Source(), chart.Settings.PrintCountText, true);
    const auto side = [](int stitches) { return std::min(MostStitchesASide, (stitches + 5 + 19) / 20 * 20); };
    const int width = border ? 600 : side(grid.StitchesAcross);
    const int height = border ? 12 : side(grid.StitchesDown);
    const int entries = int(chart.UsedThreads.size());
    chart.Picture = platform::Bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            chart.Picture.SetPixel(x, y, chart.UsedThreads[size_t((x + y) % entries)].Colour);
    AddBackStitches(chart);
    const float w = float(width), h = float(height);
    chart.BackStitches.push_back({0, h, 1, h - 1, 0, chart.UsedThreads.front().Colour, 2, entries + 1});
    chart.BackStitches.push_back({w - 1, h - 1, w, h, entries - 1, chart.UsedThreads.back().Colour, 3, entries + 2});
}

// Written documents are not opened in a viewer.
struct NoViewer {
    NoViewer() { platform::SetOpenDocumentHook([](const QString&) { return true; }); }
    ~NoViewer() { platform::SetOpenDocumentHook(nullptr); }
    NoViewer(const NoViewer&) = delete;
    NoViewer& operator=(const NoViewer&) = delete;
};

}   // namespace

// One back-stitch sheet of the PDF and the chart sheet of its page: the
// paper and orientation, the margins in mm, the chart count, the fabric
// stitched or not, a document of the sheets alone, the stitches (x1, y1, x2,
// y2, key entry, threads) and the page's row and column, cut to the grid's.
struct PDFSheetCase {
    int32_t Paper = 4;
    int Orientation = 0;
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
    std::string Count = "14";
    bool Background = false, SheetsOnly = false;
    std::vector<std::array<int, 6>> Stitches;
    int Row = 0, Column = 0;
};

std::ostream& operator<<(std::ostream& out, const PDFSheetCase& c)
{
    out << "paper " << c.Paper << (c.Orientation ? " landscape" : " portrait") << ", margins " << c.Left << " "
        << c.Right << " " << c.Top << " " << c.Bottom << ", count " << c.Count
        << (c.Background ? ", stitched" : "") << (c.SheetsOnly ? ", sheets only" : "") << ", page " << c.Row << ","
        << c.Column << ", stitches";
    for (const auto& [x1, y1, x2, y2, entry, threads] : c.Stitches)
        out << " {" << x1 << ", " << y1 << ", " << x2 << ", " << y2 << ", " << entry << ", " << threads << "}";
    return out;
}

class KeyColumnsInsideMargins : public PDFDocumentTest {
protected:
    // The words of the case's two pages outside the margins or over another,
    // and a footer that does not tell of the labels left out; none when the
    // margins still give way.
    std::optional<std::vector<std::string>> SheetMarksFound(const PDFSheetCase& c);
};

TEST_F(KeyColumnsInsideMargins, EveryPaperAndMargin)
{
    int file = 0;
    // The key's length and its chart font: the long key in a large one too.
    struct Key {
        int Entries;
        const char* Font;
        int FontSize;
    };
    constexpr Key Keys[] = {{1, "Arial", 8}, {245, "Arial", 8}, {245, "Courier New", 16}, {600, "Arial", 8}};
    for (const Key& key : Keys) {
        const int entries = key.Entries;
        PDFChartFixture chart;
        MakeLongKey(chart, entries);
        GiveFabricATwinColour(chart);
        for (const Paper& paper : Papers)
            for (const int orientation : {0, 1})
                for (const int margins : {0, 1, 2})
                    for (const char* count : ChartCounts)
                        for (const bool blends : {false, true}) {
                            pagesizedata size = GetOrientedPaperSize(paper.Type, orientation);
                            size.Dpi = 72;   // small symbol pictures: the columns are what is measured
                            printout& d = chart.Definition;
                            d.ChartFont = key.Font;
                            d.ChartFontSize = key.FontSize;
                            chart.Settings.PrintCountText = count;
                            chart.Blends = blends;   // the margins leave room for this key's columns
                            SetMargins(chart, margins, size);
                            d.ColourChart = d.MonochromeChart = d.FrontSheet = d.ContentsPage = d.BackStitches = false;
                            d.FabricDetails = d.Mockup = false;
                            d.StitchInfo = true;
                            // The tables name the fabric's thread for its back stitches alone.
                            chart.Background = !blends;
                            chart.BackStitches = blends ? LongKeyChart(entries).BackStitches
                                                        : std::vector<BackStitchData>();
                            chart.Settings.PDFPage = size;
                            const std::string where = Where(paper, orientation, margins, entries, count) +
                                                      (blends ? " blends " : " ") + key.Font + " " +
                                                      std::to_string(key.FontSize);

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
                            ExpectNoTextBelowLeastSize(name, where);
                            const auto words = WordEdges(name);
                            ASSERT_FALSE(words.empty()) << where;
                            for (const Word& w : words)
                                EXPECT_LE(w.Right, right + 0.5) << where << ": " << w.Text.toStdString();
                            EXPECT_TRUE(
                                std::any_of(words.begin(), words.end(), [](const Word& w) { return w.Text == "P1"; }))
                                << where << ": the stitches of chart page 1";
                            // Every page's names' heading whole, and no word over another.
                            for (int page = 1; page <= words.back().Page; ++page)
                                EXPECT_TRUE(std::any_of(words.begin(), words.end(),
                                                        [page](const Word& w) {
                                                            return w.Page == page &&
                                                                   (w.Text == "Name" || w.Text == "Name/Blend");
                                                        }))
                                    << where << " page " << page << ": the names' heading cut";
                            const std::vector<std::string> over = WordsOverWords(words,
                                                                                 [](const Word&) { return true; });
                            EXPECT_TRUE(over.empty())
                                << where << ": " << over.size() << " words over others, first " << over.front();
                            ExpectOnlyThreadsOfTheKey(words, source, where);
                            // The file's structure is not what this test reads: one kept is checked at the end.
                            if (file > 1)
                                QFile::remove(name);
                        }
    }
}

TEST_F(KeyColumnsInsideMargins, ChartAndBackStitchSheetsOfEveryPaperAndMargin)
{
    int file = 0;
    // The sheets in the chart font, a small and a large one.
    const std::pair<const char*, int> fonts[] = {{"Arial", 8}, {"Courier New", 14}};
    for (const int entries : {1, 245, 600}) {
        PDFChartFixture chart;
        MakeLongKey(chart, entries);
        AddBackStitches(chart);
        // Six-thread stitches along the chart's top and right edges, labelled
        // beside the column and row numbers.
        const float across = float(chart.Picture.Width()), down = float(chart.Picture.Height());
        const int last = int(chart.UsedThreads.size()) - 1;
        chart.BackStitches.push_back({0, 0, across, 0, last, chart.UsedThreads.back().Colour, 6, 9001});
        chart.BackStitches.push_back({across, 0, across, down, last, chart.UsedThreads.back().Colour, 6, 9002});
        for (const Paper& paper : Papers)
            for (const int orientation : {0, 1})
                for (const int margins : {0, 1, 2, 6})
                    for (const char* count : ChartCounts)
                        for (const auto& [font, fontSize] : fonts) {
                            // The largest margins accepted for a document of the sheets alone, whose
                            // footers set its least page: on A4 portrait, fine count, large font.
                            const bool sheetsAlone = margins == 6;
                            if (sheetsAlone && (paper.Type != Papers[1].Type || orientation != 0 ||
                                                count != ChartCounts[1] || fontSize != 14 || entries != 245))
                                continue;
                            pagesizedata size = GetOrientedPaperSize(paper.Type, orientation);
                            size.Dpi = 72;
                            printout& d = chart.Definition;
                            for (bool* section : {&d.FrontSheet, &d.ContentsPage, &d.DetailedKey, &d.StitchInfo,
                                                  &d.FabricDetails, &d.Mockup})
                                *section = !sheetsAlone;
                            d.ChartFont = font;
                            d.ChartFontSize = fontSize;
                            chart.Settings.PrintCountText = count;
                            SetMargins(chart, margins, size);
                            d.LabelBackStitches = true;
                            chart.Settings.PDFPage = size;
                            const std::string where = Where(paper, orientation, margins, entries, count) + " " + font +
                                                      " " + std::to_string(fontSize);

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
                                document.WritePDFBackStitchSheets(0, column, grid.StitchesAcross, grid.StitchesDown,
                                                                  true);
                            }
                            ASSERT_TRUE(pdf->EndDoc());

                            ExpectNoTextBelowLeastSize(name, where);
                            const auto words = WordEdges(name);
                            ASSERT_FALSE(words.empty()) << where;
                            for (const Word& w : words) {
                                const std::string what = where + " page " + std::to_string(w.Page) + ": " +
                                                         w.Text.toStdString();
                                EXPECT_GE(w.Left, d.LeftMargin * PointsPerMm - 0.5) << what;
                                EXPECT_LE(w.Right, (size.Width - d.RightMargin) * PointsPerMm + 0.5) << what;
                            }
                            ExpectSheetFootersClear(words, FooterBlanks(*pdf, d), where);
                            // The chart sheets (odd pages, each before its back-stitch sheet): their
                            // numbers clear of each other, the columns' and the rows' at the grid's
                            // corner, the last ones near a tenth line's.
                            std::vector<Word> numbers;
                            std::copy_if(words.begin(), words.end(), std::back_inserter(numbers), [](const Word& w) {
                                bool number = false;
                                w.Text.toInt(&number);
                                return number && w.Page % 2 == 1;
                            });
                            const std::vector<std::string> over =
                                WordsOverWords(numbers, [](const Word&) { return true; });
                            EXPECT_TRUE(over.empty())
                                << where << ": " << over.size() << " numbers over others, first " << over.front();
                            ExpectSignsBesideNumbers(words, where);
                            ExpectSignsBesideTheirLines(words, CentreLines(name, size.Height * PointsPerMm),
                                                        72 / std::stod(count), where);
                            // The back-stitch sheets (even pages): no label over a number, a
                            // centre line's sign or the footer (labels may touch each other).
                            const auto box = [](const Word& x) {
                                return QRectF(QPointF(x.Left, x.Top), QPointF(x.Right, x.Bottom))
                                    .adjusted(0.1, 0.1, -0.1, -0.1);
                            };
                            for (const Word& label : words)
                                for (const Word& other : words)
                                    if (label.Page % 2 == 0 && other.Page == label.Page &&
                                        label.Text.startsWith("(") && !other.Text.startsWith("(") &&
                                        box(label).intersects(box(other)))
                                        ADD_FAILURE() << where << " page " << label.Page << ": "
                                                      << label.Text.toStdString() << " over "
                                                      << other.Text.toStdString();
                            QFile::remove(name);
                        }
    }
}

TEST_F(KeyColumnsInsideMargins, CentreSignsBesideTheirLines)
{
    // Fine charts in a large font, whose numbers leave no gap near the centre
    // lines: each sign stands at its own line, the number under it left out,
    // and the footer below the grid keeps the chart font's size.
    struct Case {
        int Width, Height, Count;
        const char* Font;
        int Orientation;
        bool FooterRoom;   // the grid leaves the footer's place a line of its size
    };
    const Case cases[] = {
        {60, 598, 32, "Arial", 0, false},
        {20, 15, 18, "Courier New", 1, true},
        {100, 78, 32, "Arial", 0, true},
    };
    for (const Case& c : cases) {
        PDFChartFixture chart(c.Width, c.Height);
        printout& d = chart.Definition;
        d.ChartFont = c.Font;
        d.ChartFontSize = 16;
        d.LeftMargin = d.RightMargin = d.TopMargin = d.BottomMargin = 10;
        chart.Settings.PrintCountText = std::to_string(c.Count);
        pagesizedata size = GetOrientedPaperSize(4, c.Orientation);
        size.Dpi = 72;
        chart.Settings.PDFPage = size;
        const std::string where = std::to_string(c.Width) + "x" + std::to_string(c.Height) + " count " +
                                  std::to_string(c.Count) + " " + c.Font;

        const QString name = path(QString("centre%1x%2.pdf").arg(c.Width).arg(c.Height));
        auto pdf = makeWriter();
        SetPDFPaper(*pdf, size);
        ASSERT_TRUE(pdf->BeginDoc(name));
        PDFDocument document(*pdf, d, chart.Source(), chart.Settings);
        document.MakePDFSymbolImages();
        document.Prepare();
        document.WritePDFChartSheets();
        ASSERT_TRUE(pdf->EndDoc());

        const std::vector<Word> words = WordEdges(name);
        const std::vector<CentreLine> lines = CentreLines(name, size.Height * PointsPerMm);
        ASSERT_FALSE(lines.empty()) << where;
        ExpectSignsBesideNumbers(words, where);
        ExpectSignsBesideTheirLines(words, lines, 72.0 / c.Count, where);
        ExpectSheetFootersClear(words, FooterBlanks(*pdf, d), where);
        // The row's sign takes no room of the footer's: it ends above the last
        // row number; where the grid leaves the footer its room, the footer
        // keeps the chart font's size.
        for (const CentreLine& row : lines) {
            if (std::abs(row.Line.y1() - row.Line.y2()) > 0.01)
                continue;
            const double right = std::max(row.Line.x1(), row.Line.x2()) - 0.5;
            const auto footer = std::find_if(words.begin(), words.end(),
                                             [&](const Word& w) { return w.Page == row.Page && w.Text == "This"; });
            ASSERT_NE(footer, words.end()) << where;
            double lowestNumber = 0, lowestSign = 0;
            for (const Word& w : words) {
                bool number = false;
                w.Text.toInt(&number);
                const bool grid = number && w.Bottom < footer->Top;
                if (w.Page == row.Page && w.Left >= right && (grid || SignWord(w)))
                    (number ? lowestNumber : lowestSign) = std::max(number ? lowestNumber : lowestSign, w.Bottom);
            }
            EXPECT_LE(lowestSign, lowestNumber + 0.5)
                << where << " page " << row.Page << ": the row's sign below the grid's numbers";
        }
        for (const Word& place : words)
            if (c.FooterRoom && place.Text == "This") {
                const auto stitches = std::find_if(words.begin(), words.end(), [&](const Word& w) {
                    return w.Page == place.Page && w.Text == "Stitches";
                });
                ASSERT_NE(stitches, words.end()) << where;
                EXPECT_NEAR(place.Bottom - place.Top, stitches->Bottom - stitches->Top, 0.5)
                    << where << " page " << place.Page << ": the footer's place set smaller than its count";
            }
        // The band above the first page's grid: every tenth column's number but
        // the one under the sign.
        const auto vertical = std::find_if(lines.begin(), lines.end(), [](const CentreLine& l) {
            return l.Page == 1 && std::abs(l.Line.x1() - l.Line.x2()) < 0.01;
        });
        ASSERT_NE(vertical, lines.end()) << where;
        const double gridTop = std::min(vertical->Line.y1(), vertical->Line.y2());
        std::vector<int> missing;
        for (int column = 0; column <= c.Width; column += 10)
            if (std::none_of(words.begin(), words.end(), [&](const Word& w) {
                    return w.Page == 1 && w.Bottom <= gridTop + 0.5 && w.Text == QString::number(column);
                }))
                missing.push_back(column);
        EXPECT_LE(missing.size(), 1u) << where << ": column numbers left out, the first " << missing.front();
    }
}

TEST_F(KeyColumnsInsideMargins, FabricDetailsOfEveryPaperMarginAndFont)
{
    PDFChartFixture chart(140, 100);
    chart.Settings.Complexity = SpreadComplexityFigures();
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
                    // The page takes its left and top margins in whole millimetres.
                    ExpectEveryPageInsideMargins(name, [&](int) { return WithinMargins(size, d, true); }, where);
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
                ExpectEveryPageInsideMargins(name, [&](int) { return WithinMargins(size, d); },
                                             where + (front ? " front sheet" : " mock-up"));
                QFile::remove(name);
            }
        }
}

// A title in the Title box's longest form, Latin letters ending in one of
// another script, and copyright lines of several scripts, on each paper: the
// front sheet writes them as text a reader finds, within the margins.
TEST_F(KeyColumnsInsideMargins, FrontSheetTextsOfAnyScriptInsideAndFound)
{
    const QString title = QString(47, 'A') + QString::fromUtf8("א");
    const QString copyright = QString::fromUtf8("Image © Марина Цветаева, שלום עולם, 日本の絵, Ωmega ") +
                              QString("and Many Long Words ").repeated(6);
    const auto bare = [](QString text) {
        text.remove(QRegularExpression(QStringLiteral("[\\s\u200E\u200F\u202A-\u202E\u2066-\u2069]")));
        return text;
    };
    int file = 0;
    for (const Paper& paper : {Papers[0], Papers[1], Papers[2]})
        for (const int orientation : {0, 1})
            for (const double margin : {0.0, 10.0}) {
                PDFChartFixture chart(300, 168);
                const pagesizedata size = GetOrientedPaperSize(paper.Type, orientation);
                chart.Settings.PDFPage = size;
                printout& d = chart.Definition;
                d.LeftMargin = d.RightMargin = d.TopMargin = d.BottomMargin = margin;
                d.Title = platform::StoredText(title);
                d.ImageCopyright = d.ChartCopyright = platform::StoredText(copyright);
                const std::string where = std::string(paper.Name) + (orientation ? " landscape" : " portrait") +
                                          " margins " + std::to_string(int(margin));
                const QString name = path(QString("scripts%1.pdf").arg(file++));
                auto pdf = makeWriter();
                SetPDFPaper(*pdf, size);
                ASSERT_TRUE(pdf->BeginDoc(name));
                const DocumentSource source = chart.Source();
                PDFDocument document(*pdf, d, source, chart.Settings);
                document.WritePDFFrontSheet();
                ASSERT_TRUE(pdf->EndDoc());
                // The words keep off the paper's sides, where a printer prints nothing.
                const double side = std::max(margin, FrontSheetTextInset) * PointsPerMm;
                for (const Word& w : ExpectEveryPageInsideMargins(name, [&](int) { return WithinMargins(size, d); }, where))
                    EXPECT_TRUE(w.Left >= side - 0.5 && w.Right <= size.Width * PointsPerMm - side + 0.5)
                        << where << ": " << w.Text.toStdString() << " from " << w.Left << " to " << w.Right << " pt";
                const QString found = bare(PdfText(name));
                EXPECT_TRUE(found.contains(bare(title))) << where << ": " << found.toStdString();
                for (const char* word : {"Марина", "שלום", "日本の絵", "Ωmega"})
                    EXPECT_EQ(found.count(QString::fromUtf8(word)), 2) << where << ": " << word;
                QFile::remove(name);
            }
}

TEST_F(KeyColumnsInsideMargins, EveryPageOfTheDocument)
{
    // Each paper in each orientation with no, 10 mm and the largest margins
    // once, and with half-inch margins in one orientation; the largest side
    // margins alone on A5 portrait and Letter landscape; the chart count,
    // the chart font, the key's length and blend mode take turns among them,
    // so that every paper meets both of each. The pages with the least room
    // (A5, 14 point, 245 entries, the largest margins) meet the long key at
    // its hardest; elsewhere the largest margins, which make hundreds of
    // pages of the long key's tables, take the short one. Two cases chart a
    // border, whose page index is wider than the room between the margins.
    // Two print the coarsest chart the page holds (count 2, a thick thread's
    // pen near the page's edges) with uneven margins on Letter landscape and
    // A4 portrait.
    struct Case {
        int Paper, Orientation, Margins;
        const char* Count;
        int Font, Entries;
        bool Blends, Border;
    };
    constexpr Case Cases[] = {
        {0, 0, 0, "5", 8, 1, false, false},     {0, 0, 1, "14", 14, 245, true, true},
        {0, 0, 2, "14", 14, 245, false, false}, {0, 1, 0, "14", 8, 245, true, false},
        {0, 1, 1, "5", 14, 1, false, false},    {0, 1, 2, "5", 14, 245, true, false},
        {0, 1, 3, "14", 8, 245, false, false},  {1, 0, 0, "14", 14, 1, true, false},
        {1, 0, 1, "5", 8, 245, false, false},   {1, 0, 2, "5", 14, 1, true, false},
        {1, 0, 3, "14", 8, 245, false, false},  {1, 1, 0, "5", 14, 245, false, false},
        {1, 1, 1, "14", 8, 1, true, false},     {1, 1, 2, "14", 8, 1, false, false},
        {2, 0, 0, "5", 14, 245, true, false},   {2, 0, 1, "14", 8, 1, false, false},
        {2, 0, 2, "14", 14, 1, true, false},    {2, 1, 0, "14", 8, 1, false, false},
        {2, 1, 1, "5", 14, 245, true, false},   {2, 1, 2, "5", 8, 1, false, true},
        {2, 1, 3, "14", 14, 1, true, false},    {3, 0, 0, "14", 8, 245, false, false},
        {3, 0, 1, "5", 14, 1, true, false},     {3, 0, 2, "5", 8, 1, false, false},
        {3, 0, 3, "14", 14, 1, false, false},   {3, 1, 0, "5", 14, 1, true, false},
        {3, 1, 1, "14", 8, 245, false, false},  {3, 1, 2, "14", 14, 1, true, false},
        {0, 0, 4, "14", 14, 245, true, false},  {2, 1, 4, "5", 8, 1, false, false},
        {2, 1, 5, "2", 8, 245, false, false},   {1, 0, 5, "2", 14, 1, true, false},
    };
    const NoViewer noViewer;
    int file = 0;
    for (const Case& c : Cases) {
        const Paper& paper = Papers[c.Paper];
        pagesizedata size = GetOrientedPaperSize(paper.Type, c.Orientation);
        size.Dpi = 72;   // small symbol pictures: where they stand is what is measured
        PDFChartFixture chart;
        MakeLongKey(chart, c.Entries);
        GiveFabricATwinColour(chart);
        // The margins leave room for the row numbers of the highest chart spread.
        chart.Picture = platform::Bitmap(MostStitchesASide, MostStitchesASide);
        chart.Blends = c.Blends;
        printout& d = chart.Definition;
        d.ChartFontSize = c.Font;
        d.LabelBackStitches = true;
        chart.Settings.PrintCountText = c.Count;
        chart.Settings.PDFPage = size;
        SetMargins(chart, c.Margins, size);
        SpreadLongKeyOverPages(chart, size, c.Border);
        chart.Settings.MockupPicture = platform::Bitmap(chart.Picture.Width() * 2, chart.Picture.Height() * 2);
        chart.Settings.MockupPicture.Fill(0x80A0C0);
        chart.Settings.Complexity = SpreadComplexityFigures();
        const std::string where = Where(paper, c.Orientation, c.Margins, c.Entries, c.Count) + " font " +
                                  std::to_string(c.Font) + (c.Blends ? " blends" : "") + (c.Border ? " border" : "");
        const DocumentSource source = chart.Source();
        // The pages keep the margins chosen: those the dialog accepts never give way.
        ASSERT_FALSE(LayoutPDFPageGrid(d, size, source, c.Count, true).Fit.GaveWay) << where;

        // As Save PDF File writes it, every section.
        const QString name = path(QString("document%1.pdf").arg(file++));
        ASSERT_TRUE(WritePDFDocument(name, d, source, chart.Settings).Written) << where;
        const std::vector<Word> words =
            ExpectEveryPageInsideMargins(name, [&](int) { return WithinMargins(size, d); }, where);
        ExpectSheetFootersClear(words, FooterBlanks(*makeWriter(), d), where);
        ExpectSignsBesideNumbers(words, where);
        ExpectSignsBesideTheirLines(words, CentreLines(name, size.Height * PointsPerMm), 72 / std::stod(c.Count),
                                    where);
        ExpectOnlyThreadsOfTheKey(words, source, where);
        // A word of each kind of page after the contents page: the sheets'
        // footers, the key's and the tables' headings, the fabric details
        // and the mock-up's title.
        std::vector<QString> kinds = {"Stitches", "Ref#", "P1", "Details", "Mock-up"};
        if (c.Blends)
            kinds.push_back("Used");
        for (const QString& kind : kinds)
            EXPECT_TRUE(std::any_of(words.begin(), words.end(),
                                    [&](const Word& w) { return w.Page > 2 && w.Text == kind; }))
                << where << ": " << kind.toStdString();
        if (file > 1)
            QFile::remove(name);
    }
}

// Generated: the chart sheet and back-stitch sheet of one page of the small
// chart on papers, orientations and margins the page size dialog accepts,
// with labelled stitches of one to six threads from the chart's edges,
// corners and inside and crowded side by side, the fabric stitched or not,
// margins up to the largest accepted: every word inside the margins, none
// over another (labels included: two labels may touch, never overlap), no
// line through a label, and every label left out told in the footer.
std::optional<std::vector<std::string>> KeyColumnsInsideMargins::SheetMarksFound(const PDFSheetCase& c)
{
    const NoViewer noViewer;
    PDFChartFixture chart;
    pagesizedata size = GetOrientedPaperSize(c.Paper, c.Orientation);
    size.Dpi = 72;
    printout& d = chart.Definition;
    d.LeftMargin = c.Left;
    d.RightMargin = c.Right;
    d.TopMargin = c.Top;
    d.BottomMargin = c.Bottom;
    d.LabelBackStitches = true;
    // A document of the sheets alone holds its margins to the sheets' texts only.
    if (c.SheetsOnly)
        d.FrontSheet = d.ContentsPage = d.MonochromeChart = d.DetailedKey = d.StitchInfo = d.FabricDetails =
            d.XRefImage = d.Mockup = false;
    chart.Settings.PrintCountText = c.Count;
    chart.Settings.PDFPage = size;
    chart.Background = c.Background;
    const int width = chart.Picture.Width(), height = chart.Picture.Height();
    chart.BackStitches.clear();
    for (const auto& [x1, y1, x2, y2, thread, threads] : c.Stitches)
        chart.BackStitches.push_back({float(x1), float(y1), float(x2), float(y2), thread,
                                      chart.UsedThreads[size_t(thread)].Colour, threads,
                                      int(chart.BackStitches.size()) + 1});
    // Margins larger than the dialog accepts give way to the largest it does.
    d = PDFPagesDefinition(d, size, chart.Source(), chart.Settings.PrintCountText, true);
    const DocumentSource source = chart.Source();
    if (LayoutPDFPageGrid(d, size, source, chart.Settings.PrintCountText, true).Fit.GaveWay)
        return std::nullopt;

    const QString name = path("sheets.pdf");
    auto pdf = makeWriter();
    SetPDFPaper(*pdf, size);
    if (!pdf->BeginDoc(name))
        return std::vector<std::string>{"the PDF was not begun"};
    PDFDocument document(*pdf, d, source, chart.Settings);
    document.MakePDFSymbolImages();
    document.Prepare();
    const pagegrid grid = document.Grid;
    const int row = std::min(c.Row, grid.PagesDown - 1), column = std::min(c.Column, grid.PagesAcross - 1);
    document.Settings.SelectedPage = row * grid.PagesAcross + column + 1;
    document.WritePDFChartSheets();
    document.WritePDFBackStitchSheets(row, column, grid.StitchesAcross, grid.StitchesDown, true);
    if (!pdf->EndDoc())
        return std::vector<std::string>{"the PDF was not ended"};

    const std::vector<Word> words = WordEdges(name);
    std::vector<std::string> found;
    if (words.empty())
        found.push_back("no words");
    for (const Word& w : words)
        if (w.Left < d.LeftMargin * PointsPerMm - 0.5 || w.Right > (size.Width - d.RightMargin) * PointsPerMm + 0.5)
            found.push_back("page " + std::to_string(w.Page) + ": \"" + w.Text.toStdString() + "\" outside the margins");
    const std::vector<std::string> over = WordsOverWords(words, [](const Word&) { return true; });
    found.insert(found.end(), over.begin(), over.end());

    // No line runs through a label: inside its letters' box the picture of
    // the back-stitch sheet (the second page) shows no colour of a thread, of
    // a centre line or of the centre's star, only the black letters on white.
    constexpr int dpi = 144;
    const QImage sheet = RenderedColourPage(name, 2, dpi);
    if (sheet.isNull())
        found.push_back("the back-stitch sheet was not drawn");
    for (const Word& w : words) {
        if (w.Page != 2 || !w.Text.contains('(') || sheet.isNull())
            continue;
        // Poppler's box of the letters reaches past the label's own by its
        // descent: a line the label stands right beside may touch that.
        const QRectF box = QRectF(QPointF(w.Left, w.Top), QPointF(w.Right, w.Bottom)).adjusted(1, 2, -1, -2);
        int coloured = 0;
        for (int py = int(std::ceil(box.top() * dpi / 72)); py < int(box.bottom() * dpi / 72); ++py)
            for (int px = int(std::ceil(box.left() * dpi / 72)); px < int(box.right() * dpi / 72); ++px) {
                const QColor q = sheet.pixelColor(px, py);
                coloured += std::max({q.red(), q.green(), q.blue()}) - std::min({q.red(), q.green(), q.blue()}) > 40;
            }
        if (coloured > 0)
            found.push_back("page 2: a line runs through \"" + w.Text.toStdString() + "\" (" +
                            std::to_string(coloured) + " coloured pixels)");
    }

    // The back-stitch sheet (the second page) labels every stitch with a part
    // of its length on it, or tells in its footer of the labels it left out.
    const BackStitchWindow shown{float(column * grid.StitchesAcross), float(row * grid.StitchesDown),
                                 float(std::min((column + 1) * grid.StitchesAcross, width) - 1),
                                 float(std::min((row + 1) * grid.StitchesDown, height) - 1)};
    BackStitchCrossing crossing;
    int labelled = 0, labels = 0, told = 0, notes = 0;
    for (const BackStitchData& b : chart.BackStitches) {
        const ClippedBackStitch part = ClipBackStitch(b, shown, crossing);
        labelled += part.Outcome == ClippedBackStitch::Drawn;
    }
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i].Page != 2)
            continue;
        // Labels that touch are read as one word.
        labels += int(words[i].Text.count('('));
        if (i >= 1 && i + 2 < words.size() && words[i].Text.startsWith("Label") && words[i + 1].Text == "left" &&
            words[i + 2].Text.startsWith("out")) {
            ++notes;
            told = words[i - 1].Text.toInt();
        }
    }
    if (labelled - labels != told || notes > 1)
        found.push_back(std::to_string(labelled - labels) + " labels left out, the footer tells of " +
                        std::to_string(told) + " in " + std::to_string(notes) + " notes");
    return found;
}

// Cases the generator found, kept: two labels written at one place; the
// note of labels left out dropped from the footer of the narrowest sheet; a
// line through a label.
TEST_F(KeyColumnsInsideMargins, SheetMarksApartFoundCases)
{
    PDFSheetCase crowded;
    crowded.Paper = 5;
    crowded.Stitches = {{30, 0, 28, 0, 1, 1}, {30, 1, 28, 0, 1, 1}, {30, 2, 28, 0, 2, 1}};
    PDFSheetCase narrow;
    narrow.Paper = 8;
    narrow.Left = narrow.Right = narrow.Top = narrow.Bottom = 300;
    narrow.Count = "18";
    narrow.Background = true;
    narrow.SheetsOnly = true;
    narrow.Stitches = {{0, 0, 3, 3, 1, 6}, {4, 4, 6, 4, 2, 1}};
    // A label crossed by a neighbouring stitch's line.
    PDFSheetCase crossed;
    crossed.Paper = 21;
    crossed.Right = 21;
    crossed.Count = "10";
    crossed.Column = 1;
    crossed.Stitches = {{40, 0, 32, 0, 0, 1}, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}, {40, 0, 38, 0, 0, 1},
                        {40, 1, 38, 0, 1, 3}};
    // A label beside its own level line.
    PDFSheetCase beside;
    beside.Paper = 21;
    beside.Stitches = {{0, 0, 0, 0, 0, 1}, {0, 10, 1, 10, 1, 1}};
    for (const PDFSheetCase& c : {crowded, narrow, crossed, beside}) {
        const std::optional<std::vector<std::string>> found = SheetMarksFound(c);
        ASSERT_TRUE(found.has_value()) << c;
        EXPECT_EQ(testing::PrintToString(*found), "{}") << c;
    }
}

RC_GTEST_FIXTURE_PROP(KeyColumnsInsideMargins, SheetMarksApartOnGeneratedPapersMarginsAndStitches, ())
{
    PDFSheetCase c;
    c.Paper = *rc::gen::element(4, 5, 6, 8, 12, 13, 19, 21);   // A6 and B6 the smallest
    c.Orientation = *rc::gen::inRange(0, 2);
    // Margins up to the largest the dialog accepts: larger ones give way to them.
    const auto margin = [] {
        return rc::gen::weightedOneOf<int>({{3, rc::gen::inRange(0, 21)}, {1, rc::gen::inRange(21, 400)}});
    };
    c.Left = *margin();
    c.Right = *margin();
    c.Top = *margin();
    c.Bottom = *margin();
    c.SheetsOnly = *rc::gen::arbitrary<bool>();
    c.Count = *rc::gen::element<std::string>("5", "10", "14", "18");
    c.Background = *rc::gen::arbitrary<bool>();
    const PDFChartFixture chart;
    const int width = chart.Picture.Width(), height = chart.Picture.Height();
    const int threads = int(chart.UsedThreads.size());
    const auto hole = [](int most) {
        return rc::gen::oneOf(rc::gen::just(0), rc::gen::just(most), rc::gen::inRange(0, most + 1));
    };
    const int n = *rc::gen::inRange(1, 6);
    for (int k = 0; k < n; ++k) {
        const int x1 = *hole(width), y1 = *hole(height);
        const int x2 = std::clamp(x1 + *rc::gen::inRange(-8, 9), 0, width);
        const int y2 = std::clamp(y1 + *rc::gen::inRange(-8, 9), 0, height);
        c.Stitches.push_back({x1, y1, x2, y2, *rc::gen::inRange(0, threads), *rc::gen::inRange(1, 7)});
    }
    // Stitches that crowd their labels: parallel short stitches of different
    // threads side by side, ending at neighbouring holes.
    if (*rc::gen::arbitrary<bool>()) {
        const int x = *hole(width), y = *hole(height);
        const int dx = *rc::gen::inRange(-2, 3), dy = *rc::gen::inRange(-2, 3);
        const bool across = *rc::gen::arbitrary<bool>();
        const int side = *rc::gen::inRange(2, 10);
        for (int k = 0; k < side; ++k) {
            const int x1 = std::clamp(x + (across ? k : 0), 0, width), y1 = std::clamp(y + (across ? 0 : k), 0, height);
            const int x2 = std::clamp(x1 + dx, 0, width), y2 = std::clamp(y1 + dy, 0, height);
            if (x1 != x2 || y1 != y2)
                c.Stitches.push_back({x1, y1, x2, y2, *rc::gen::inRange(0, threads), *rc::gen::inRange(1, 7)});
        }
    }
    c.Row = *rc::gen::inRange(0, 4);
    c.Column = *rc::gen::inRange(0, 4);
    const std::optional<std::vector<std::string>> found = SheetMarksFound(c);
    RC_PRE(found.has_value());
    RC_LOG() << c << "\n";
    for (const std::string& f : *found)
        RC_LOG() << f << "\n";
    RC_ASSERT(found->empty());
}
