/*
 * Draws one printed page of the blend-mode table that marks which chart pages use each range
 * thread. Layout scaling, the choice of rows and the headings come from the functions the stitch
 * information table also declares. Row i pairs tables.BlendComponents[i] with
 * tables.PageRangeThreads[i], so the two lists must stay in the same order.
 */
#include "document/ThreadsPerPage.h"
#include "document/DetailedKey.h"
#include "document/NameFitting.h"
#include "document/StitchInfoPage.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include "symbols/SymbolShape.h"

namespace {
constexpr int Tick = 600;
constexpr int Cross = 601;
}

void DrawThreadsPerPage(platform::Canvas& canvas, int page, double unitsPerMm, const PageTables& tables,
                        const DocumentSource& source)
{
    if (!source.UseBlends)
        return;
    const keypagelayout k = ScaleKeyLayout(tables.BlendKeyLayout, unitsPerMm);
    const KeyTablePage at = KeyTablePageAt(tables.BlendKeyLayout, page);
    const printout& d = source.Definition;
    DrawKeyTableHeadings(canvas, k, at, tables, source, "Thread Used On Page");
    const int chartPages = tables.PageStitchCounts.Pages();

    const ChartSymbolSource symbols = source.Symbols(!d.MonochromeKey);
    const int rows = int(tables.PageRangeThreads.size());
    for (int r = 0; r < k.RowsPerPage; ++r) {
        const int i = at.FirstRow + r;
        // The shorter of the two lists ends the table, so the last page may be partly filled.
        if (i >= rows || size_t(i) >= tables.BlendComponents.size())
            break;
        const blenddataxref& x = tables.BlendComponents[size_t(i)];
        const DMCColourData* entry = ThreadRowEntry(source, x.RangeIndex, x.InKey ? x.KeyIndex : -1);
        if (!entry)
            continue;
        const DMCColourData& thread = *entry;
        // The headings take the first two row pitches: with Top 100 and RowPitch 20, row 0 is
        // drawn at 140. A row skipped above leaves its line blank, as y follows r.
        const int y = k.Top + (r + 2) * k.RowPitch;
        if (x.InKey) {
            canvas.TextOut(k.Left, y, QString::number(x.KeyIndex));
            DrawKeySymbol(canvas, k.SymbolX, y, k.RowHeight, x.KeyIndex, symbols, source);
        }
        canvas.TextOut(k.NumberX, y, platform::TextFromStored(thread.Number));
        const QString name =
            FitName(thread.Name, k.NameWidth, [&](const QString& text) { return canvas.TextWidth(text); });
        canvas.TextOut(k.NameX, y, name);
        const std::vector<bool>& used = tables.PageRangeThreads[size_t(i)];
        for (int j = 0; j < k.ColumnsPerPage && at.FirstChartPage + j < chartPages; ++j) {
            const size_t p = size_t(at.FirstChartPage + j);
            // A chart page past the end of the thread's list counts as unused and gets a cross.
            const bool tick = p < used.size() && used[p];
            DrawSymbolShape(canvas, k.PageColumnsX + j * k.PageColumnWidth, y, k.RowHeight, tick ? Tick : Cross, false,
                            0x000000, 0xFFFFFF);
        }
    }
}
