// The detailed key, the stitch information for each page and the threads used
// on each page of the PDF document.
#include "document/DetailedKey.h"
#include "document/KeyPageColumns.h"
#include "document/NameFitting.h"
#include "document/StitchInfoPage.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFDocumentLayout.h"
#include "pdf/PDFUnit.h"
#include "platform/PathText.h"
#include "threads/TextHelpers.h"
#include <algorithm>
#include <cmath>

namespace {

// What a page of the PDF's key needs beyond its columns, in mm: the margins and the rows.
struct PDFKeyColumns {
    double L = 0, Rm = 0, T = 0, B = 0, RowHeight = 0;
    // Pages counts the pages of the used threads alone; a page index from Pages on belongs to the
    // totals pages.
    int Rows = 1, Pages = 0;
};

// The writer's font must be the key's font.
PDFKeyColumns MeasureKey(TPDFObject& pdf, double cell, int rows, const DocumentSource& source)
{
    const printout& d = source.Definition;
    PDFKeyColumns k;
    k.L = d.LeftMargin;
    k.Rm = d.RightMargin;
    k.T = d.TopMargin;
    k.B = d.BottomMargin;
    // A row holds a line of text and a symbol two cells high, whichever is taller: at 10 stitches
    // per inch the cell is 2.54 mm, so a row is never lower than 5.08 mm. PDFKeyRowsPerPage works
    // out the same height; if the two differ, the rows counted no longer match the rows drawn.
    k.RowHeight = std::max(pdf.FontHeight(), 2 * cell);
    k.Rows = rows;
    k.Pages = PagesFor(int(source.UsedThreads.size()), rows);
    return k;
}

// The columns of a key or totals page that fit between the margins, the
// writer's font set to the size they fit at. `textsAt(size)`: the key's
// widest numbers and names down to that size.
template <class TextsAt>
KeyPageLayout FitPDFColumns(TPDFObject& pdf, const PDFKeyColumns& k, double cell, TextsAt textsAt, int fontSize,
                            std::vector<std::string> estimates)
{
    // A copy: the margins and estimates set below must not get into the texts KeyTexts keeps,
    // which `textsAt` hands out by reference.
    KeyPageInput in = textsAt(fontSize);
    in.Left = k.L;
    // A position on the page, not a width: a 210 mm page with a 20 mm right margin gives 190.
    in.Right = pdf.PageWidth - k.Rm;
    in.SymbolMinimum = 2 * cell;
    // The row height was measured at the key's full font size and stays so when the text is set
    // smaller, so the number of rows on the page does not change with the fit.
    in.RowHeight = k.RowHeight;
    in.Estimates = std::move(estimates);
    // The width callback measures at the size the size callback last set, so both have to work on
    // the same writer.
    return FitKeyPageTo(
        std::move(in), textsAt, [&](int size) { pdf.Font.Size = size; },
        [&](const auto& text) { return pdf.TextWidth(KeyText(text)); });
}

// PDFKeyRowsPerPage sets the same font name and size before it counts rows; a change here has to
// be made there as well.
void SetKeyFont(TPDFObject& pdf, const printout& d)
{
    pdf.Font.Name = PDFBaseFont(d.ChartFont);
    pdf.Font.Size = d.ChartFontSize + 2;
    pdf.Font.Colour = 0;
}

// The layout of a key table in mm: its printer pixels divided by their scale.
struct PDFTableLayout {
    // ToMillimetres fills these by position. All are doubles, so a changed order would compile and
    // swap columns silently.
    double Left, SymbolX, RowHeight, NumberX, NameX, NameWidth, PageColumnsX, PageColumnWidth, Top, RowPitch;
};

PDFTableLayout ToMillimetres(const keypagelayout& k)
{
    // A layout without a positive scale is taken as being in millimetres already, which avoids
    // dividing by zero. With 10 units to the mm, a Left of 200 becomes 20 mm.
    const double u = k.UnitsPerMm > 0 ? k.UnitsPerMm : 1.0;
    return {k.Left / u,   k.SymbolX / u,      k.RowHeight / u,       k.NumberX / u, k.NameX / u,
            k.NameWidth / u, k.PageColumnsX / u, k.PageColumnWidth / u, k.Top / u,     k.RowPitch / u};
}

// The headings common to both tables; the block stays open.
void WriteTableHeadings(TPDFObject& pdf, const PDFTableLayout& m, const keypagelayout& k, const KeyTablePage& at,
                        const QString& rangeTitle, const std::string& pagesHeading)
{
    // The headings take two row pitches: the title of the page columns at Top, the others one
    // pitch lower. The tables' rows therefore start at Top + 2 * RowPitch.
    pdf.BeginText();
    pdf.TextOut("Ref#", m.Left, m.Top + m.RowPitch);
    pdf.TextOut("Shape", m.SymbolX, m.Top + m.RowPitch);
    pdf.TextOut(rangeTitle + "#", m.NumberX, m.Top + m.RowPitch);
    // The names' heading is cut to their column as the names are.
    pdf.TextOut(FitHeading(rangeTitle + " Name", m.NameWidth, [&pdf](const QString& text) { return pdf.TextWidth(text); }),
                m.NameX, m.Top + m.RowPitch);
    pdf.TextOut(pagesHeading, m.PageColumnsX, m.Top);
    // Stops at the table's last column or the last chart page, whichever comes first: with 10
    // columns, FirstChartPage 10 and 13 chart pages it writes P11, P12 and P13. The row loops use
    // the same limits, which keeps their values under these headings.
    for (int j = 0; j < k.ColumnsPerPage && at.FirstChartPage + j < k.ChartPages; ++j) {
        std::string heading(1, 'P');
        heading += std::to_string(at.FirstChartPage + j + 1);
        pdf.TextOut(heading, m.PageColumnsX + j * m.PageColumnWidth, m.Top + m.RowPitch);
    }
}

} // namespace

const KeyPageInput& PDFDocument::KeyTexts(bool totals, int size)
{
    // The texts are measured with the document's own writer, and the callback sets its font size,
    // so a caller must not count on the size it had before the call.
    return keyTexts_.Texts(
        totals, {}, size, [&] { return KeyPageTexts(Source, totals); }, [&](int points) { pdf_.Font.Size = points; },
        [&](const std::string& text) { return pdf_.TextWidth(KeyText(text)); });
}

// Writes one page of the key. Indexes below k.Pages show the used threads; those from k.Pages on
// show the totals per thread, if the document uses blends. The page is added before the index is
// looked at, so an index that fits neither adds a page without a table.
void PDFDocument::WritePDFDetailedKey(int pageIndex, double rowGap)
{
    const printout& d = definition_;
    // The row count depends on the paper, margins and font, not on the texts, so every key page of
    // a document has the same number of rows. The call also changes the writer's font.
    const int rows = PDFKeyRowsPerPage(pdf_, rowGap, d, Settings.PrintCountText);
    SetKeyFont(pdf_, d);
    const double cell = 25.4 / PDFWholeChartCount(Settings.PrintCountText);
    // Has to follow SetKeyFont, because the row height is read from the writer's current font.
    const PDFKeyColumns k = MeasureKey(pdf_, cell, rows, Source);
    const int perSkein = StitchesPerSkein(Source);
    const int variant = d.MonochromeKey ? PDFSymbolImages::Monochrome : PDFSymbolImages::Colour;
    const int n = int(Source.UsedThreads.size());
    const auto fitted = [this](const std::string& name, const KeyPageLayout& c) {
        return FitName(name, c.NameRoom(), [this](const QString& text) { return pdf_.TextWidth(text); });
    };
    // The column headings a key page and a totals page share.
    const double headingY = k.T + rowGap;
    const auto headings = [&](const KeyPageLayout& c) {
        pdf_.TextOut("Ref#", c.XRef, headingY);
        pdf_.TextOut("Shape", c.XShape, headingY);
        pdf_.TextOut(Source.RangeTitle + "#", c.XNum, headingY);
        pdf_.TextOut(FitHeading(c.NameHeading, c.NameRoom(), [this](const QString& text) { return pdf_.TextWidth(text); }),
                     c.XName, headingY);
        pdf_.TextOut("Number of Stitches", c.XCount, headingY);
        pdf_.TextOut(c.EstimateHeading, c.XEst, headingY);
    };

    pdf_.NewPage();
    if (pageIndex >= 0 && pageIndex < k.Pages) {
        // With FirstKeyLine at 1 and 20 rows to a page, page index 2 starts at entry 41.
        const int first = FirstKeyLine(Source) + pageIndex * k.Rows;
        // With blends on, the key gives a length for each entry, and the estimate in skeins
        // appears on the totals pages.
        const auto estimate = [&](int32_t count) {
            if (Source.UseBlends)
                return LengthEstimateText(count, perSkein);
            return PDFSkeinEstimateText(count, perSkein, false);
        };
        std::vector<std::string> estimates;
        // Just the estimates of this page's rows are collected, so the column is fitted to what
        // the page shows. The rows below use the same lambda, so the text measured is the text
        // written.
        for (int e = first; e < std::min(n, first + k.Rows); ++e)
            estimates.push_back(estimate(StitchedCount(Source, e)));
        const KeyPageLayout c = FitPDFColumns(
            pdf_, k, cell, [&](int size) -> const KeyPageInput& { return KeyTexts(false, size); },
            Source.Definition.ChartFontSize + 2, std::move(estimates));

        pdf_.BeginText();
        headings(c);
        pdf_.EndText();

        int e = first;
        // Counts from 1 because the headings take the place of row 0.
        for (int l = 1; l <= k.Rows; ++l, ++e) {
            // On the last page the lines left over stay empty.
            if (e >= n)
                continue;
            const DMCColourData& entry = Source.UsedThreads[size_t(e)];
            const int32_t count = StitchedCount(Source, e);
            // With a top margin of 20 mm, a gap of 0.21 and rows of 5.08, the first row starts at
            // 5.29 + 0.21 + 20 = 25.5 mm.
            const double y = l * (rowGap + k.RowHeight) + rowGap + k.T;
            pdf_.DrawImage(Symbols.Image(pdf_, e, variant), c.XShape, y, c.XShape + k.RowHeight, y + k.RowHeight);
            // The text block opens after the symbol is drawn, because a PDF text object cannot
            // contain an image.
            pdf_.BeginText();
            pdf_.TextOut(std::to_string(e), c.XRef, y);
            pdf_.TextOut(platform::TextFromStored(entry.Number), c.XNum, y);
            pdf_.EndText();
            pdf_.TextOut(fitted(entry.Name, c), c.XName, y);
            pdf_.TextOut(std::to_string(count), c.XCount, y);
            pdf_.TextOut(estimate(count), c.XEst, y);
        }
    } else if (pageIndex >= k.Pages && Source.UseBlends) {
        // Totals per range thread: a sequence column in front of the key's.
        const std::vector<usedcolour> totals = ThreadTotals(Source);
        // The totals start again from their own first page: with 3 key pages of 20 rows, page
        // index 5 gives q = 2 and starts at total 40.
        const int q = pageIndex - k.Pages;
        const size_t first = size_t(q) * size_t(k.Rows);
        const auto estimate = [&](int32_t count) { return PDFSkeinEstimateText(count, perSkein, true); };
        std::vector<std::string> estimates;
        for (size_t i = first; i < std::min(totals.size(), first + size_t(k.Rows)); ++i)
            estimates.push_back(estimate(totals[i].Count));
        const KeyPageLayout c = FitPDFColumns(
            pdf_, k, cell, [&](int size) -> const KeyPageInput& { return KeyTexts(true, size); },
            Source.Definition.ChartFontSize + 2, std::move(estimates));
        const double x0 = std::trunc(c.X0);

        pdf_.TextOut("#", x0, headingY);
        headings(c);

        for (int j = 0; j < k.Rows; ++j) {
            const size_t i = first + size_t(j);
            if (i >= totals.size())
                break;
            const usedcolour& u = totals[i];
            const DMCColourData& thread = *ThreadRowEntry(Source, u.RangeIndex, u.UsedIndex);
            // The same spacing as on the key pages, with j + 1 in place of l.
            const double y = rowGap + (rowGap + k.RowHeight) * (j + 1) + k.T;
            // The sequence number runs on from page to page: with 20 rows, the second totals page
            // starts at 21.
            pdf_.TextOut(std::to_string(i + 1), x0, y);
            // A thread with a negative UsedIndex has no key entry to refer to: its Ref# and Shape
            // stay empty, while its number, name and totals are still written.
            if (u.UsedIndex >= 0) {
                pdf_.TextOut(std::to_string(u.UsedIndex), c.XRef, y);
                // The block is closed for the image and opened again after it for the rest of the
                // row.
                pdf_.EndText();
                pdf_.DrawImage(Symbols.Image(pdf_, u.UsedIndex, variant), c.XShape, y, c.XShape + k.RowHeight,
                               y + k.RowHeight);
                pdf_.BeginText();
            }
            pdf_.TextOut(platform::TextFromStored(thread.Number), c.XNum, y);
            pdf_.TextOut(fitted(thread.Name, c), c.XName, y);
            pdf_.TextOut(std::to_string(u.Count), c.XCount, y);
            pdf_.TextOut(estimate(u.Count), c.XEst, y);
        }
    }
    pdf_.EndText();
    // A page that had to set its text smaller leaves the key's font as every page does.
    SetKeyFont(pdf_, d);
}

// Writes one page of the stitch counts per chart page. The columns were laid out in printer pixels
// by BuildPDFPageTables and are turned into millimetres here; KeyTablePageAt says which rows and
// which chart pages this page shows.
void PDFDocument::WritePDFStitchInfo(int pageIndex)
{
    const printout& d = definition_;
    SetKeyFont(pdf_, d);
    const keypagelayout& k = Tables.KeyLayout;
    if (k.FontSize > 0)
        pdf_.Font.Size = k.FontSize;   // the size the table's columns fit at
    const PDFTableLayout m = ToMillimetres(k);
    const KeyTablePage at = KeyTablePageAt(k, pageIndex);
    pdf_.NewPage();
    WriteTableHeadings(pdf_, m, k, at, Source.RangeTitle, "Number of Stitches");

    const int variant = d.MonochromeKey ? PDFSymbolImages::Monochrome : PDFSymbolImages::Colour;
    const int n = Tables.PageStitchCounts.Entries();
    for (int r = 0; r < k.RowsPerPage; ++r) {
        const int e = FirstStitchInfoEntry(Source) + at.FirstRow + r;
        // The entry indexes both the count table and the thread list, so the shorter of them ends
        // the table.
        if (e >= n || size_t(e) >= Source.UsedThreads.size())
            break;
        const DMCColourData& entry = Source.UsedThreads[size_t(e)];
        // Each row is cut to whole millimetres from its exact position, so the loss never adds up:
        // with Top 20 and a pitch of 5.5 the rows start at 31, 36 and 42.
        const double y = std::trunc(m.Top + (r + 2) * m.RowPitch);
        pdf_.TextOut(std::to_string(e), m.Left, y);
        // Each pass starts with a text block open, from the headings or from the row before, and
        // leaves one open for the next; the last is closed after the loop.
        pdf_.EndText();
        pdf_.DrawImage(Symbols.Image(pdf_, e, variant), m.SymbolX, y, m.SymbolX + m.RowHeight, y + m.RowHeight);
        // The cross reference may be shorter than the thread list; an entry beyond its end counts
        // as no blend.
        const bool blend = Source.UseBlends && size_t(e) < Source.KeyXRef.size() &&
                           Source.KeyXRef[size_t(e)].Kind == BlendXRef::Blend;
        if (!d.MonochromeKey && blend) {
            const int b = Source.KeyXRef[size_t(e)].Index;
            if (b >= 0 && size_t(b) < Source.RangeBlends.size() && !Source.RangeBlends[size_t(b)].Pairs.empty()) {
                // Only the first pair of a blend is shown, as two bars in the colours of its
                // threads.
                const QPoint pair = Source.RangeBlends[size_t(b)].Pairs.front();
                const int32_t pen = pdf_.PenColour, brush = pdf_.BrushColour;
                // In row heights from the symbol's left edge; the symbol itself covers 0 to 1.
                // With rows of 5 mm the bars run from 5.5 to 8.5 mm and from 9 to 12 mm.
                const double spans[2][2] = {{1.1, 1.7}, {1.8, 2.4}};
                const int threads[2] = {pair.x(), pair.y()};
                for (int t = 0; t < 2; ++t) {
                    // A thread outside the range leaves its bar out; the other bar keeps its
                    // place.
                    if (threads[t] < 0 || size_t(threads[t]) >= Source.RangeThreads.size())
                        continue;
                    const int32_t colour = Source.RangeThreads[size_t(threads[t])].Colour;
                    pdf_.SetPenColour(colour);
                    pdf_.SetBrushColour(colour);
                    pdf_.Rectangle(m.SymbolX + spans[t][0] * m.RowHeight, y, m.SymbolX + spans[t][1] * m.RowHeight,
                                   y + m.RowHeight);
                }
                // The colours go back to what they were before the bars, so what is drawn later
                // does not take on a thread's colour.
                pdf_.SetPenColour(pen);
                pdf_.SetBrushColour(brush);
            }
        }
        pdf_.BeginText();
        pdf_.TextOut(platform::TextFromStored(entry.Number), m.NumberX, y);
        // A blend's name that lists alternatives shows its first one.
        const std::string name =
            entry.Name.find(" or ") != std::string::npos ? FirstField(entry.Name, " or ") : entry.Name;
        pdf_.TextOut(FitName(name, m.NameWidth, [this](const QString& text) { return pdf_.TextWidth(text); }),
                     m.NameX, y);
        for (int j = 0; j < k.ColumnsPerPage && at.FirstChartPage + j < k.ChartPages; ++j) {
            const int32_t count = Tables.PageStitchCounts.Count(e, at.FirstChartPage + j);
            pdf_.TextOut(std::to_string(count), m.PageColumnsX + j * m.PageColumnWidth, y);
        }
    }
    pdf_.EndText();
}

// Writes one page of the table that marks, for each thread, the chart pages using it. Without
// blends it returns before NewPage, so no empty page is added. The caller supplies the images for
// used and not used.
void PDFDocument::WritePDFThreadsPerPage(int pageIndex, int32_t tickImage, int32_t crossImage)
{
    if (!Source.UseBlends)
        return;
    const printout& d = definition_;
    SetKeyFont(pdf_, d);
    const keypagelayout& k = Tables.KeyLayout;
    if (k.FontSize > 0)
        pdf_.Font.Size = k.FontSize;   // the size the table's columns fit at
    const PDFTableLayout m = ToMillimetres(k);
    const KeyTablePage at = KeyTablePageAt(k, pageIndex);
    pdf_.NewPage();
    WriteTableHeadings(pdf_, m, k, at, Source.RangeTitle, "Thread Used On Page");

    const int variant = d.MonochromeKey ? PDFSymbolImages::Monochrome : PDFSymbolImages::Colour;
    // Both lists are read with the same row index, so rows stop at the end of the shorter one.
    const int rows = int(std::min(Tables.PageRangeThreads.size(), Tables.BlendComponents.size()));
    for (int r = 0; r < k.RowsPerPage; ++r) {
        const int i = at.FirstRow + r;
        if (i >= rows)
            break;
        const blenddataxref& x = Tables.BlendComponents[size_t(i)];
        // A key index of -1 stands for a thread without a key entry of its own, as a negative
        // UsedIndex does in the totals.
        const DMCColourData* entry = ThreadRowEntry(Source, x.RangeIndex, x.InKey ? x.KeyIndex : -1);
        if (!entry)
            continue;
        const DMCColourData& thread = *entry;
        const double y = std::trunc(m.Top + (r + 2) * m.RowPitch);
        if (r > 0)
            pdf_.BeginText();
        if (x.InKey) {
            pdf_.TextOut(std::to_string(x.KeyIndex), m.Left, y);
            pdf_.EndText();
            pdf_.DrawImage(Symbols.Image(pdf_, x.KeyIndex, variant), m.SymbolX, y, m.SymbolX + m.RowHeight,
                           y + m.RowHeight);
            pdf_.BeginText();
        }
        pdf_.TextOut(platform::TextFromStored(thread.Number), m.NumberX, y);
        pdf_.TextOut(FitName(thread.Name, m.NameWidth, [this](const QString& text) { return pdf_.TextWidth(text); }),
                     m.NameX, y);
        pdf_.EndText();
        const std::vector<bool>& used = Tables.PageRangeThreads[size_t(i)];
        for (int j = 0; j < k.ColumnsPerPage && at.FirstChartPage + j < k.ChartPages; ++j) {
            const size_t p = size_t(at.FirstChartPage + j);
            const double xp = m.PageColumnsX + j * m.PageColumnWidth;
            // A chart page beyond the end of the thread's flags gets the cross, as one where the
            // thread is not used.
            pdf_.DrawImage(p < used.size() && used[p] ? tickImage : crossImage, xp, y, xp + m.RowHeight,
                           y + m.RowHeight);
        }
    }
    pdf_.EndText();
}
