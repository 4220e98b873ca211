// Every column of the key tables and of the chart and back-stitch sheets ends
// inside the right margin on the printer's page, whatever the paper, its
// orientation, the margins and the key's length, with long thread and blend
// names; and a preview page at the screen's scale holds the lines of the
// printed page.
#include "document/BackStitchSheet.h"
#include "document/ChartSheet.h"
#include "document/DetailedKey.h"
#include "document/PageGrid.h"
#include "document/PageTables.h"
#include "document/PaperSize.h"
#include "document/StitchInfoPage.h"
#include "document/ThreadsPerPage.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/support/LongKey.h"
#include <cmath>
#include <gtest/gtest.h>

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

// The printer's page grid of the key's chart (one row of one stitch a thread)
// with the definition's margins.
PageGridResult PrinterLayout(const LongKey& key, const pagesizedata& paper, int count)
{
    RecordingPage measure(int(paper.Width * Dpi / 25.4), int(paper.Height * Dpi / 25.4), Dpi);
    platform::Canvas canvas(&measure, Dpi);
    PageGridRequest request;
    request.PageWidth = measure.width();
    request.PageHeight = measure.height();
    request.LeftMargin = key.Definition.LeftMargin;
    request.RightMargin = key.Definition.RightMargin;
    request.TopMargin = key.Definition.TopMargin;
    request.BottomMargin = key.Definition.BottomMargin;
    request.CellSize = Dpi / count;
    request.KeyEntries = int(key.UsedThreads.size());
    request.ChartWidth = key.Picture.Width();
    request.ChartHeight = 1;
    return ComputePageGrid(canvas, request);
}

// The margins of a case: none, 10 mm, or the largest the margin dialogs accept
// on this paper: they leave the least readable page, ten stitches a side with
// their numbers, and a tenth of a millimetre.
void SetMargins(LongKey& key, int kind, const pagesizedata& paper, int count)
{
    printout& d = key.Definition;
    d.LeftMargin = d.RightMargin = d.TopMargin = d.BottomMargin = kind == 1 ? 10 : 0;
    if (kind == 2) {
        const MarginFit least = PrinterLayout(key, paper, count).Fit;
        d.LeftMargin = d.RightMargin = std::floor((paper.Width - least.NeededWidth) / 2 * 10) / 10;
        d.TopMargin = d.BottomMargin = std::floor((paper.Height - least.NeededHeight) / 2 * 10) / 10;
    }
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
                                for (const QLineF& l : sheet->Page.Lines)
                                    EXPECT_LE(std::max(l.x1(), l.x2()), right) << where << name << column;
                            }
                        }
                    }
    }
}
