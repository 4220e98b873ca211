// Every column of the key tables and of the chart and back-stitch sheets ends
// inside the right margin on the printer's page, whatever the paper, its
// orientation, the margins and the key's length, with long thread and blend
// names; a preview page at the screen's scale holds the lines of the printed
// page; and every drawing of every page of every kind lies within the margins
// as the paper's millimetres place them.
#include "document/BackStitchSheet.h"
#include "document/ChartSheet.h"
#include "document/ContentsPage.h"
#include "document/DetailedKey.h"
#include "document/FabricDetails.h"
#include "document/FrontSheet.h"
#include "document/MockupPage.h"
#include "document/PageGrid.h"
#include "document/PageTables.h"
#include "document/PaperSize.h"
#include "document/StitchInfoPage.h"
#include "document/TextPageRoom.h"
#include "document/ThreadsPerPage.h"
#include "platform/Ansi.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/support/ComplexityFigures.h"
#include "tests/support/LongKey.h"
#include "tests/support/FabricThreadInKey.h"
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace test_KeyColumnsInsideMargins {

namespace {

// The long key, with the window's symbols and the document's definition.
struct LongKey : LongKeyChart {
    explicit LongKey(int entries) : LongKeyChart(entries) {}
    DocumentSource Source(bool blends, int cell) const
    {
        DocumentSource s{Picture, UsedThreads, SymbolMap, BackStitches, KeyXRef, RangeThreads, RangeBlends, Definition};
        s.RangeTitle = "DMC";
        s.Background = true;
        s.UseBlends = blends;
        s.CellSize = cell;
        s.FabricCountText = "14";
        s.StrandsIndex = 1;
        return s;
    }
    std::vector<symboltoglyphxref> SymbolMap;
    printout Definition;
};

// A page drawn on a recording canvas of the paper at `dpi`.
struct DrawnPage {
    DrawnPage(int width, int height, int dpi) : Page(width, height, dpi), Canvas(&Page, dpi) {}
    RecordingPage Page;
    platform::Canvas Canvas;
};

struct Paper {
    int32_t Type;
    const char* Name;
};

constexpr Paper Papers[] = {{5, "A5"}, {4, "A4"}, {13, "Letter"}, {0, "A0"}};

constexpr int Dpi = 600;
constexpr int ChartCounts[] = {5, 14};   // a coarse and a fine printed chart
constexpr int CoarsestCount = 2;         // the coarsest whose least page A5 holds
constexpr int FinestCount = 40;          // the finest the window offers

// The printer's page grid of `chart` with a key of `keyEntries`, as the
// window lays it out: the definition's margins and chart font.
PageGridResult PrinterLayout(const printout& d, int keyEntries, const platform::Bitmap& chart,
                             const pagesizedata& paper, int count)
{
    RecordingPage measure(int(paper.Width * Dpi / 25.4), int(paper.Height * Dpi / 25.4), Dpi);
    platform::Canvas canvas(&measure, Dpi);
    PageGridRequest request;
    request.PageWidth = measure.width();
    request.PageHeight = measure.height();
    request.LeftMargin = d.LeftMargin;
    request.RightMargin = d.RightMargin;
    request.TopMargin = d.TopMargin;
    request.BottomMargin = d.BottomMargin;
    request.ChartFont = d.ChartFont;
    request.ChartFontSize = d.ChartFontSize;
    request.CellSize = Dpi / count;
    request.KeyEntries = keyEntries;
    request.ChartWidth = chart.Width();
    request.ChartHeight = chart.Height();
    request.Document = &d;
    request.Blends = true;   // the pages are drawn in both modes: the wider key's room
    return ComputePageGrid(canvas, request);
}

// The grid of the key's chart (one row of one stitch a thread).
PageGridResult PrinterLayout(const LongKey& key, const pagesizedata& paper, int count)
{
    return PrinterLayout(key.Definition, int(key.UsedThreads.size()), key.Picture, paper, count);
}

// The margins of a case: none, 10 mm, the largest the margin dialogs accept
// on this paper for `chart` (they leave the least page, ten stitches a side
// with their numbers and the room the pages of text need at the least fitted
// size, and a tenth of a millimetre), or 40 mm top and bottom with 30 mm left
// and right; kind 4 is the largest accepted again, for the sections the
// definition holds.
void SetMargins(printout& d, int kind, const pagesizedata& paper, int count, int keyEntries,
                const platform::Bitmap& chart)
{
    d.LeftMargin = d.RightMargin = d.TopMargin = d.BottomMargin = kind == 1 ? 10 : 0;
    if (kind == 3) {
        d.TopMargin = d.BottomMargin = 40;
        d.LeftMargin = d.RightMargin = 30;
    }
    if (kind == 2 || kind == 4) {
        const MarginFit least = PrinterLayout(d, keyEntries, chart, paper, count).Fit;
        d.LeftMargin = d.RightMargin = std::floor((paper.Width - least.NeededWidth) / 2 * 10) / 10;
        d.TopMargin = d.BottomMargin = std::floor((paper.Height - least.NeededHeight) / 2 * 10) / 10;
    }
}

void SetMargins(LongKey& key, int kind, const pagesizedata& paper, int count)
{
    SetMargins(key.Definition, kind, paper, count, int(key.UsedThreads.size()), key.Picture);
}

std::string Where(const Paper& paper, int orientation, int margins, int entries, int count)
{
    return std::string(paper.Name) + (orientation ? " landscape" : " portrait") + " margins " +
           std::to_string(margins) + " entries " + std::to_string(entries) + " count " + std::to_string(count);
}

}   // namespace

TEST(KeyColumnsInsideMargins, PrinterPagesOfEveryPaperAndMargin)
{
    for (const int entries : {1, 245, 600}) {
        LongKey key(entries);
        for (const Paper& paper : Papers)
            for (const int orientation : {0, 1})
                for (const int margins : {0, 1, 2})
                    for (const int count : ChartCounts)
                        for (const bool blends : {false, true}) {
                            const pagesizedata size = GetOrientedPaperSize(paper.Type, orientation);
                            SetMargins(key, margins, size, count);
                            const int width = int(size.Width * Dpi / 25.4), height = int(size.Height * Dpi / 25.4);
                            const std::string where = Where(paper, orientation, margins, entries, count) +
                                                      (blends ? " blends" : "");
                            RecordingPage measure(width, height, Dpi);
                            platform::Canvas measuring(&measure, Dpi);
                            const DocumentSource source = key.Source(blends, Dpi / count);
                            const int right = width - int(std::trunc(PrinterPixelsPerMm(measuring) *
                                                                     key.Definition.RightMargin));
                            const int keyPages = CountKeyPages(measuring, height, source);
                            const int rows = DetailedKeyRowsPerPage(measuring, height, 10, source);
                            const int linePages = PagesFor(entries, rows);
                            // The first and last page of the key and of the totals.
                            for (const int page : {0, linePages - 1, linePages, keyPages - 1}) {
                                if (page < 0 || page >= keyPages)
                                    continue;
                                RecordingPage printed(width, height, Dpi);
                                platform::Canvas canvas(&printed, Dpi);
                                DrawDetailedKey(canvas, width, height, page, 10, source);
                                ASSERT_FALSE(printed.Texts.empty()) << where << " page " << page;
                                // The canvas measures whole pixels: a text may end a fraction of one further.
                                for (const RecordingPage::Text& t : printed.Texts)
                                    EXPECT_LE(t.Right, right + 1)
                                        << where << " page " << page << ": " << t.Value.toStdString();

                                // The same page at the screen's scale, with the printer's rows, holds the same lines.
                                const int screen = 96;
                                RecordingPage shown(width * screen / Dpi, height * screen / Dpi, screen);
                                platform::Canvas screenCanvas(&shown, screen);
                                DocumentSource scaled = source;
                                scaled.CellSize = source.CellSize * screen / Dpi;
                                DrawDetailedKey(screenCanvas, width * screen / Dpi, height * screen / Dpi, page,
                                                10 * screen / Dpi, scaled, {rows});
                                const auto numbers = [&](const RecordingPage& p) {
                                    std::vector<QString> found;
                                    for (const RecordingPage::Text& t : p.Texts)
                                        if (t.Value.startsWith("3") || t.Value.startsWith("Blend "))
                                            found.push_back(t.Value);
                                    return found;
                                };
                                EXPECT_EQ(numbers(shown), numbers(printed)) << where << " page " << page;
                            }

                            // The stitches of each key entry on each chart page.
                            RecordingPage tableMeasure(width, height, Dpi);
                            platform::Canvas tableCanvas(&tableMeasure, Dpi);
                            const PageTables tables = BuildPageTables(tableCanvas, width, height,
                                                                      {1, (entries + 9) / 10, 10, 1, false}, source);
                            // Their first and last page, and in blend mode those of the threads per page.
                            const int infoPages = tables.KeyLayout.PageCount;
                            const int threadPages = blends ? tables.BlendKeyLayout.PageCount : 0;
                            for (const int page : {0, infoPages - 1, infoPages, infoPages + threadPages - 1}) {
                                if (page < 0 || page >= infoPages + threadPages)
                                    continue;
                                DrawnPage info(width, height, Dpi);
                                if (page < infoPages)
                                    DrawStitchInfoPage(info.Canvas, page, tables.KeyLayout.UnitsPerMm, tables, source);
                                else
                                    DrawThreadsPerPage(info.Canvas, page - infoPages, tables.BlendKeyLayout.UnitsPerMm,
                                                       tables, source);
                                ASSERT_FALSE(info.Page.Texts.empty()) << where << " stitch information " << page;
                                for (const RecordingPage::Text& t : info.Page.Texts)
                                    EXPECT_LE(t.Right, right + 1)
                                        << where << " stitch information " << page << ": " << t.Value.toStdString();
                            }
                        }
    }
}

TEST(KeyColumnsInsideMargins, ChartAndBackStitchSheetsOfEveryPaperAndMargin)
{
    for (const int entries : {1, 245, 600}) {
        LongKey key(entries);
        for (const Paper& paper : Papers)
            for (const int orientation : {0, 1})
                for (const int margins : {0, 1, 2})
                    for (const int count : ChartCounts) {
                        const pagesizedata size = GetOrientedPaperSize(paper.Type, orientation);
                        SetMargins(key, margins, size, count);
                        key.Definition.LabelBackStitches = true;
                        const int width = int(size.Width * Dpi / 25.4), height = int(size.Height * Dpi / 25.4);
                        const std::string where = Where(paper, orientation, margins, entries, count);
                        // The pages as the window lays them out, the simple key where it fits.
                        DrawnPage measure(width, height, Dpi);
                        const PageGridResult layout = PrinterLayout(key, size, count);
                        ASSERT_FALSE(layout.Fit.GaveWay) << where;
                        DocumentSource source = key.Source(false, Dpi / count);
                        source.SimpleKey = layout.SimpleKeyFits;   // the window clears the box where it does not fit
                        const double ppmm = PrinterPixelsPerMm(measure.Canvas);
                        const int left = int(std::trunc(ppmm * key.Definition.LeftMargin));
                        const int right = width - int(std::trunc(ppmm * key.Definition.RightMargin));
                        const pagegrid& grid = layout.Grid;
                        // The first page and the last across, which ends at the chart's right edge.
                        for (const int column : {0, grid.PagesAcross - 1}) {
                            DrawnPage chart(width, height, Dpi), stitches(width, height, Dpi);
                            DrawChartSheet(chart.Canvas, width, height, 0, column, grid.StitchesAcross,
                                           grid.StitchesDown, source);
                            BackStitchCrossing crossing;
                            EXPECT_GT(DrawBackStitchSheet(stitches.Canvas, width, height, 0, column,
                                                          grid.StitchesAcross, grid.StitchesDown, true, source,
                                                          crossing),
                                      0)
                                << where;
                            for (const DrawnPage* sheet : {&chart, &stitches}) {
                                const char* name = sheet == &chart ? " chart sheet " : " back-stitch sheet ";
                                ASSERT_FALSE(sheet->Page.Texts.empty()) << where << name << column;
                                for (const RecordingPage::Text& t : sheet->Page.Texts) {
                                    EXPECT_GE(t.X, left) << where << name << column << ": " << t.Value.toStdString();
                                    EXPECT_LE(t.Right, right + 1)
                                        << where << name << column << ": " << t.Value.toStdString();
                                }
                                // Each line with its pen: a thick thread's round end reaches half its width on.
                                for (const RecordingPage::Drawing& d : sheet->Page.Drawings)
                                    if (std::string(d.Kind) == "line") {
                                        EXPECT_GE(d.Bounds.left(), left - 1) << where << name << column;
                                        EXPECT_LE(d.Bounds.right(), right + 1) << where << name << column;
                                    }
                            }
                        }
                    }
    }
}

namespace {

std::string Described(const RecordingPage::Drawing& drawing)
{
    const QRectF& b = drawing.Bounds;
    return std::string(drawing.Kind) + " " + std::to_string(int(b.left())) + "," + std::to_string(int(b.top())) +
           " to " + std::to_string(int(b.right())) + "," + std::to_string(int(b.bottom()));
}

// What lies outside the area within the margins, `page` on paper `size` at Dpi:
// the margins placed from the paper's millimetres. The printer's scale is a
// measured text width ("Hi There" standing for 13.517 mm), true to half a
// percent (at 600 dots an inch the text is set in whole pixels, 0.4 % small):
// a margin may come that much nearer the edge, which the largest margins make
// some pixels; and a text or its cell ends up to two pixels past what the
// canvas measured in whole pixels.
std::vector<std::string> OutsideMargins(const RecordingPage& page, const pagesizedata& size, const printout& d)
{
    const double dotsPerMm = double(Dpi) / 25.4;
    const auto near = [&](double mm) { return mm * dotsPerMm * 0.995 - 3; };
    const QRectF within(QPointF(near(d.LeftMargin), near(d.TopMargin)),
                        QPointF(size.Width * dotsPerMm - near(d.RightMargin),
                                size.Height * dotsPerMm - near(d.BottomMargin)));
    std::vector<std::string> outside;
    for (const RecordingPage::Drawing& drawing : page.Drawings)
        if (!within.contains(drawing.Bounds))
            outside.push_back(Described(drawing) + " (margins " + Described({"area", within}) + ")");
    return outside;
}

// The rectangles of a table page (colour blocks, the cells of ticks and
// crosses, text backgrounds) that lie partly over a text or over each other: a
// blend's colour block under its thread number, a tick over the next
// column's. A text's own background covers it whole, which is no fault.
// The texts of a page set below the least fitted size: the table chooses every
// size at 8 points or more, so a smaller text is one a page made smaller to
// fit (by a pixel's rounding at most less).
std::vector<std::string> TextsBelowLeastSize(const RecordingPage& page)
{
    std::vector<std::string> small;
    for (const RecordingPage::Text& t : page.Texts)
        if (t.Points < LeastFittedTextSize - 0.4)
            small.push_back("\"" + t.Value.toStdString() + "\" at " + std::to_string(t.Points) + " points");
    return small;
}

std::vector<std::string> Overlapping(const RecordingPage& page)
{
    // Texts and rectangles from the top down: a drawing can only lie over those
    // that begin above its bottom.
    std::vector<RecordingPage::Drawing> boxes;
    for (const RecordingPage::Drawing& d : page.Drawings)
        if (std::string(d.Kind) == "text" || std::string(d.Kind) == "rectangle")
            boxes.push_back(d);
    std::sort(boxes.begin(), boxes.end(), [](const RecordingPage::Drawing& a, const RecordingPage::Drawing& b) {
        return a.Bounds.top() < b.Bounds.top();
    });
    const auto holds = [](const QRectF& outer, const QRectF& inner) {
        return outer.adjusted(-1, -1, 1, 1).contains(inner);
    };
    std::vector<std::string> found;
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size() && boxes[j].Bounds.top() < boxes[i].Bounds.bottom() - 1; ++j) {
            const QRectF &a = boxes[i].Bounds, &b = boxes[j].Bounds;
            const bool rectangle = std::string(boxes[i].Kind) == "rectangle" || std::string(boxes[j].Kind) == "rectangle";
            if (rectangle && a.adjusted(1, 1, -1, -1).intersects(b.adjusted(1, 1, -1, -1)) && !holds(a, b) &&
                !holds(b, a))
                found.push_back(Described(boxes[i]) + " over " + Described(boxes[j]));
        }
    return found;
}

// The texts of `texts` that `checked` picks whose boxes cross another text's
// (a pixel's rounding allowed): a heading run into the next column's, a
// footer over the grid's row numbers. The "C" and "L" of a centre line's
// sign overlap by design.
std::vector<std::string> TextsOverTexts(const std::vector<RecordingPage::Text>& texts,
                                        const std::function<bool(const RecordingPage::Text&)>& checked)
{
    const auto box = [](const RecordingPage::Text& t) {
        return QRectF(QPointF(t.X, t.Y), QPointF(t.Right, t.Bottom)).adjusted(1, 1, -1, -1);
    };
    const auto sign = [](const RecordingPage::Text& t) { return t.Value == "C" || t.Value == "L"; };
    std::vector<std::string> found;
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = 0; j < texts.size(); ++j) {
            const RecordingPage::Text &a = texts[i], &b = texts[j];
            if (i != j && checked(a) && (!checked(b) || i < j) && !(sign(a) && sign(b)) && box(a).intersects(box(b)))
                found.push_back(QString("\"%1\" over \"%2\"").arg(a.Value, b.Value).toStdString());
        }
    return found;
}

// The numbers of a chart sheet: those around the grid and the simple key's
// (the centre lines' signs cross the row numbers by design).
bool NumberText(const RecordingPage::Text& t)
{
    bool number = false;
    t.Value.toInt(&number);
    return number;
}

// The two texts of a chart sheet's footer: the page's place and its stitches.
bool FooterText(const RecordingPage::Text& t)
{
    return t.Value.startsWith("This is Page") || t.Value.endsWith("Stitches on this Page.");
}

// The chart of the chart and back-stitch sheets: the key's row repeated down
// `rows` rows, each row's stitches one thread further along the key, so that
// it runs to several pages down on the smaller papers; with the key's
// labelled back stitches along the top row, their copies along the bottom row,
// and the chart's two diagonals, which cross every page they pass.
struct SheetChart {
    SheetChart(const LongKey& key, int rows) : Picture(key.Picture.Width(), rows), BackStitches(key.BackStitches)
    {
        const int width = Picture.Width(), entries = int(key.UsedThreads.size());
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x)
                Picture.SetPixel(x, y, key.UsedThreads[size_t((x + y) % entries)].Colour);
        for (BackStitchData s : key.BackStitches) {
            s.StartY += float(rows - 1);
            s.EndY += float(rows - 1);
            BackStitches.push_back(s);
        }
        const int32_t first = key.UsedThreads.front().Colour;
        BackStitches.push_back({0, 0, float(width), float(rows), 0, first, 3, 0});
        BackStitches.push_back({0, float(rows), float(width), 0, 0, first, 1, 0});
    }
    platform::Bitmap Picture;
    std::vector<BackStitchData> BackStitches;
};

// The pages of a grid that a case draws, row and column: every page of a grid
// of a few, else every page of its first and last row and column, where the
// chart's edges, the last numbers and the key's room are; the pages between
// hold the same full cells as their neighbours on the edges.
std::vector<std::pair<int, int>> SheetsToDraw(const pagegrid& grid)
{
    constexpr int Few = 12;
    const bool few = grid.PagesAcross * grid.PagesDown <= Few;
    std::vector<std::pair<int, int>> sheets;
    for (int row = 0; row < grid.PagesDown; ++row)
        for (int column = 0; column < grid.PagesAcross; ++column)
            if (few || row == 0 || row == grid.PagesDown - 1 || column == 0 || column == grid.PagesAcross - 1)
                sheets.emplace_back(row, column);
    return sheets;
}

// The texts of a table page that name a thread the key does not show.
std::vector<std::string> ThreadsNotInKey(const RecordingPage& page, const std::vector<QString>& hidden)
{
    std::vector<std::string> found;
    for (const RecordingPage::Text& t : page.Texts)
        if (std::find(hidden.begin(), hidden.end(), t.Value) != hidden.end())
            found.push_back(t.Value.toStdString());
    return found;
}

void PrintTo(const Paper& paper, std::ostream* out)
{
    *out << paper.Name;
}

}   // namespace

// Each paper is a test of its own, so that the papers' pages are drawn side by side.
class PagesInsideMargins : public ::testing::TestWithParam<Paper> {};

TEST_P(PagesInsideMargins, EveryPageOfEveryKindAndMargin)
{
    const Paper& paper = GetParam();
    const ComplexityFigures figures = SpreadComplexityFigures();
    for (const int entries : {1, 245}) {
        LongKey key(entries);
        GiveFabricATwinColour(key);
        // Its centre row, 120, is a tenth line: the sign stands beside its number.
        const SheetChart sheetChart(key, 240);
        for (const int orientation : {0, 1})
            for (const int margins : {0, 1, 2, 3, 4})
                for (const int count : {1, CoarsestCount, ChartCounts[0], ChartCounts[1], FinestCount})
                    for (const int font : {8, 14, 16}) {
                        // The largest margins accepted for a document of chart sheets and their
                        // stitch information alone, whose own texts set its least page: on A4
                        // portrait at the fine count in the largest font.
                        const bool sheetsAndInfo = margins == 4;
                        if (sheetsAndInfo && (paper.Type != Papers[1].Type || orientation != 0 ||
                                              count != ChartCounts[1] || font != 16))
                            continue;
                        // The uneven margins on the least paper only, in the largest font only there.
                        // The coarsest chart, whose thick threads' pens reach furthest, a stitch an
                        // inch on the paper that holds ten, and the finest chart, whose numbers
                        // crowd on A4, each in the small font with 10 mm margins.
                        if (!sheetsAndInfo &&
                            ((margins == 3) != (font == 16) || (margins == 3 && paper.Type != Papers[0].Type)))
                            continue;
                        const bool extreme = count == 1 || count == CoarsestCount || count == FinestCount;
                        if (extreme && (font != 8 || margins != 1 || (count == 1 && paper.Type != Papers[3].Type) ||
                                        (count == FinestCount && paper.Type != Papers[1].Type)))
                            continue;
                        const pagesizedata size = GetOrientedPaperSize(paper.Type, orientation);
                        key.Definition.ChartFontSize = font;
                        key.Definition.ChartFont = "Courier New";
                        key.Definition.TitleSize = 20;
                        key.Definition.Title = "Ultra Very Dark Antique Mauve Violet Grey Sampler of Many Colours";
                        key.Definition.ImageCopyright = key.Definition.Title;
                        key.Definition.ChartCopyright = key.Definition.Title;
                        key.Definition.LabelBackStitches = true;
                        for (bool* section :
                             {&key.Definition.FrontSheet, &key.Definition.ContentsPage, &key.Definition.DetailedKey,
                              &key.Definition.FabricDetails, &key.Definition.Mockup})
                            *section = !sheetsAndInfo;
                        // The sheets' chart has margins of its own kind: its row numbers are wider.
                        printout sheetDefinition = key.Definition;
                        SetMargins(sheetDefinition, margins, size, count, entries, sheetChart.Picture);
                        const PageGridResult sheetLayout =
                            PrinterLayout(sheetDefinition, entries, sheetChart.Picture, size, count);
                        sheetDefinition = WithMargins(sheetDefinition, sheetLayout.Fit.Margins);
                        SetMargins(key, margins, size, count);
                        const int width = int(size.Width * Dpi / 25.4), height = int(size.Height * Dpi / 25.4);
                        const std::string where = Where(paper, orientation, margins, entries, count) +
                                                  " font " + std::to_string(font);
                        const PageGridResult layout = PrinterLayout(key, size, count);
                        // The pages are drawn with the margins they were laid out with.
                        key.Definition = WithMargins(key.Definition, layout.Fit.Margins);
                        const printout& definition = key.Definition;
                        const pagegrid& grid = layout.Grid;
                        for (const bool blends : {false, true}) {
                            DocumentSource source = key.Source(blends, Dpi / count);
                            // The tables name the fabric's thread for its back stitches alone.
                            source.Background = !blends;
                            source.SimpleKey = layout.SimpleKeyFits;
                            source.StitchTypeText = blends ? "half cross (tent stitch)" : "full cross";
                            source.HolesIndex = blends ? 1 : 0;
                            DrawnPage measure(width, height, Dpi);
                            const PageTables tables = BuildPageTables(measure.Canvas, width, height, grid, source);
                            const int keyPages = CountKeyPages(measure.Canvas, height, source);
                            const int infoPages = tables.KeyLayout.PageCount;
                            const int threadPages = blends ? tables.BlendKeyLayout.PageCount : 0;

                            // Each page with the definition whose margins it is drawn with.
                            std::vector<std::tuple<std::string, const printout*,
                                                   std::function<void(platform::Canvas&)>, SheetWindow>>
                                pages;
                            // A sheet's window says where its centre lines cross it.
                            const auto add = [&](const std::string& name, auto draw,
                                                 const printout* drawnWith = nullptr, SheetWindow window = {}) {
                                pages.emplace_back(name, drawnWith ? drawnWith : &definition, draw, window);
                            };
                            // The chart sheets in colour (monochrome ones draw the same shapes in
                            // black and white) and the back-stitch sheets with their labels, the
                            // simple key where the grid leaves it room.
                            DocumentSource sheets(sheetChart.Picture, key.UsedThreads, key.SymbolMap,
                                                  sheetChart.BackStitches, key.KeyXRef, key.RangeThreads,
                                                  key.RangeBlends, sheetDefinition);
                            sheets.Background = true;
                            sheets.CellSize = Dpi / count;
                            const pagegrid& sheetGrid = sheetLayout.Grid;
                            sheets.SimpleKey = sheetGrid.ShowSimpleKey;
                            if (!blends)
                                for (const auto& [row, column] : SheetsToDraw(sheetGrid)) {
                                    const std::string at = std::to_string(row) + "," + std::to_string(column);
                                    const SheetWindow window{row, column, sheetGrid.StitchesAcross,
                                                             sheetGrid.StitchesDown};
                                    add(
                                        "chart sheet " + at,
                                        [&, row, column](platform::Canvas& c) {
                                            DrawChartSheet(c, width, height, row, column, sheetGrid.StitchesAcross,
                                                           sheetGrid.StitchesDown, sheets);
                                        },
                                        &sheetDefinition, window);
                                    add(
                                        "back-stitch sheet " + at,
                                        [&, row, column](platform::Canvas& c) {
                                            BackStitchCrossing crossing;
                                            DrawBackStitchSheet(c, width, height, row, column,
                                                                sheetGrid.StitchesAcross, sheetGrid.StitchesDown,
                                                                true, sheets, crossing);
                                        },
                                        &sheetDefinition, window);
                                }
                            if (!blends && !sheetsAndInfo) {
                                add("front sheet", [&](platform::Canvas& c) {
                                    DrawFrontSheet(c, width, height, definition, key.Picture, platform::Bitmap(),
                                                   FrontSheetTarget::Printer);
                                });
                                add("contents", [&](platform::Canvas& c) {
                                    DrawContentsPage(c, width, height, definition, grid,
                                                     {grid.PagesAcross * grid.PagesDown, 0, true, keyPages, infoPages},
                                                     key.Picture);
                                });
                                add("mock-up", [&](platform::Canvas& c) {
                                    platform::Bitmap mockup(key.Picture.Width() * 6, 6);
                                    mockup.Fill(0x80A0C0);
                                    DrawMockupPage(c, width, height, definition, mockup, 96);
                                });
                            }
                            if (!sheetsAndInfo)
                                add("fabric details", [&](platform::Canvas& c) {
                                    DrawFabricDetails(c, width, height, source, figures, 0);
                                });
                            // Every page of the tables; the least page the largest margins leave
                            // holds a few of their rows, and they run to hundreds of pages: of
                            // those, the first two, the last two and the last of the first row
                            // (at the table's right edge), and the detailed key's last page of
                            // lines and first of totals.
                            const int linePages =
                                PagesFor(entries, DetailedKeyRowsPerPage(measure.Canvas, height, 10, source));
                            // The extreme counts, there for their sheets, keep as few.
                            const auto kept = [&](int page, int pages, int across, int also = -1) {
                                return (margins != 2 && margins != 4 && !extreme) || page < 2 ||
                                       page >= pages - 2 || page == across - 1 || page == also || page == also - 1;
                            };
                            for (int page = 0; page < (sheetsAndInfo ? 0 : keyPages); ++page)
                                if (kept(page, keyPages, 1, linePages))
                                    add("detailed key " + std::to_string(page), [&, page](platform::Canvas& c) {
                                        DrawDetailedKey(c, width, height, page, 10, source);
                                    });
                            for (int page = 0; page < infoPages; ++page)
                                if (kept(page, infoPages, tables.KeyLayout.PagesAcross))
                                    add("stitch information " + std::to_string(page),
                                        [&, page](platform::Canvas& c) {
                                            DrawStitchInfoPage(c, page, tables.KeyLayout.UnitsPerMm, tables,
                                                               source);
                                        });
                            for (int page = 0; page < threadPages; ++page)
                                if (kept(page, threadPages, tables.BlendKeyLayout.PagesAcross))
                                    add("threads per page " + std::to_string(page), [&, page](platform::Canvas& c) {
                                        DrawThreadsPerPage(c, page, tables.BlendKeyLayout.UnitsPerMm, tables,
                                                           source);
                                    });

                            for (const auto& [name, drawnWith, draw, window] : pages) {
                                DrawnPage drawn(width, height, Dpi);
                                draw(drawn.Canvas);
                                const std::string what = where + (blends ? " blends " : " ") + name;
                                ASSERT_FALSE(drawn.Page.Drawings.empty()) << what;
                                const std::vector<std::string> outside = OutsideMargins(drawn.Page, size, *drawnWith);
                                EXPECT_TRUE(outside.empty()) << what << ": " << outside.size()
                                                             << " drawings outside, first " << outside.front();
                                const std::vector<std::string> small = TextsBelowLeastSize(drawn.Page);
                                EXPECT_TRUE(small.empty())
                                    << what << ": " << small.size() << " texts below the least size, first "
                                    << small.front();
                                const bool table = name.starts_with("stitch information") ||
                                                   name.starts_with("threads");
                                if (table) {
                                    const std::vector<std::string> over = Overlapping(drawn.Page);
                                    EXPECT_TRUE(over.empty()) << what << ": " << over.size()
                                                              << " drawings over others, first " << over.front();
                                }
                                // The key's and the tables' headings whole, their texts clear of each other.
                                if (table || name.starts_with("detailed key")) {
                                    EXPECT_TRUE(drawn.Page.Has("DMC Name") ||
                                                drawn.Page.Has("DMC Name/Blend Options"))
                                        << what << ": the names' heading cut";
                                    const std::vector<std::string> over = TextsOverTexts(
                                        drawn.Page.Texts, [](const RecordingPage::Text&) { return true; });
                                    EXPECT_TRUE(over.empty()) << what << ": " << over.size()
                                                              << " texts over others, first " << over.front();
                                    const std::vector<std::string> threads = ThreadsNotInKey(
                                        drawn.Page, NumbersNotInKey(source));
                                    EXPECT_TRUE(threads.empty())
                                        << what << ": " << threads.size()
                                        << " threads the key does not show, first " << threads.front();
                                }
                                // The sheets' footer clear of what is drawn under the grid, its two
                                // texts side by side a few blanks apart.
                                if (name.starts_with("chart sheet") || name.starts_with("back-stitch sheet")) {
                                    const std::vector<std::string> over = TextsOverTexts(drawn.Page.Texts, FooterText);
                                    EXPECT_TRUE(over.empty())
                                        << what << ": " << over.size() << " footer texts over others, first "
                                        << over.front();
                                    // The chart sheet's numbers clear of each other: the columns' and
                                    // the rows' at the grid's corner, the last ones near a tenth line's.
                                    std::vector<RecordingPage::Text> numberTexts;
                                    if (name.starts_with("chart sheet"))
                                        std::copy_if(drawn.Page.Texts.begin(), drawn.Page.Texts.end(),
                                                     std::back_inserter(numberTexts), NumberText);
                                    const std::vector<std::string> numbers = TextsOverTexts(
                                        numberTexts, [](const RecordingPage::Text&) { return true; });
                                    EXPECT_TRUE(numbers.empty())
                                        << what << ": " << numbers.size() << " numbers over others, first "
                                        << numbers.front();
                                    const std::vector<std::string> signs = SignsOverNumbers(drawn.Page);
                                    EXPECT_TRUE(signs.empty())
                                        << what << ": " << signs.size() << " centre signs over numbers, first "
                                        << signs.front();
                                    const std::vector<std::string> away = SignsAwayFromTheirLines(
                                        drawn.Page,
                                        MeasureChartSheet(drawn.Canvas, *drawnWith, entries, sheets.CellSize,
                                                          sheets.SimpleKey, width),
                                        sheets, window);
                                    EXPECT_TRUE(away.empty()) << what << ": " << away.front();
                                    const auto place = std::find_if(
                                        drawn.Page.Texts.begin(), drawn.Page.Texts.end(),
                                        [](const auto& t) { return t.Value.startsWith("This is Page"); });
                                    const auto count = std::find_if(
                                        drawn.Page.Texts.begin(), drawn.Page.Texts.end(),
                                        [](const auto& t) { return t.Value.contains("Stitches on this Page."); });
                                    ASSERT_TRUE(place != drawn.Page.Texts.end() && count != drawn.Page.Texts.end())
                                        << what;
                                    drawn.Canvas.font.Name = platform::FromAnsi(drawnWith->ChartFont);
                                    drawn.Canvas.font.Size = drawnWith->ChartFontSize;
                                    if (place->Y < count->Bottom - 1 && count->Y < place->Bottom - 1) {
                                        EXPECT_GE(count->X - place->Right, drawn.Canvas.TextWidth("    ") - 1)
                                            << what << ": \"" << place->Value.toStdString() << "\" runs into \""
                                            << count->Value.toStdString() << "\"";
                                    }
                                }
                            }

                            // The first and the last sheet as the print preview shows them, at the
                            // screen's scale with the printer's grid and key. The screen measures
                            // "Hi There" a few percent off the paper's millimetres: these pages are
                            // held to the margins the sheet measures on its own canvas.
                            if (blends)
                                continue;
                            constexpr int Screen = 96;
                            const int shownWidth = width * Screen / Dpi, shownHeight = height * Screen / Dpi;
                            DocumentSource shown = sheets;
                            shown.CellSize = sheets.CellSize * Screen / Dpi;
                            const std::pair<int, int> ends[] = {
                                {0, 0}, {sheetGrid.PagesDown - 1, sheetGrid.PagesAcross - 1}};
                            for (const auto& [row, column] : ends)
                                for (const bool backStitches : {false, true}) {
                                    DrawnPage page(shownWidth, shownHeight, Screen);
                                    BackStitchCrossing crossing;
                                    if (backStitches)
                                        DrawBackStitchSheet(page.Canvas, shownWidth, shownHeight, row, column,
                                                            sheetGrid.StitchesAcross, sheetGrid.StitchesDown,
                                                            true, shown, crossing);
                                    else
                                        DrawChartSheet(page.Canvas, shownWidth, shownHeight, row, column,
                                                       sheetGrid.StitchesAcross, sheetGrid.StitchesDown, shown);
                                    const SheetLayout own = MeasureChartSheet(
                                        page.Canvas, sheetDefinition, entries, shown.CellSize, shown.SimpleKey,
                                        shownWidth);
                                    const QRectF within(QPointF(own.L - 1, own.T - 1),
                                                        QPointF(shownWidth - own.R + 1, shownHeight - own.B + 1));
                                    std::vector<std::string> outside;
                                    for (const RecordingPage::Drawing& d : page.Page.Drawings)
                                        if (!within.contains(d.Bounds))
                                            outside.push_back(Described(d));
                                    EXPECT_TRUE(outside.empty())
                                        << where << (backStitches ? " preview of back-stitch sheet " : " preview of chart sheet ")
                                        << row << "," << column << ": " << outside.size()
                                        << " drawings outside, first " << outside.front() << " (margins "
                                        << Described({"area", within}) << ")";
                                }
                        }
                    }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPaper, PagesInsideMargins, ::testing::ValuesIn(Papers),
                         [](const ::testing::TestParamInfo<Paper>& info) { return std::string(info.param.Name); });
}   // namespace test_KeyColumnsInsideMargins
