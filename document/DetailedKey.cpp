#include "document/DetailedKey.h"
#include "document/NameFitting.h"
#include "document/PageGrid.h"
#include "document/PageTables.h"
#include "platform/Ansi.h"
#include "platform/Numbers.h"
#include "threads/ColourMaths.h"
#include <algorithm>
#include <cmath>

int StitchesPerSkein(const DocumentSource& source)
{
    int count = 9;
    if (!platform::TryStrToInt(source.FabricCountText, count))
        count = 9;
    if (source.HolesIndex == 1)
        count /= 2;
    const int strands = std::max(1, source.StrandsIndex + 1);
    const int factor = source.StitchTypeIndex == 1 ? 2 : 1;
    double margin = 1.5;
    switch (source.Complexity) {
    case 1: margin = 2.0; break;
    case 2: margin = 3.0; break;
    case 3: margin = 5.0; break;
    default: break;
    }
    const int32_t unit = int32_t(std::trunc(margin * 143.256));
    return std::max(1, (count * factor * 48000) / (unit * strands));
}

std::string SkeinEstimateText(int32_t count, int stitchesPerSkein)
{
    const double v = double(count) / stitchesPerSkein;
    const double exact = std::floor((v + 0.05) * 10 + 0.5) / 10;
    return std::to_string(count / stitchesPerSkein + 1) + "  (" + platform::FloatToStr(exact) + ")";
}

std::string LengthEstimateText(int32_t count, int stitchesPerSkein)
{
    const double v = double(count) / stitchesPerSkein;
    const double cm = RoundToDigits(0, v * 4800 + 0.5);
    const int feet = int(std::trunc(cm / 30.48));
    const double inches = RoundToDigits(1, (cm / 30.48 - feet) * 12);
    return platform::FloatToStr(cm) + "cm/ " + std::to_string(feet) + "' " + platform::FloatToStr(inches) + "\"";
}

std::vector<usedcolour> ThreadTotals(const DocumentSource& source)
{
    std::vector<usedcolour> list(source.RangeThreads.size());
    for (size_t t = 0; t < list.size(); ++t)
        list[t].RangeIndex = int32_t(t);
    for (int e = 0; e < int(source.UsedThreads.size()); ++e) {
        bool alone = false;
        const int32_t count = source.UsedThreads[size_t(e)].Count;
        for (int t : EntryRangeThreads(source, e, alone)) {
            usedcolour& u = list[size_t(t)];
            u.Used = true;
            if (alone) {
                u.UsedIndex = e;
                u.Count += count;
            } else {
                u.Count += count / 2 + 1;
            }
        }
    }
    SortByThreadNumber(list, [&](const usedcolour& u) -> const std::string& {
        return source.RangeThreads[size_t(u.RangeIndex)].Number;
    });
    std::erase_if(list, [](const usedcolour& u) { return !u.Used; });
    return list;
}

namespace {

void SetChartFont(platform::Canvas& canvas, const printout& d)
{
    canvas.font = platform::FontSpec();
    canvas.font.Name = platform::FromAnsi(d.ChartFont);
    canvas.font.Size = d.ChartFontSize + 2;
    canvas.font.Colour = 0;
}

struct KeyColumns {
    int L = 0, Rm = 0, T = 0, B = 0, H = 0;
    int Gap = 0, XRef = 0, XShape = 0, SymbolWidth = 0, NumberWidth = 0, NameWidth = 0;
    int XNum = 0, XName = 0, HeadingWidth = 0, XCount = 0, XEst = 0, RowHeight = 0, Rows = 1, Pages = 0;
};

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
    const auto tw = [&](const std::string& text) { return canvas.TextWidth(platform::FromAnsi(text)); };
    k.Gap = canvas.TextWidth("88");
    k.XRef = k.L + k.Gap;
    k.XShape = k.L + canvas.TextWidth("888") + 2 * k.Gap;
    k.SymbolWidth = std::max(canvas.TextWidth("Symbol"), 2 * source.CellSize);
    k.NumberWidth = tw(source.RangeTitle + "#");
    k.NameWidth = tw(source.RangeTitle + (source.UseBlends ? " Name/Blend Options" : " Name"));
    for (const DMCColourData& t : source.UsedThreads) {
        k.NumberWidth = std::max(k.NumberWidth, tw(t.Number));
        k.NameWidth = std::max(k.NameWidth, tw(t.Name));
    }
    k.XNum = k.XShape + k.SymbolWidth + k.Gap;
    k.XName = k.XNum + k.NumberWidth + k.Gap;
    k.HeadingWidth = canvas.TextWidth("Number of Stitches");
    k.XCount = k.XName + k.NameWidth + k.Gap;
    k.XEst = k.XCount + k.HeadingWidth + k.Gap;
    k.RowHeight = std::max(canvas.TextHeight("Tq"), 2 * source.CellSize);
    k.Rows = KeyRowsPerPage(k.H, k.RowHeight, rowGap);
    k.Pages = PagesFor(int(source.UsedThreads.size()), k.Rows);
    return k;
}

void DrawKeyPage(platform::Canvas& canvas, int pageWidth, int page, int rowGap, KeyColumns k,
                 const DocumentSource& source)
{
    // The count and estimate columns move left when the estimate would run into the right margin.
    const int limit = pageWidth - k.Rm - canvas.TextWidth("Approx Number of skeins  ");
    if (limit < k.XEst) {
        k.XEst = limit;
        k.XCount = k.XEst - k.Gap - k.HeadingWidth;
    }
    const QString title = platform::FromAnsi(source.RangeTitle);
    const int headingY = k.T + rowGap;
    canvas.TextOut(k.XRef, headingY, "Ref#");
    canvas.TextOut(k.XShape, headingY, "Shape");
    canvas.TextOut(k.XNum, headingY, title + "#");
    canvas.TextOut(k.XName, headingY, title + (source.UseBlends ? " Name/Blend Options" : " Name"));
    canvas.TextOut(k.XCount, headingY, "Number of Stitches");
    canvas.TextOut(k.XEst, headingY, source.UseBlends ? "Approx Length Used" : "Approx Number of Skeins");

    const int perSkein = StitchesPerSkein(source);
    const ChartSymbolSource symbols = source.Symbols(!source.Definition.MonochromeKey);
    const int n = int(source.UsedThreads.size());
    int e = (source.Background ? 0 : 1) + page * k.Rows;
    for (int l = 1; l <= k.Rows; ++l, ++e) {
        if (e >= n)
            continue;
        const DMCColourData& entry = source.UsedThreads[size_t(e)];
        const int y = rowGap + (rowGap + k.RowHeight) * l + k.T;
        canvas.TextOut(k.XRef, y, QString::number(e));
        DrawChartSymbol(canvas, k.XShape, y, k.RowHeight, e, false, symbols);
        canvas.TextOut(k.XNum, y, platform::FromAnsi(entry.Number));
        const std::string name = FitName(entry.Name, k.XCount - k.XName - k.Gap, [&](const std::string& text) {
            return canvas.TextWidth(platform::FromAnsi(text));
        });
        canvas.TextOut(k.XName, y, platform::FromAnsi(name));
        canvas.TextOut(k.XCount, y, QString::number(entry.Count));
        canvas.TextOut(k.XEst, y,
                       platform::FromAnsi(source.UseBlends ? LengthEstimateText(entry.Count, perSkein)
                                                           : SkeinEstimateText(entry.Count, perSkein)));
    }
}

void DrawTotalsPage(platform::Canvas& canvas, int pageWidth, int page, int rowGap, KeyColumns k,
                    const DocumentSource& source)
{
    const int x0 = k.XRef;
    const int shift = canvas.TextWidth("888  ");
    k.XRef += shift;
    k.XShape += shift;
    k.XNum += shift;
    k.XName += shift;
    int nameWidth = 0;
    for (const DMCColourData& t : source.RangeThreads)
        nameWidth = std::max(nameWidth, canvas.TextWidth(platform::FromAnsi(t.Name)));
    k.XCount = k.XName + nameWidth + k.Gap;
    k.XEst = k.XCount + k.HeadingWidth + k.Gap;

    const QString title = platform::FromAnsi(source.RangeTitle);
    const int headingY = k.T + rowGap;
    canvas.TextOut(x0, headingY, "#");
    canvas.TextOut(k.XRef, headingY, "Ref#");
    canvas.TextOut(k.XShape, headingY, "Shape");
    canvas.TextOut(k.XNum, headingY, title + "#");
    canvas.TextOut(k.XName, headingY, title + " Name");
    canvas.TextOut(k.XCount, headingY, "Number of Stitches");
    const bool narrow = pageWidth - k.Rm < canvas.TextWidth("Approx Number of Skeins") + k.XEst;
    canvas.TextOut(k.XEst, headingY, narrow ? "Skeins" : "Approx Number of Skeins");

    const std::vector<usedcolour> totals = ThreadTotals(source);
    const int perSkein = StitchesPerSkein(source);
    const ChartSymbolSource symbols = source.Symbols(!source.Definition.MonochromeKey);
    for (int j = 0; j < k.Rows; ++j) {
        const size_t i = size_t(page) * size_t(k.Rows) + size_t(j);
        if (i >= totals.size())
            break;
        const usedcolour& u = totals[i];
        const DMCColourData& thread = source.RangeThreads[size_t(u.RangeIndex)];
        const int y = rowGap + (rowGap + k.RowHeight) * (j + 1) + k.T;
        canvas.TextOut(x0, y, QString::number(i + 1));
        if (u.UsedIndex >= 0) {
            canvas.TextOut(k.XRef, y, QString::number(u.UsedIndex));
            DrawChartSymbol(canvas, k.XShape, y, k.RowHeight, u.UsedIndex, false, symbols);
        }
        canvas.TextOut(k.XNum, y, platform::FromAnsi(thread.Number));
        canvas.TextOut(k.XName, y, platform::FromAnsi(thread.Name));
        canvas.TextOut(k.XCount, y, QString::number(u.Count));
        canvas.TextOut(k.XEst, y, platform::FromAnsi(SkeinEstimateText(u.Count, perSkein)));
    }
}

} // namespace

int DetailedKeyRowsPerPage(platform::Canvas& canvas, int pageHeight, int rowGap, const DocumentSource& source)
{
    return MeasureKey(canvas, pageHeight, rowGap, source).Rows;
}

void DrawDetailedKey(platform::Canvas& canvas, int pageWidth, int pageHeight, int pageIndex, int rowGap,
                     const DocumentSource& source)
{
    const KeyColumns k = MeasureKey(canvas, pageHeight, rowGap, source);
    if (pageIndex < 0)
        return;
    if (pageIndex < k.Pages)
        DrawKeyPage(canvas, pageWidth, pageIndex, rowGap, k, source);
    else if (source.UseBlends)
        DrawTotalsPage(canvas, pageWidth, pageIndex - k.Pages, rowGap, k, source);
}
