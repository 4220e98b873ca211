/*
 * Draws one page of a table with a row for each key entry and a column of stitch counts for each
 * chart page. DrawStitchInfoPage scales the layout to the canvas, gets the page's first row and
 * column from KeyTablePageAt and then fills in the rows. DrawKeyTableHeadings has to run before
 * the rows, since it sets the canvas font they are written and measured in.
 */
#include "document/StitchInfoPage.h"
#include "document/DetailedKey.h"
#include "document/NameFitting.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include <algorithm>
#include <cmath>

// Measures are cut to whole units, so scale from the original layout each time or the losses add
// up: 33 at 10 units per mm becomes 82 at 25. Font size and the row and column counts stay as they
// are. Without a positive UnitsPerMm the measures are kept unscaled.
keypagelayout ScaleKeyLayout(const keypagelayout& layout, double unitsPerMm)
{
    keypagelayout k = layout;
    const double f = layout.UnitsPerMm > 0 ? unitsPerMm / layout.UnitsPerMm : 1.0;
    for (int32_t* v : {&k.Left, &k.SymbolX, &k.RowHeight, &k.NumberX, &k.NameX, &k.NameWidth, &k.PageColumnsX,
                       &k.PageColumnWidth, &k.Top, &k.RowPitch})
        *v = int32_t(std::trunc(*v * f));
    k.UnitsPerMm = unitsPerMm;
    return k;
}

int RefNumbersWidth(platform::Canvas& canvas, int entries)
{
    // Digits may differ in width: the largest number and as many eights.
    const QString largest = QString::number(std::max(0, entries - 1));
    // Entries count from 0, so 1200 of them measure "1199" against "8888"; "888" sets the least
    // width.
    return std::max({canvas.TextWidth("888"), canvas.TextWidth(QString(largest.size(), '8')),
                     canvas.TextWidth(largest)});
}

KeyTablePage KeyTablePageAt(const keypagelayout& layout, int page)
{
    const int across = std::max(1, layout.PagesAcross);
    // Pages run across before they run down. With 3 across, 40 rows and 10 columns a page, page 4
    // starts at row 40 and chart page 10, both counted from 0.
    return {layout.RowsPerPage * (page / across), layout.ColumnsPerPage * (page % across)};
}

void DrawKeyTableHeadings(platform::Canvas& canvas, const keypagelayout& k, const KeyTablePage& at,
                          const PageTables& tables, const DocumentSource& source, const QString& columnsTitle)
{
    canvas.font = platform::FontSpec();
    canvas.font.Name = platform::FromAnsi(source.Definition.ChartFont);
    // A layout without a font size of its own takes the chart's, two points larger.
    canvas.font.Size = k.FontSize > 0 ? k.FontSize : source.Definition.ChartFontSize + 2;
    canvas.font.Colour = 0;

    const int chartPages = tables.PageStitchCounts.Pages();
    const QString& title = source.RangeTitle;
    canvas.TextOut(k.Left, k.Top + k.RowPitch, "Ref#");
    canvas.TextOut(k.SymbolX, k.Top + k.RowPitch, "Shape");
    canvas.TextOut(k.NumberX, k.Top + k.RowPitch, title + "#");
    // The names' heading is cut to their column as the names are.
    const QString nameHeading =
        FitHeading(title + " Name", k.NameWidth, [&](const QString& text) { return canvas.TextWidth(text); });
    canvas.TextOut(k.NameX, k.Top + k.RowPitch, nameHeading);
    canvas.TextOut(k.PageColumnsX, k.Top, columnsTitle);
    // The last page across may have fewer columns than fit. Chart pages count from 0 but are
    // labelled from P1.
    for (int j = 0; j < k.ColumnsPerPage && at.FirstChartPage + j < chartPages; ++j)
        canvas.TextOut(k.PageColumnsX + j * k.PageColumnWidth, k.Top + k.RowPitch,
                       "P" + QString::number(at.FirstChartPage + j + 1));
}

void DrawStitchInfoPage(platform::Canvas& canvas, int page, double unitsPerMm, const PageTables& tables,
                        const DocumentSource& source)
{
    const keypagelayout k = ScaleKeyLayout(tables.KeyLayout, unitsPerMm);
    // The unscaled layout serves here because only its counts are read.
    const KeyTablePage at = KeyTablePageAt(tables.KeyLayout, page);
    const printout& d = source.Definition;
    DrawKeyTableHeadings(canvas, k, at, tables, source, "Number of Stitches");
    const int chartPages = tables.PageStitchCounts.Pages();

    const ChartSymbolSource symbols = source.Symbols(!d.MonochromeKey);
    const int n = tables.PageStitchCounts.Entries();
    for (int r = 0; r < k.RowsPerPage; ++r) {
        const int e = FirstStitchInfoEntry(source) + at.FirstRow + r;
        // Entry numbers only rise down the page, so the first one missing from either the counts
        // or the threads ends the table.
        if (e >= n || size_t(e) >= source.UsedThreads.size())
            break;
        const DMCColourData& entry = source.UsedThreads[size_t(e)];
        // The first two row pitches belong to the headings.
        const int y = k.Top + (r + 2) * k.RowPitch;
        canvas.TextOut(k.Left, y, QString::number(e));
        DrawKeySymbol(canvas, k.SymbolX, y, k.RowHeight, e, symbols, source);
        // A blend also shows the colours of its first thread pair as two swatches to the right of
        // its symbol.
        if (source.UseBlends && size_t(e) < source.KeyXRef.size() && source.KeyXRef[size_t(e)].Kind == BlendXRef::Blend) {
            const int blend = source.KeyXRef[size_t(e)].Index;
            if (blend >= 0 && size_t(blend) < source.RangeBlends.size() && !source.RangeBlends[size_t(blend)].Pairs.empty()) {
                const QPoint pair = source.RangeBlends[size_t(blend)].Pairs.front();
                // Pen and brush are put back after the swatches, or the clear pen and the last
                // thread colour would carry over into what is drawn next.
                const platform::Pen pen = canvas.pen;
                const platform::Brush brush = canvas.brush;
                canvas.pen.Style = platform::PenStyle::Clear;
                // Left and right edges in row heights from SymbolX: with SymbolX 100 and a row
                // height of 20, the swatches span 122 to 134 and 136 to 148.
                const double spans[2][2] = {{1.1, 1.7}, {1.8, 2.4}};
                const int threads[2] = {pair.x(), pair.y()};
                for (int b = 0; b < 2; ++b) {
                    // A thread number outside the range's list leaves its swatch out; the other
                    // one is still drawn.
                    if (threads[b] < 0 || size_t(threads[b]) >= source.RangeThreads.size())
                        continue;
                    canvas.SetBrushColour(source.RangeThreads[size_t(threads[b])].Colour);
                    canvas.Rectangle(int(std::trunc(k.SymbolX + spans[b][0] * k.RowHeight)), y,
                                     int(std::trunc(k.SymbolX + spans[b][1] * k.RowHeight)), y + k.RowHeight);
                }
                canvas.pen = pen;
                canvas.brush = brush;
            }
        }
        canvas.TextOut(k.NumberX, y, platform::TextFromStored(entry.Number));
        const QString name =
            FitName(entry.Name, k.NameWidth, [&](const QString& text) { return canvas.TextWidth(text); });
        canvas.TextOut(k.NameX, y, name);
        // Same bounds and positions as in the headings, which keeps each count under its page
        // label.
        for (int j = 0; j < k.ColumnsPerPage && at.FirstChartPage + j < chartPages; ++j)
            canvas.TextOut(k.PageColumnsX + j * k.PageColumnWidth, y,
                           QString::number(tables.PageStitchCounts.Count(e, at.FirstChartPage + j)));
    }
}
