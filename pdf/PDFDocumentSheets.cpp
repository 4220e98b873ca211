// The chart sheets and back-stitch sheets of the PDF document: the layout of
// the printed sheets in millimetres, with every cell placed as its symbol image.
#include "document/BackStitchLabels.h"
#include "document/ChartSheet.h"
#include "document/KeyColourIndex.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFDocumentLayout.h"
#include "pdf/PDFUnit.h"
#include "platform/Ansi.h"
#include "platform/Dialogs.h"
#include "platform/LongWork.h"
#include "platform/Numbers.h"
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int32_t Black = 0x000000;
constexpr int32_t Purple = 0x800080;
constexpr int32_t Red = 0x0000FF;

std::string Num(int value)
{
    return std::to_string(value);
}

// The measures of a sheet on the PDF page, in mm.
struct PDFSheet {
    double L = 0, R = 0, T = 0, B = 0;
    double UsableWidth = 0;
    double Cell = 2.54;
    double Space = 0;
    double KeyColumnWidth = 1;
    double RowHeight = 0;
    int KeyColumns = 1;
    int KeyRows = 1;
    double KeyHeight = 0;
    double X0 = 0, Y0 = 0;
};

// The margins as they stand, as the page grid takes them: margins cut to
// whole millimetres would put the footer into a bottom margin of half an
// inch, and a usable width cut so would leave the simple key fewer columns,
// and so more rows, than the grid left room for. Sets the writer's font to
// the chart font as a base font, black.
PDFSheet MeasureSheet(TPDFObject& pdf, const printout& d, int keyEntries, double cell, bool showKey)
{
    PDFSheet s;
    s.L = d.LeftMargin;
    s.R = d.RightMargin;
    s.T = d.TopMargin;
    s.B = d.BottomMargin;
    s.UsableWidth = pdf.PageWidth - s.L - s.R;
    pdf.Font.Name = PDFBaseFont(d.ChartFont);
    pdf.Font.Size = d.ChartFontSize;
    pdf.Font.Colour = Black;
    s.Cell = cell;
    s.Space = pdf.TextWidth(" ");
    s.KeyColumnWidth = pdf.TextWidth("    " + Num(keyEntries)) + 1.5 * cell;
    s.RowHeight = std::max(pdf.FontHeight(), 1.5 * cell) + s.Space;
    // A key column wider than the page still gets one column.
    s.KeyColumns = s.KeyColumnWidth > 0 ? std::max(1, int(std::trunc(s.UsableWidth / s.KeyColumnWidth))) : 1;
    s.KeyRows = keyEntries / s.KeyColumns + 1;
    s.KeyHeight = showKey ? s.KeyRows * s.RowHeight + s.Space : s.RowHeight;
    s.X0 = s.L + s.Space;
    s.Y0 = s.T + s.KeyHeight + s.RowHeight;
    return s;
}

// What the cells of one sheet covered.
struct PDFSheetCells {
    bool Any = false;
    double LargestX = 0;   // largest i * cell + space
    double LargestY = 0;   // largest key height + row height + j * cell
    int LastColumn = 0, LastRow = 0;
    int Stitches = 0;
};

struct PDFSheetWindow {
    int PageRow = 0, PageColumn = 0;
    int StitchesAcross = 1, StitchesDown = 1;
    int Cx0() const { return PageColumn * StitchesAcross; }
    int Cy0() const { return PageRow * StitchesDown; }
};

// Places each stitch's image, column by column. `imageOf` gives the image of
// a key index (-1 for a colour outside the key).
template <class ImageOf>
PDFSheetCells PlaceCells(TPDFObject& pdf, const PDFSheet& s, const DocumentSource& source, const PDFSheetWindow& w,
                         ImageOf imageOf)
{
    PDFSheetCells result;
    const int cx0 = w.Cx0(), cy0 = w.Cy0();
    const int columns = std::min(w.StitchesAcross, source.ChartWidth() - cx0);
    const int rows = std::min(w.StitchesDown, source.ChartHeight() - cy0);
    if (columns <= 0 || rows <= 0)
        return result;
    const KeyColourIndex index(source.UsedThreads);
    std::vector<int> keys(size_t(columns) * size_t(rows));
    for (int j = 0; j < rows; ++j)
        index.FindRow(source.ChartPicture, cx0, cy0 + j, columns, keys.data() + size_t(j) * size_t(columns));
    const double c = s.Cell;
    for (int i = 0; i < columns; ++i) {
        platform::CheckCancel();
        for (int j = 0; j < rows; ++j) {
            const int k = keys[size_t(j) * size_t(columns) + size_t(i)];
            pdf.DrawImage(imageOf(k), s.X0 + i * c, s.Y0 + j * c, s.X0 + (i + 1) * c, s.Y0 + (j + 1) * c);
            if (k != 0 || source.Background)
                ++result.Stitches;
        }
    }
    result.Any = true;
    result.LargestX = (columns - 1) * c + s.Space;
    result.LargestY = s.KeyHeight + s.RowHeight + (rows - 1) * c;
    result.LastColumn = cx0 + columns - 1;
    result.LastRow = cy0 + rows - 1;
    return result;
}

void Line(TPDFObject& pdf, double x1, double y1, double x2, double y2)
{
    pdf.MoveTo(x1, y1);
    pdf.LineTo(x2, y2);
}

// The height a line of text takes from its top: the font's size and its
// descenders below the baseline.
double PDFLineHeight(const TPDFObject& pdf)
{
    return 1.25 * pdf.FontHeight();
}

void TextBlock(TPDFObject& pdf, const std::string& text, double x, double y)
{
    pdf.BeginText();
    pdf.TextOut(text, x, y);
    pdf.EndText();
}

// The frame, the tenth lines with their numbers, the last column and row
// numbers and the centre lines with their star. The back-stitch sheets place
// the centre-line letters at whole millimetres; the chart sheets stroke the
// frame's right edge once more at the end. Returns the lowest edge of what
// it wrote: the footer stays below it.
double WriteGrid(TPDFObject& pdf, const PDFSheet& s, const DocumentSource& source, const PDFSheetWindow& w,
                 const PDFSheetCells& cells, bool backStitchSheet, SheetMarks* marks = nullptr)
{
    if (!cells.Any)
        return s.Y0;
    const double c = s.Cell;
    const int W = source.ChartWidth(), H = source.ChartHeight();
    const int cx0 = w.Cx0(), cy0 = w.Cy0();
    const double bandY = s.T + s.KeyHeight;
    const double xr = s.L + cells.LargestX + c;
    const double yb = s.T + cells.LargestY + c;

    double lowest = yb;
    // Every line and text written is kept in `marks`.
    const auto drawLine = [&](double x1, double y1, double x2, double y2) {
        Line(pdf, x1, y1, x2, y2);
        if (marks)
            marks->Lines.push_back({QPointF(x1, y1), QPointF(x2, y2), pdf.LineWidth / 2});
    };
    const auto text = [&](const std::string& value, double x, double y) {
        pdf.TextOut(value, x, y);
        if (marks)
            marks->Texts.emplace_back(x, y, pdf.TextWidth(value), PDFLineHeight(pdf));
    };
    const auto textBlock = [&](const std::string& value, double x, double y) {
        pdf.BeginText();
        text(value, x, y);
        pdf.EndText();
    };
    pdf.SetPenColour(Black);
    pdf.SetLineWidth(c / 20);
    drawLine(xr, s.Y0, xr, yb);
    drawLine(xr, yb, s.X0, yb);
    drawLine(s.X0, yb, s.X0, s.Y0);
    drawLine(s.X0, s.Y0, xr, s.Y0);

    // The numbers are placed first and written once the centre lines' signs
    // have their places beside them; `columnNumbers` and `rowNumbers` hold the
    // spans they take along their bands.
    struct Number {
        double X, Y;
        std::string Text;
    };
    std::vector<Number> columnTexts, rowTexts;
    std::vector<std::pair<double, double>> columnNumbers, rowNumbers;
    const double numberHeight = PDFLineHeight(pdf);
    const auto placeColumn = [&](double x, int value) {
        columnTexts.push_back({x, bandY, Num(value)});
        columnNumbers.emplace_back(x, x + pdf.TextWidth(Num(value)));
    };
    const auto placeRow = [&](double y, int value) {
        rowTexts.push_back({xr + s.Space, y, Num(value)});
        rowNumbers.emplace_back(y, y + numberHeight);
    };

    // The column numbers, left to right, each a blank clear of the one before it
    // (side by side they would read as one number).
    double columnsClear = s.X0;
    int lastColumnNumber = -1;
    for (int t = 0; t <= w.StitchesAcross; ++t) {
        const int cx = cx0 + t;
        if (cx % 10 == 0 && cx <= W) {
            const double x = s.X0 + t * c;
            drawLine(x, s.Y0, x, yb);
            if (x >= columnsClear) {
                placeColumn(x, cx);
                columnsClear = columnNumbers.back().second + s.Space;
                lastColumnNumber = cx;
            }
        }
    }
    // The row numbers, top to bottom, below the band of column numbers and each
    // clear of the one above it; a number pushed further than half a row from
    // its line is left out.
    double rowsClear = bandY + numberHeight;
    int lastRowNumber = -1;
    for (int t = 0; t <= w.StitchesDown; ++t) {
        const int cy = cy0 + t;
        if (cy % 10 == 0 && cy <= H) {
            drawLine(s.X0, s.Y0 + t * c, xr, s.Y0 + t * c);
            const double beside = bandY + s.RowHeight / 2 + t * c;
            const double y = std::max(beside, rowsClear);
            if (y - beside <= s.RowHeight / 2) {
                placeRow(y, cy);
                rowsClear = y + numberHeight;
                lastRowNumber = cy;
            }
        }
    }

    // The last column and row on this page, unless their tenth line's number
    // already names them or they would run into the number before them.
    if (cells.LastColumn + 1 != lastColumnNumber && xr >= columnsClear)
        placeColumn(xr, cells.LastColumn + 1);
    const double lastRowY = yb + 3 - pdf.FontHeight();
    if (cells.LastRow + 1 != lastRowNumber && lastRowY >= rowsClear)
        placeRow(lastRowY, cells.LastRow + 1);

    // A centre line on the edge between two pages is marked on both.
    const int mx = W / 2, my = H / 2;
    const bool vertical = 0 < mx && mx < W && cx0 <= mx && mx <= cells.LastColumn + 1;
    const bool horizontal = 0 < my && my < H && cy0 <= my && my <= cells.LastRow + 1;
    const double xc = s.X0 + (mx - cx0) * c;
    const double yc = s.Y0 + (my - cy0) * c;
    double dx = pdf.TextWidth("C") / 3, dy = pdf.FontHeight() / 3;
    if (backStitchSheet) {
        dx = std::trunc(dx);
        dy = std::trunc(dy);
    }
    const auto sign = [&](double cxPos, double cyPos, double lxPos, double lyPos) {
        pdf.BeginText();
        text("C", cxPos, cyPos);
        text("L", lxPos, lyPos);
        pdf.EndText();
    };
    // The sign's extent: the "L" stands dx right of the "C" and dy below it;
    // both letters stand on their baseline, a font height below their top,
    // with nothing of them below it.
    const double signWidth = std::max(pdf.TextWidth("C"), dx + pdf.TextWidth("L"));
    const double signHeight = dy + pdf.FontHeight();
    // Each sign stands beside its own line, less than half a cell short of it:
    // the column's in the band above the grid, the row's between the band and
    // the grid's bottom, never below the grid where the footer goes.
    std::vector<bool> columnsKept(columnTexts.size(), true), rowsKept(rowTexts.size(), true);
    // The number of a centre line's own line (a ten, or the sheet's last
    // column or row) stands right after the sign, which stands on the line:
    // the column's number along the band, leaving out a number it then runs
    // into; the row's beside the sign, out of the row numbers' lane.
    std::vector<size_t> runInto;
    for (size_t i = 0; vertical && i < columnTexts.size(); ++i)
        if (std::abs(columnTexts[i].X - xc) < c / 100) {
            const double x = xc - dx + signWidth + s.Space;
            columnTexts[i].X = x;
            columnNumbers[i] = {x, x + pdf.TextWidth(columnTexts[i].Text)};
            for (size_t j = i + 1; j < columnTexts.size() && columnNumbers[j].first < columnNumbers[i].second + s.Space;
                 ++j)
                runInto.push_back(j);
        }
    std::vector<std::pair<double, double>> rowLane;
    std::vector<size_t> inLane;
    for (size_t i = 0; i < rowTexts.size(); ++i)
        if (horizontal && rowTexts[i].Text == Num(my)) {
            rowTexts[i].X = xr + s.Space - dx + signWidth + s.Space;
        } else {
            rowLane.push_back(rowNumbers[i]);
            inLane.push_back(i);
        }
    const double signX = vertical ? PlaceSignBesideNumbers(xc - dx, signWidth, columnNumbers,
                                                           {xc, c / 2, s.L, xr, s.Space / 2}, columnsKept)
                                  : 0;
    for (const size_t j : runInto)
        columnsKept[j] = false;
    std::vector<bool> laneKept;
    const double signY = horizontal ? PlaceSignBesideNumbers(yc - dy, signHeight, rowLane,
                                                             {yc, c / 2, bandY + numberHeight, yb, 0}, laneKept)
                                    : 0;
    for (size_t k = 0; k < laneKept.size(); ++k)
        rowsKept[inLane[k]] = laneKept[k];
    for (size_t i = 0; i < columnTexts.size(); ++i)
        if (columnsKept[i])
            textBlock(columnTexts[i].Text, columnTexts[i].X, columnTexts[i].Y);
    // The footer stays below the numbers written, not those the signs left out.
    for (size_t i = 0; i < rowTexts.size(); ++i)
        if (rowsKept[i]) {
            textBlock(rowTexts[i].Text, rowTexts[i].X, rowTexts[i].Y);
            lowest = std::max(lowest, rowNumbers[i].second);
        }

    if (vertical) {
        pdf.SetPenColour(Purple);
        pdf.SetLineWidth(c / 10);
        drawLine(xc, s.Y0, xc, yb);
        sign(signX, bandY, signX + dx, bandY + dy);
    }
    if (horizontal) {
        pdf.SetPenColour(Purple);
        pdf.SetLineWidth(c / 10);
        drawLine(s.X0, yc, xr, yc);
        sign(xr + s.Space - dx, signY, xr + s.Space, signY + dy);
        lowest = std::max(lowest, signY + signHeight);
    }
    if (vertical && horizontal) {
        // On a page's edge the star is cut at the grid: its arms stay off the numbers.
        pdf.SetPenColour(Red);
        pdf.SetLineWidth(c / 5);
        pdf.ClipRectangle(s.X0, s.Y0, xr, yb);
        const double h = c / 2;
        drawLine(xc, yc - h, xc, yc + h);
        drawLine(xc - h, yc, xc + h, yc);
        drawLine(xc - h, yc - h, xc + h, yc + h);
        drawLine(xc - h, yc + h, xc + h, yc - h);
        pdf.EndClip();
    }
    if (backStitchSheet) {
        pdf.SetLineWidth(c / 20);
    } else {
        pdf.SetPenColour(Black);
        pdf.SetLineWidth(c / 20);
        drawLine(xr, s.Y0, xr, yb);
    }
    return lowest;
}

// Both footer lines in one text block, placed as on the printed sheet.
void WriteFooter(TPDFObject& pdf, const PDFSheet& s, const DocumentSource& source, const PDFSheetWindow& w,
                 int pagesAcross, int pagesDown, int count, double gridBottom, int labelsLeftOut = 0)
{
    const double y = pdf.PageHeight - s.B - s.RowHeight;
    const int chartFont = pdf.Font.Size;
    const double right = pdf.PageWidth - s.R;
    const SheetFooter f = FitSheetFooter(
        SheetFooterTexts(w.PageRow, w.PageColumn, pagesAcross, pagesDown, count, source.StitchTotal, labelsLeftOut),
        chartFont, s.L, right, s.Space, y - gridBottom, [&](int size) { pdf.Font.Size = size; },
        [&](const std::string& text) { return pdf.TextWidth(text); }, [&] { return PDFLineHeight(pdf); });
    pdf.BeginText();
    pdf.Font.Size = f.CountSize;
    pdf.TextOut(f.Count, right - pdf.TextWidth(f.Count + "   "), y);
    // A note on a line of its own stands right above the count's line.
    double above = y;
    if (!f.Note.empty()) {
        pdf.Font.Size = f.NoteSize;
        above -= PDFLineHeight(pdf);
        pdf.TextOut(f.Note, right - pdf.TextWidth(f.Note + "   "), above);
    }
    pdf.Font.Size = f.PlaceSize;
    // A place on a line of its own stands right above, clear of the grid's numbers.
    pdf.TextOut(f.Place, s.L + s.Space, f.TwoLines ? above - PDFLineHeight(pdf) : y);
    pdf.EndText();
    pdf.Font.Size = chartFont;
}

std::string General(float value)
{
    return platform::FloatToStr(value);
}

} // namespace

void PDFDocument::WritePDFChartSheets()
{
    const printout& d = definition_;
    const int n = int(Source.UsedThreads.size());
    const double c = 25.4 / PDFChartCount(Settings.PrintCountText);
    const PDFSheet s = MeasureSheet(pdf_, d, n, c, Grid.ShowSimpleKey);
    const int v = Source.PrintColour ? PDFSymbolImages::ColourEdged : PDFSymbolImages::MonochromeEdged;
    const auto imageOf = [&](int k) { return k < 0 ? Symbols.EmptyCell(pdf_) : Symbols.Image(pdf_, k, v); };

    for (int r = 0; r < Grid.PagesDown; ++r)
        for (int col = 0; col < Grid.PagesAcross; ++col) {
            const int page = r * Grid.PagesAcross + col + 1;
            if (Settings.SelectedPage != 0 && Settings.SelectedPage != page)
                continue;
            if (Settings.SelectedPage == 0)
                NotePage(page - 1, Grid.PagesDown * Grid.PagesAcross);
            pdf_.NewPage();
            if (Grid.ShowSimpleKey) {
                // The fabric is left out of the key while the background is not stitched.
                int e = Source.Background ? 0 : 1;
                for (int u = 0; u < s.KeyRows; ++u)
                    for (int kv = 0; kv < s.KeyColumns; ++kv, ++e) {
                        if (e >= n)
                            continue;
                        const double x = s.L + s.Space + kv * s.KeyColumnWidth;
                        const double y = s.T + s.Space + u * s.RowHeight;
                        pdf_.DrawImage(Symbols.Image(pdf_, e, v + 1), x, y, x + 1.5 * c, y + 1.5 * c);
                        TextBlock(pdf_, Num(e), x + s.Space + 1.5 * c, y);
                    }
            }
            const PDFSheetWindow w{r, col, Grid.StitchesAcross, Grid.StitchesDown};
            const PDFSheetCells cells = PlaceCells(pdf_, s, Source, w, imageOf);
            const double gridBottom = WriteGrid(pdf_, s, Source, w, cells, false);
            WriteFooter(pdf_, s, Source, w, Grid.PagesAcross, Grid.PagesDown, cells.Stitches, gridBottom);
        }
}

void PDFDocument::WritePDFBackStitchSheets(int pageRow, int pageColumn, int stitchesAcross, int stitchesDown,
                                           bool labelStitches)
{
    const printout& d = definition_;
    const int n = int(Source.UsedThreads.size());
    const double c = 25.4 / PDFChartCount(Settings.PrintCountText);
    pdf_.NewPage();
    const PDFSheet s = MeasureSheet(pdf_, d, n, c, Grid.ShowSimpleKey);
    const PDFSheetWindow w{pageRow, pageColumn, std::max(1, stitchesAcross), std::max(1, stitchesDown)};

    std::vector<bool> carries(size_t(n), false);
    for (const BackStitchData& stitch : Source.BackStitches)
        if (stitch.ThreadIndex >= 0 && stitch.ThreadIndex < n)
            carries[size_t(stitch.ThreadIndex)] = true;
    const int picture = Source.PrintColour ? PDFSymbolImages::ColourEdged : PDFSymbolImages::MonochromeEdged;

    if (Grid.ShowSimpleKey) {
        // Every thread keeps the slot it has in the full key; a thread without
        // back stitches leaves its slot empty.
        const double width = pdf_.LineWidth;
        // Each line is edged in black: a light thread's, white on white
        // paper, still shows.
        const double thread = c * 12 / 40, edge = c / 20;
        int e = (!Source.Background && !(n > 0 && carries[0])) ? 1 : 0;
        for (int u = 0; u < s.KeyRows; ++u)
            for (int kv = 0; kv < s.KeyColumns; ++kv, ++e) {
                if (e >= n || !carries[size_t(e)])
                    continue;
                const double x = s.L + s.Space + kv * s.KeyColumnWidth;
                const double y = s.T + s.Space + u * s.RowHeight;
                // The line's round ends stay in the symbol's place, clear of the margin and the number.
                const double end = thread / 2 + edge;
                for (const auto& [pen, colour] : {std::pair(thread + 2 * edge, int32_t(0)),
                                                  std::pair(thread, Source.UsedThreads[size_t(e)].Colour)}) {
                    pdf_.SetLineWidth(pen);
                    pdf_.SetPenColour(colour);
                    Line(pdf_, x + end, y + 0.75 * c, x + 1.5 * c - end, y + 0.75 * c);
                }
                TextBlock(pdf_, Num(e), s.L + 2 * s.Space + kv * s.KeyColumnWidth + 1.5 * c, y);
            }
        pdf_.SetLineWidth(width);
    }

    // A colour found in no entry shows the first entry's picture.
    const PDFSheetCells cells =
        PlaceCells(pdf_, s, Source, w, [&](int k) { return Symbols.Image(pdf_, std::max(0, k), picture); });
    Source.PrintColour = true;

    // The grid first, the stitches over it, the labels over both.
    SheetMarks marks;
    double gridBottom = WriteGrid(pdf_, s, Source, w, cells, true, &marks);
    int drawn = 0, leftOut = 0;
    if (cells.Any) {
        const BackStitchWindow page{float(w.Cx0()), float(w.Cy0()), float(cells.LastColumn), float(cells.LastRow)};
        // A stitch is cut at the grid's edges with its pen: a thick thread's
        // round end would reach past them into the margin.
        const double right = s.L + cells.LargestX + c, bottom = s.T + cells.LargestY + c;
        const auto x = [&](double corner) { return (corner - w.Cx0()) * c + s.X0; };
        const auto y = [&](double corner) { return (corner - w.Cy0()) * c + s.Y0; };
        struct Part {
            const BackStitchData* Stitch;
            QPointF A, B;
        };
        std::vector<Part> parts;
        for (const BackStitchData& stitch : Source.BackStitches) {
            // A stitch of a thread outside the key has no colour to draw in.
            if (stitch.ThreadIndex < 0 || stitch.ThreadIndex >= n)
                continue;
            const ClippedBackStitch part = ClipBackStitch(stitch, page, Crossing);
            if (part.Outcome == ClippedBackStitch::NotFound) {
                platform::MessageBox(QString::fromStdString("End point not found for back stitch crossing page "
                                                            "boundary at " +
                                                            General(stitch.StartX) + "," + General(stitch.StartY) +
                                                            "/" + General(stitch.EndX) + "," + General(stitch.EndY)),
                                     "Error", platform::MB_OKCANCEL | platform::MB_ICONWARNING);
                continue;
            }
            if (part.Outcome == ClippedBackStitch::Drawn)
                parts.push_back({&stitch, QPointF(x(part.From.x()), y(part.From.y())),
                                 QPointF(x(part.To.x()), y(part.To.y()))});
        }
        drawn = int(parts.size());

        // A thread as light as the paper is edged in black, as in the key.
        // The light threads go down first: a darker stitch that meets one
        // keeps its own end.
        const double edge = c / 20;
        const auto colourOf = [&](const Part& p) { return Source.UsedThreads[size_t(p.Stitch->ThreadIndex)].Colour; };
        const auto penOf = [&](const Part& p) { return p.Stitch->NumberOfThreads * c * 4 / 20; };
        const auto stroke = [&](const Part& p, double width, int32_t colour, double beyond) {
            pdf_.SetPenColour(colour);
            pdf_.SetLineWidth(width);
            pdf_.ClipRectangle(s.X0 - beyond, s.Y0 - beyond, right + beyond, bottom + beyond);
            Line(pdf_, p.A.x(), p.A.y(), p.B.x(), p.B.y());
            pdf_.EndClip();
        };
        // The edge runs on past the grid's edges by its own width: a light
        // stitch along the frame covers it, and its edge outside the frame
        // still parts it from the paper.
        for (const Part& p : parts)
            if (NearPaper(colourOf(p)))
                stroke(p, penOf(p) + 2 * edge, Black, edge);
        for (const bool light : {true, false})
            for (const Part& p : parts)
                if (NearPaper(colourOf(p)) == light)
                    stroke(p, penOf(p), colourOf(p), 0);

        // Each label where it can be read, clear of every line and mark.
        SheetLabelRoom room;
        // A colour found in no entry shows the first entry's picture here.
        room.Cells = FreeCellsOf(Source, w.Cx0(), w.Cy0(), w.StitchesAcross, w.StitchesDown, s.X0, s.Y0, c, true);
        room.Grid = QRectF(QPointF(s.X0, s.Y0), QPointF(right, bottom));
        room.Gap = s.Space / 2;
        room.Taken = marks.Texts;
        if (Grid.ShowSimpleKey)
            room.Taken.emplace_back(QPointF(s.L, s.T), QPointF(pdf_.PageWidth - s.R, s.T + s.KeyHeight));
        room.Lines = marks.Lines;
        // The footer's lines, and room for two more above them, stay free.
        const double footer = pdf_.PageHeight - s.B - s.RowHeight - 2 * PDFLineHeight(pdf_);
        room.Paper = QRectF(QPointF(s.L, s.T), QPointF(pdf_.PageWidth - s.R, footer));
        // A leader is as thin as the grid's lines; its white edge, as wide
        // either side, keeps clear of marks too.
        const double leader = c / 20;
        room.LeaderHalfPen = 3 * leader / 2;
        // A label's box is as tall as its letters, as the printed sheet
        // measures a text: their ascent and descent, without the space
        // between lines, so that the list's lines stand as close as printed.
        // A text is written with its baseline a font size below its top: the
        // label's stands the ascent below the top of its box.
        const double ascent = 0.9 * pdf_.FontHeight(), descent = 0.225 * pdf_.FontHeight();
        std::vector<SheetLabel> labels;
        std::vector<std::string> texts, listed;
        for (const Part& p : parts) {
            const double halfPen = penOf(p) / 2 + (NearPaper(colourOf(p)) ? edge : 0);
            room.Lines.push_back({p.A, p.B, halfPen});
            const std::string label = platform::ToAnsi(BackStitchLabel(*p.Stitch, labelStitches));
            if (label.empty())
                continue;
            texts.push_back(label);
            listed.push_back(ListedBackStitch(label, *p.Stitch));
            labels.push_back({p.A, p.B, halfPen, pdf_.TextWidth(label), ascent + descent,
                              pdf_.TextWidth(listed.back())});
        }
        const std::vector<SheetLabelPlace> places = PlaceSheetLabels(room, labels);
        // The leaders first, thin lines from the labels on the paper to
        // their stitches, each edged in white so that it shows over cells of
        // a dark thread as over the paper; then every label on its white ground.
        for (const auto& [colour, width] : {std::pair{int32_t(0xFFFFFF), 2 * room.LeaderHalfPen}, std::pair{Black, leader}}) {
            pdf_.SetPenColour(colour);
            pdf_.SetLineWidth(width);
            for (const SheetLabelPlace& at : places)
                if (at.Where == SheetLabelPlace::OnPaper)
                    Line(pdf_, at.LeaderFrom.x(), at.LeaderFrom.y(), at.LeaderTo.x(), at.LeaderTo.y());
        }
        for (size_t i = 0; i < places.size(); ++i) {
            const SheetLabelPlace& at = places[i];
            if (at.Where == SheetLabelPlace::LeftOut) {
                ++leftOut;
                continue;
            }
            const std::string& text = at.Where == SheetLabelPlace::Listed ? listed[i] : texts[i];
            // The cells' edges under a label on the grid give way to its white ground.
            if (at.Where == SheetLabelPlace::Beside) {
                pdf_.Pen.Style = platform::PenStyle::Clear;
                pdf_.SetBrushColour(0xFFFFFF);
                pdf_.Rectangle(at.At.x(), at.At.y(), at.At.x() + labels[i].Width, at.At.y() + labels[i].Height);
                pdf_.Pen.Style = platform::PenStyle::Solid;
            }
            TextBlock(pdf_, text, at.At.x(), at.At.y() + ascent - pdf_.FontHeight());
            if (at.Where != SheetLabelPlace::Beside)
                gridBottom = std::max(gridBottom, at.At.y() + labels[i].Height);
        }
    }

    WriteFooter(pdf_, s, Source, w, PagesFor(Source.ChartWidth(), w.StitchesAcross),
                PagesFor(Source.ChartHeight(), w.StitchesDown), drawn, gridBottom, leftOut);
}
