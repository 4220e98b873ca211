/*
 * Works out the thread a chart needs and draws the key pages that list it. Stitch counts become
 * skeins or lengths through one stitches-per-skein figure, which the key pages and the totals
 * pages share. A page is drawn in a fixed order: margins and rows are measured at the chart font,
 * the page's estimates are written, the columns are fitted to them, and then headings and rows go
 * out at the fitted positions. Fitting may shrink the canvas font, so measuring rows has to come
 * before it and the chart font is put back after the page. In blend mode the page index runs on
 * from the key pages into pages of totals per thread.
 */
#include "document/DetailedKey.h"
#include "document/KeyPageColumns.h"
#include "document/KeyTextsCache.h"
#include "document/NameFitting.h"
#include "document/PageGrid.h"
#include "document/PageTables.h"
#include "platform/Ansi.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"
#include "threads/ColourMaths.h"
#include <algorithm>
#include <cmath>

// Integer arithmetic throughout, so fractions drop at each division. For 14-count, 2 strands, full
// cross and the default margin: unit is trunc(1.5 * 143.256) = 214, and 14 * 1 * 48000 / (214 * 2)
// gives 1570. A fabric count that is no number is taken as 9.
int StitchesPerSkein(const DocumentSource& source)
{
    int count = 9;
    if (!platform::TryStrToInt(source.FabricCountText, count))
        count = 9;
    // Halving drops the odd half: a count of 25 becomes 12.
    if (source.HolesIndex == 1)
        count /= 2;
    // The index counts from 0, so index 1 is two strands; an index of -1, nothing selected, would
    // give 0 and a division by zero without the lower bound.
    const int strands = std::max(1, source.StrandsIndex + 1);
    const int factor = source.StitchTypeIndex == 1 ? 2 : 1;
    double margin = 1.5;
    switch (source.Complexity) {
    case 1: margin = 2.0; break;
    case 2: margin = 3.0; break;
    case 3: margin = 5.0; break;
    default: break;
    }
    // Truncated before it is multiplied by the strands: the four margins give 214, 286, 429 and
    // 716.
    const int32_t unit = int32_t(std::trunc(margin * 143.256));
    return std::max(1, (count * factor * 48000) / (unit * strands));
}

std::string SkeinEstimateText(int32_t count, int stitchesPerSkein)
{
    const double v = double(count) / stitchesPerSkein;
    const double exact = std::floor((v + 0.05) * 10 + 0.5) / 10;
    return std::to_string(count / stitchesPerSkein + 1) + "  (" + platform::FloatToStr(exact) + ")";
}

std::string PDFSkeinEstimateText(int32_t count, int stitchesPerSkein, bool totals)
{
    std::string text = SkeinEstimateText(count, stitchesPerSkein);
    const size_t open = text.find("  (");
    // Text without the expected brackets is handed back unchanged, as the replacement below relies
    // on both.
    if (open == std::string::npos || text.back() != ')')
        return text;
    text.pop_back();
    // Swaps the two spaces and the bracket for the joining word; the closing bracket has already
    // gone.
    return text.replace(open, 3, totals ? "  or " : " or ");
}

// Counts 4800 cm to a skein. For 2000 stitches at 1570 a skein: 6114.65 + 0.5 rounds to 6115 cm,
// which is 2407.5 inches, so 200 feet and 7.5 inches over.
std::string LengthEstimateText(int32_t count, int stitchesPerSkein)
{
    const double v = double(count) / stitchesPerSkein;
    const double cm = RoundToDigits(0, v * 4800 + 0.5);
    // Inches rounded to a tenth carry into the feet: 72' 11.98" is 73' 0".
    const double allInches = RoundToDigits(1, cm / 2.54);
    const int feet = int(std::trunc(allInches / 12));
    const double inches = RoundToDigits(1, allInches - feet * 12.0);
    return platform::FloatToStr(cm) + "cm/ " + std::to_string(feet) + "' " + platform::FloatToStr(inches) + "\"";
}

// Only entry 0 is tested. The result is the offset from which the key pages count their rows, so
// it shifts the entries on all of them alike.
int FirstKeyLine(const DocumentSource& source)
{
    return UnstitchedFabric(source, 0) && StitchedCount(source, 0) == 0 ? 1 : 0;
}

// Starts with one row per range thread, at the position of its range index, so that the threads of
// an entry can address their rows directly. Entries with a row of their own are appended behind
// these with range index -1, which leaves those positions intact.
std::vector<usedcolour> ThreadTotals(const DocumentSource& source)
{
    std::vector<usedcolour> list(source.RangeThreads.size());
    for (size_t t = 0; t < list.size(); ++t)
        list[t].RangeIndex = int32_t(t);
    for (int e = 0; e < int(source.UsedThreads.size()); ++e) {
        bool alone = false;
        const int32_t count = StitchedCount(source, e);
        if (OwnThreadRow(source, e)) {
            list.push_back({e, count, -1, true});
            continue;
        }
        // The call also sets `alone`, which tells a thread used by itself from the parts of a
        // blend. An entry of 101 stitches adds 101 to its thread when alone, but 51 to each of the
        // two when blended.
        for (int t : EntryRangeThreads(source, e, alone)) {
            usedcolour& u = list[size_t(t)];
            u.Used = true;
            if (alone) {
                u.UsedIndex = e;
                u.Count += count;
            } else {
                u.Count += BlendHalf(count);
            }
        }
    }
    // From here on a row's position no longer equals its range index, so sorting and dropping
    // unused rows must wait until the counting is done. The row's own indices find its thread from
    // now on.
    SortByThreadNumber(list, [&](const usedcolour& u) -> const std::string& {
        return ThreadRowEntry(source, u.RangeIndex, u.UsedIndex)->Number;
    });
    std::erase_if(list, [](const usedcolour& u) { return !u.Used; });
    return list;
}

// The unstitched fabric has no symbol on the chart: its line shows the empty cell.
void DrawKeySymbol(platform::Canvas& canvas, int x, int y, int size, int e, const ChartSymbolSource& symbols,
                   const DocumentSource& source)
{
    if (UnstitchedFabric(source, e)) {
        // The empty cell's edge is stroked with a pen centred on it: the cell
        // is set in by half that pen, so the edge stays inside its own row.
        const int inset = (size / 10 + 1) / 2;
        DrawEmptyCell(canvas, x + inset, y + inset, size - inset);
    }
    else
        DrawChartSymbol(canvas, x, y, size, e, false, symbols);
}

namespace {

// Begins with a fresh font, so no style left on the canvas by earlier drawing affects the
// measuring.
void SetChartFont(platform::Canvas& canvas, const printout& d)
{
    canvas.font = platform::FontSpec();
    canvas.font.Name = platform::FromAnsi(d.ChartFont);
    canvas.font.Size = d.ChartFontSize + 2;
    canvas.font.Colour = 0;
}

// What a page of the key needs beyond its columns: the margins and the rows.
struct KeyColumns {
    // Left, right, top and bottom margins in canvas pixels, and the height left between the top
    // and bottom ones.
    int L = 0, Rm = 0, T = 0, B = 0, H = 0;
    // Pages counts the key pages alone, without the totals pages of blend mode.
    int RowHeight = 0, Rows = 1, Pages = 0;
    int Pitch = 1;   // from one row's top to the next
};

// Converts the margins from millimetres at this canvas's resolution and leaves the canvas at the
// chart font, which the column fitting starts from. The font has to be set before the text height
// is taken. A row is at least two chart cells high, so a small font doesn't squeeze the symbols.
KeyColumns MeasureKey(platform::Canvas& canvas, int pageHeight, int rowGap, const DocumentSource& source)
{
    const printout& d = source.Definition;
    KeyColumns k;
    const double ppmm = PrinterPixelsPerMm(canvas);
    k.L = int(std::trunc(ppmm * d.LeftMargin));
    k.Rm = int(std::trunc(ppmm * d.RightMargin));
    k.T = int(std::trunc(ppmm * d.TopMargin));
    k.B = int(std::trunc(ppmm * d.BottomMargin));
    k.H = pageHeight - k.B - k.T;
    SetChartFont(canvas, d);
    k.RowHeight = std::max(canvas.TextHeight("Tq"), 2 * source.CellSize);
    k.Rows = KeyRowsPerPage(k.H, k.RowHeight, rowGap);
    k.Pitch = rowGap + k.RowHeight;
    k.Pages = PagesFor(int(source.UsedThreads.size()), k.Rows);
    return k;
}

// Sets the canvas to the font the columns of a key page (or, with `totals`,
// a totals page) fit at and returns them. With `widest` the page measures the
// widest numbers and names it keeps for this canvas's font and resolution,
// not every line of the key.
KeyPageLayout FitColumns(platform::Canvas& canvas, const KeyColumns& k, int pageWidth, bool totals,
                         std::vector<std::string> estimates, const DocumentSource& source, KeyTextsCache* widest)
{
    const auto setFontSize = [&](int size) { canvas.font.Size = size; };
    const auto textWidth = [&](const auto& text) { return double(canvas.TextWidth(KeyText(text))); };
    const auto all = [&] { return KeyPageTexts(source, totals); };
    // Taken before fitting changes the font size, so it names the size the page starts at. The
    // entries are represented by their number alone: changed names or thread numbers leave this
    // text the same, so a cache must not outlive such a change.
    const std::string measure = canvas.font.Name.toStdString() + " " + std::to_string(canvas.font.Size) + " " +
                                std::to_string(canvas.Dpi()) + " " + std::to_string(source.UsedThreads.size());
    const auto textsAt = [&](int size) -> const KeyPageInput& {
        return widest->Texts(totals, measure, size, all, setFontSize, textWidth);
    };
    // A copy even when it comes from the cache: the page's margins, row height and estimates set
    // below must not reach the texts other pages share.
    KeyPageInput in = widest ? textsAt(source.Definition.ChartFontSize + 2) : all();
    in.Left = k.L;
    in.Right = pageWidth - k.Rm;
    in.SymbolMinimum = 2 * source.CellSize;
    in.RowHeight = k.RowHeight;
    // Estimates differ from page to page, so they are supplied here and are not among the texts
    // from KeyPageTexts.
    in.Estimates = std::move(estimates);
    return widest ? FitKeyPageTo(std::move(in), textsAt, setFontSize, textWidth)
                  : FitKeyPage(in, setFontSize, textWidth);
}

// The columns are measured in whole pixels on a canvas, so rounding only drops a zero fraction.
int ToPixel(double x)
{
    return int(std::lround(x));
}

// Measures with the font the canvas has now, so the columns must have been fitted first; otherwise
// the name is cut for the wrong size.
QString FittedName(platform::Canvas& canvas, const std::string& name, const KeyPageLayout& c)
{
    return FitName(name, c.NameRoom(), [&](const QString& text) { return canvas.TextWidth(text); });
}

QString FittedHeading(platform::Canvas& canvas, const QString& heading, const KeyPageLayout& c)
{
    return FitHeading(heading, c.NameRoom(), [&](const QString& text) { return canvas.TextWidth(text); });
}

// The column headings of a key page, or of a totals page with its sequence column.
void DrawKeyHeadings(platform::Canvas& canvas, const KeyPageLayout& c, int y, const DocumentSource& source,
                     bool totals)
{
    if (totals)
        canvas.TextOut(ToPixel(c.X0), y, "#");
    canvas.TextOut(ToPixel(c.XRef), y, "Ref#");
    canvas.TextOut(ToPixel(c.XShape), y, "Shape");
    canvas.TextOut(ToPixel(c.XNum), y, source.RangeTitle + "#");
    canvas.TextOut(ToPixel(c.XName), y, FittedHeading(canvas, c.NameHeading, c));
    canvas.TextOut(ToPixel(c.XCount), y, "Number of Stitches");
    canvas.TextOut(ToPixel(c.XEst), y, platform::FromAnsi(c.EstimateHeading));
}

void DrawKeyPage(platform::Canvas& canvas, int pageWidth, int page, int rowGap, const KeyColumns& k,
                 const DocumentSource& source, bool pdfTexts, KeyTextsCache* widest)
{
    const int perSkein = StitchesPerSkein(source);
    const int n = int(source.UsedThreads.size());
    // With the fabric left out and 30 rows a page, page 2 starts at entry 1 + 2 * 30 = 61.
    const int first = FirstKeyLine(source) + page * k.Rows;
    // In blend mode a key line gives a length whatever the PDF setting; skeins are then given on
    // the totals pages.
    const auto estimate = [&](int32_t count) {
        if (source.UseBlends)
            return LengthEstimateText(count, perSkein);
        return pdfTexts ? PDFSkeinEstimateText(count, perSkein, false) : SkeinEstimateText(count, perSkein);
    };
    std::vector<std::string> estimates;
    // Written before the columns are fitted, because the estimate column has to hold the texts of
    // this page.
    for (int e = first; e < std::min(n, first + k.Rows); ++e)
        estimates.push_back(estimate(StitchedCount(source, e)));
    const KeyPageLayout c = FitColumns(canvas, k, pageWidth, false, std::move(estimates), source, widest);

    DrawKeyHeadings(canvas, c, k.T + rowGap, source, false);

    const ChartSymbolSource symbols = source.Symbols(!source.Definition.MonochromeKey);
    int e = first;
    for (int l = 1; l <= k.Rows; ++l, ++e) {
        if (e >= n)
            continue;
        const DMCColourData& entry = source.UsedThreads[size_t(e)];
        const int32_t count = StitchedCount(source, e);
        // Row 0 is the heading, so entries start at 1. With a top margin of 100, a gap of 10 and
        // rows 40 high, the heading stands at 110 and the first entry at 160.
        const int y = rowGap + k.Pitch * l + k.T;
        canvas.TextOut(ToPixel(c.XRef), y, QString::number(e));
        DrawKeySymbol(canvas, ToPixel(c.XShape), y, k.RowHeight, e, symbols, source);
        canvas.TextOut(ToPixel(c.XNum), y, platform::TextFromStored(entry.Number));
        canvas.TextOut(ToPixel(c.XName), y, FittedName(canvas, entry.Name, c));
        canvas.TextOut(ToPixel(c.XCount), y, QString::number(count));
        canvas.TextOut(ToPixel(c.XEst), y, platform::FromAnsi(estimate(count)));
    }
}

void DrawTotalsPage(platform::Canvas& canvas, int pageWidth, int page, int rowGap, const KeyColumns& k,
                    const DocumentSource& source, bool pdfTexts, KeyTextsCache* widest)
{
    const std::vector<usedcolour> totals = ThreadTotals(source);
    const int perSkein = StitchesPerSkein(source);
    const auto estimate = [&](int32_t count) {
        return pdfTexts ? PDFSkeinEstimateText(count, perSkein, true) : SkeinEstimateText(count, perSkein);
    };
    // No offset for the fabric here, unlike on the key pages: threads without use are already gone
    // from the totals.
    const size_t first = size_t(page) * size_t(k.Rows);
    std::vector<std::string> estimates;
    for (size_t i = first; i < std::min(totals.size(), first + size_t(k.Rows)); ++i)
        estimates.push_back(estimate(totals[i].Count));
    const KeyPageLayout c = FitColumns(canvas, k, pageWidth, true, std::move(estimates), source, widest);

    DrawKeyHeadings(canvas, c, k.T + rowGap, source, true);

    const ChartSymbolSource symbols = source.Symbols(!source.Definition.MonochromeKey);
    for (int j = 0; j < k.Rows; ++j) {
        const size_t i = first + size_t(j);
        if (i >= totals.size())
            break;
        const usedcolour& u = totals[i];
        const DMCColourData& thread = *ThreadRowEntry(source, u.RangeIndex, u.UsedIndex);
        const int y = rowGap + k.Pitch * (j + 1) + k.T;
        // The sequence number runs on across the totals pages.
        canvas.TextOut(ToPixel(c.X0), y, QString::number(i + 1));
        // A thread used only in blends has no key entry of its own, so its reference and shape
        // stay blank.
        if (u.UsedIndex >= 0) {
            canvas.TextOut(ToPixel(c.XRef), y, QString::number(u.UsedIndex));
            DrawKeySymbol(canvas, ToPixel(c.XShape), y, k.RowHeight, u.UsedIndex, symbols, source);
        }
        canvas.TextOut(ToPixel(c.XNum), y, platform::TextFromStored(thread.Number));
        canvas.TextOut(ToPixel(c.XName), y, FittedName(canvas, thread.Name, c));
        canvas.TextOut(ToPixel(c.XCount), y, QString::number(u.Count));
        canvas.TextOut(ToPixel(c.XEst), y, platform::FromAnsi(estimate(u.Count)));
    }
}

} // namespace

int DetailedKeyRowsPerPage(platform::Canvas& canvas, int pageHeight, int rowGap, const DocumentSource& source)
{
    return MeasureKey(canvas, pageHeight, rowGap, source).Rows;
}

void DrawDetailedKey(platform::Canvas& canvas, int pageWidth, int pageHeight, int pageIndex, int rowGap,
                     const DocumentSource& source, const KeyPageStyle& style, KeyTextsCache* widest)
{
    KeyColumns k = MeasureKey(canvas, pageHeight, rowGap, source);
    // A given row count replaces the measured one, and the pages are counted again with it, so
    // page breaks fall where the previewed document has them.
    if (style.RowsPerPage > 0) {
        k.Rows = style.RowsPerPage;
        k.Pages = PagesFor(int(source.UsedThreads.size()), k.Rows);
        // The rows of the document previewed stand closer where this canvas's
        // font needs more room than the document's, so that all are on the page.
        if (k.Pitch * (k.Rows + 1) > k.H) {
            // One row more than the entries, for the heading. With a height of 1000 and 24 rows, a
            // pitch of 45 would need 1125, so it becomes 1000 / 25 = 40; with a gap of 6 the row
            // height is then at most 34. The lower bounds keep both positive when the margins
            // leave hardly any height.
            k.Pitch = std::max(1, k.H / (k.Rows + 1));
            k.RowHeight = std::min(k.RowHeight, std::max(1, k.Pitch - rowGap));
        }
    }
    // The canvas already has the chart font from the measuring, so nothing needs putting back.
    if (pageIndex < 0)
        return;
    // Totals pages are numbered from the end of the key pages, so this split depends on the page
    // count settled above.
    if (pageIndex < k.Pages)
        DrawKeyPage(canvas, pageWidth, pageIndex, rowGap, k, source, style.PDFTexts, widest);
    else if (source.UseBlends)
        DrawTotalsPage(canvas, pageWidth, pageIndex - k.Pages, rowGap, k, source, style.PDFTexts, widest);
    // A page that had to set its text smaller leaves the chart font as every page does.
    SetChartFont(canvas, source.Definition);
}

KeyPageInput KeyPageTexts(const DocumentSource& source, bool totals)
{
    KeyPageInput in;
    // The same size SetChartFont uses; the two must stay in step, or fitting starts from another
    // size than the rows were measured at.
    in.FontSize = source.Definition.ChartFontSize + 2;
    in.Totals = totals;
    in.Blends = source.UseBlends;
    in.Entries = int(source.UsedThreads.size());
    in.RangeTitle = source.RangeTitle;
    for (const DMCColourData& t : source.UsedThreads) {
        in.Numbers.push_back(t.Number);
        if (!totals)
            in.Names.push_back(t.Name);
    }
    // Takes the names of all range threads, used or not, so no stitches need counting here. The
    // name column may therefore be fitted to a name that no totals row shows.
    if (totals) {
        for (const DMCColourData& t : source.RangeThreads)
            in.Names.push_back(t.Name);
        for (int e = 0; e < int(source.UsedThreads.size()); ++e)
            if (OwnThreadRow(source, e))
                in.Names.push_back(source.UsedThreads[size_t(e)].Name);
    }
    return in;
}
