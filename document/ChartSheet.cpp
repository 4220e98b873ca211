#include "document/ChartSheet.h"
#include "document/KeyColourIndex.h"
#include "platform/Ansi.h"
#include "platform/LongWork.h"
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

constexpr int32_t Black = 0;
constexpr int32_t Purple = 0x800080;
constexpr int32_t Red = 0x0000FF;

QString Num(int value)
{
    return QString::number(value);
}

void SetPen(platform::Canvas& canvas, int32_t colour, int width, platform::PenStyle style)
{
    canvas.pen.Colour = colour;
    canvas.pen.Width = width;
    canvas.pen.Style = style;
    canvas.pen.Mode = platform::PenMode::Copy;
}

void Line(platform::Canvas& canvas, int x1, int y1, int x2, int y2)
{
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

// Text written over whatever is there, the brush style put back afterwards.
void ClearTextOut(platform::Canvas& canvas, int x, int y, const QString& text)
{
    const platform::BrushStyle style = canvas.brush.Style;
    canvas.brush.Style = platform::BrushStyle::Clear;
    canvas.TextOut(x, y, text);
    canvas.brush.Style = style;
}

} // namespace

SheetLayout MeasureChartSheet(platform::Canvas& canvas, const printout& definition, int keyEntries, int cellSize,
                              bool simpleKey, int pageWidth)
{
    SheetLayout s;
    s.PixelsPerMm = PrinterPixelsPerMm(canvas);
    s.L = int(std::trunc(s.PixelsPerMm * definition.LeftMargin));
    s.R = int(std::trunc(s.PixelsPerMm * definition.RightMargin));
    s.T = int(std::trunc(s.PixelsPerMm * definition.TopMargin));
    s.B = int(std::trunc(s.PixelsPerMm * definition.BottomMargin));
    s.UsableWidth = pageWidth - s.L - s.R;

    canvas.font = platform::FontSpec();
    canvas.font.Name = platform::FromAnsi(definition.ChartFont);
    canvas.font.Size = definition.ChartFontSize;
    canvas.font.Colour = Black;
    s.Space = canvas.TextWidth(" ");
    s.KeyColumnWidth = std::max(1, int(std::trunc(canvas.TextWidth("    " + Num(keyEntries)) + 1.5 * cellSize)));
    s.RowHeight = canvas.TextHeight("Tq");
    if (1.5 * cellSize > s.RowHeight)
        s.RowHeight = int(std::trunc(1.5 * cellSize));
    s.RowHeight += s.Space;
    s.KeyColumns = std::max(1, s.UsableWidth / s.KeyColumnWidth);
    s.KeyRows = keyEntries / s.KeyColumns + 1;
    s.KeyHeight = simpleKey ? s.KeyRows * s.RowHeight + s.Space : s.RowHeight;
    s.X0 = s.L + s.Space;
    s.Y0 = s.T + s.KeyHeight + s.RowHeight;
    return s;
}

void DrawSimpleKey(platform::Canvas& canvas, const SheetLayout& layout, const DocumentSource& source)
{
    const int n = int(source.UsedThreads.size());
    const int c = source.CellSize;
    const int size = int(std::trunc(1.5 * c));
    const ChartSymbolSource symbols = source.Symbols(source.PrintColour);
    // The fabric is left out of the key while the background is not stitched.
    int e = source.Background ? 0 : 1;
    for (int u = 0; u < layout.KeyRows; ++u)
        for (int v = 0; v < layout.KeyColumns; ++v, ++e) {
            if (e >= n)
                continue;
            const int y = layout.T + layout.Space + u * layout.RowHeight;
            DrawChartSymbol(canvas, layout.L + layout.Space + v * layout.KeyColumnWidth, y, size, e, false, symbols);
            canvas.TextOut(int(std::trunc(layout.L + 2 * layout.Space + v * layout.KeyColumnWidth + 1.5 * c)), y,
                           Num(e));
        }
}

SheetCells DrawSheetCells(platform::Canvas& canvas, const SheetLayout& layout, const DocumentSource& source,
                          const SheetWindow& window)
{
    SheetCells result;
    const int c = source.CellSize;
    const int cx0 = window.Cx0(), cy0 = window.Cy0();
    const int columns = std::min(window.StitchesAcross, source.ChartWidth() - cx0);
    const int rows = std::min(window.StitchesDown, source.ChartHeight() - cy0);
    if (columns <= 0 || rows <= 0)
        return result;

    // The key entries of the page's stitches, read row by row from the picture.
    const KeyColourIndex index(source.UsedThreads);
    std::vector<int> keys(size_t(columns) * rows);
    for (int j = 0; j < rows; ++j)
        index.FindRow(source.ChartPicture, cx0, cy0 + j, columns, keys.data() + size_t(j) * columns);

    const ChartSymbolSource symbols = source.Symbols(source.PrintColour);
    // Column by column, as neighbouring cells overlap by their grid edges.
    for (int i = 0; i < columns; ++i) {
        platform::CheckCancel();
        for (int j = 0; j < rows; ++j) {
            const int k = keys[size_t(j) * columns + i];
            const int x = layout.X0 + i * c, y = layout.Y0 + j * c;
            if (k < 0) {
                // A colour the key does not know has no symbol to draw.
                DrawEmptyCell(canvas, x, y, c);
                ++result.Stitches;
            } else if (k == 0 && !source.Background) {
                DrawEmptyCell(canvas, x, y, c);
            } else {
                DrawChartSymbol(canvas, x, y, c, k, true, symbols);
                ++result.Stitches;
            }
        }
    }
    result.Any = true;
    result.LargestX = (columns - 1) * c + layout.Space;
    result.LargestY = layout.KeyHeight + layout.RowHeight + (rows - 1) * c;
    result.LastColumn = cx0 + columns - 1;
    result.LastRow = cy0 + rows - 1;
    return result;
}

int DrawSheetGrid(platform::Canvas& canvas, const SheetLayout& layout, const DocumentSource& source,
                  const SheetWindow& window, const SheetCells& cells, SheetMarks* marks)
{
    if (!cells.Any)
        return layout.Y0;
    const int c = source.CellSize;
    const int W = source.ChartWidth(), H = source.ChartHeight();
    const int cx0 = window.Cx0(), cy0 = window.Cy0();
    const int X0 = layout.X0, Y0 = layout.Y0, s = layout.Space;
    const int bandY = layout.T + layout.KeyHeight;   // the band of column numbers
    const int xr = layout.L + cells.LargestX + c;
    const int yb = layout.T + cells.LargestY + c;

    const int textHeight = canvas.TextHeight("123");
    int lowest = yb;
    // Every line and text drawn is kept in `marks`, each line through the
    // centres of its pixels with the half of its pen's ink (a pen of no
    // width draws a pixel).
    const auto drawLine = [&](int x1, int y1, int x2, int y2) {
        Line(canvas, x1, y1, x2, y2);
        if (marks)
            marks->Lines.push_back({QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5),
                                    std::max(1, canvas.pen.Width) / 2.0});
    };
    const auto write = [&](int x, int y, const QString& text, bool clearBrush) {
        if (clearBrush)
            ClearTextOut(canvas, x, y, text);
        else
            canvas.TextOut(x, y, text);
        if (marks)
            marks->Texts.emplace_back(x, y, canvas.TextWidth(text), canvas.TextHeight(text));
    };
    SetPen(canvas, Black, c / 20, platform::PenStyle::Solid);
    drawLine(xr, Y0, xr, yb);
    drawLine(xr, yb, X0, yb);
    drawLine(X0, yb, X0, Y0);
    drawLine(X0, Y0, xr, Y0);

    // The numbers are placed first and written once the centre lines' signs
    // have their places beside them; `columnNumbers` and `rowNumbers` hold the
    // spans they take along their bands.
    struct Number {
        int X, Y;
        QString Text;
        bool ClearBrush;
    };
    std::vector<Number> columnTexts, rowTexts;
    std::vector<std::pair<double, double>> columnNumbers, rowNumbers;
    const auto placeColumn = [&](int x, int value, bool clearBrush) {
        columnTexts.push_back({x, bandY, Num(value), clearBrush});
        columnNumbers.emplace_back(x, x + canvas.TextWidth(Num(value)));
    };
    const auto placeRow = [&](int y, int value) {
        rowTexts.push_back({xr + s, y, Num(value), false});
        rowNumbers.emplace_back(y, y + textHeight);
    };

    // The column numbers, left to right, each a blank clear of the one before it
    // (side by side they would read as one number).
    int columnsClear = X0;
    int lastColumnNumber = -1;
    for (int t = 0; t <= window.StitchesAcross; ++t) {
        const int cx = cx0 + t;
        if (cx % 10 == 0 && cx <= W) {
            const int x = X0 + t * c;
            drawLine(x, Y0, x, yb);
            if (x >= columnsClear) {
                placeColumn(x, cx, false);
                columnsClear = int(columnNumbers.back().second) + s;
                lastColumnNumber = cx;
            }
        }
    }
    // The row numbers, top to bottom, below the band of column numbers and each
    // clear of the one above it; a number pushed further than half a row from
    // its line is left out.
    int rowsClear = bandY + textHeight;
    int lastRowNumber = -1;
    for (int t = 0; t <= window.StitchesDown; ++t) {
        const int cy = cy0 + t;
        if (cy % 10 == 0 && cy <= H) {
            drawLine(X0, Y0 + t * c, xr, Y0 + t * c);
            const int beside = bandY + layout.RowHeight / 2 + t * c;
            const int y = std::max(beside, rowsClear);
            if (y - beside <= layout.RowHeight / 2) {
                placeRow(y, cy);
                rowsClear = y + textHeight;
                lastRowNumber = cy;
            }
        }
    }

    // The last column and row on this page, unless their tenth line's number
    // already names them or they would run into the number before them.
    if (cells.LastColumn + 1 != lastColumnNumber && xr >= columnsClear)
        placeColumn(xr, cells.LastColumn + 1, true);
    const int lastRowY = yb - textHeight + 3;
    if (cells.LastRow + 1 != lastRowNumber && lastRowY >= rowsClear)
        placeRow(lastRowY, cells.LastRow + 1);

    // A centre line on the edge between two pages is marked on both.
    const int mx = W / 2, my = H / 2;
    const bool vertical = 0 < mx && mx < W && cx0 <= mx && mx <= cells.LastColumn + 1;
    const bool horizontal = 0 < my && my < H && cy0 <= my && my <= cells.LastRow + 1;
    const int xc = X0 + (mx - cx0) * c;
    const int yc = Y0 + (my - cy0) * c;
    // The "C" and the "L" overlap into one sign: the "L" a third of the "C"'s
    // width right of it and a third of its height below.
    const int thirdWide = canvas.TextWidth("C") / 3, thirdHigh = canvas.TextHeight("C") / 3;
    const int signWidth = std::max(canvas.TextWidth("C"), thirdWide + canvas.TextWidth("L"));
    const int signHeight = std::max(canvas.TextHeight("C"), thirdHigh + canvas.TextHeight("L"));
    std::vector<bool> columnsKept(columnTexts.size(), true), rowsKept(rowTexts.size(), true);
    // The number of a centre line's own line (a ten, or the sheet's last
    // column or row) stands right after the sign, which stands on the line:
    // the column's number along the band, leaving out a number it then runs
    // into; the row's beside the sign, out of the row numbers' lane.
    std::vector<size_t> runInto;
    for (size_t i = 0; vertical && i < columnTexts.size(); ++i)
        if (columnTexts[i].X == xc) {
            const int x = xc - thirdWide + signWidth + s;
            columnTexts[i].X = x;
            columnNumbers[i] = {x, x + canvas.TextWidth(columnTexts[i].Text)};
            for (size_t j = i + 1; j < columnTexts.size() && columnNumbers[j].first < columnNumbers[i].second + s; ++j)
                runInto.push_back(j);
        }
    std::vector<std::pair<double, double>> rowLane;
    std::vector<size_t> inLane;
    for (size_t i = 0; i < rowTexts.size(); ++i)
        if (horizontal && rowTexts[i].Text == Num(my)) {
            rowTexts[i].X = xr + s - thirdWide + signWidth + s;
        } else {
            rowLane.push_back(rowNumbers[i]);
            inLane.push_back(i);
        }
    // Each sign stands beside its own line, less than half a cell short of it:
    // the column's in the band above the grid, the row's between the band and
    // the grid's bottom, never below the grid where the footer goes.
    const double reach = c / 2.0;
    const int signX = vertical ? int(std::lround(PlaceSignBesideNumbers(
                                     xc - thirdWide, signWidth, columnNumbers,
                                     {double(xc), reach, double(layout.L), double(xr), s / 2.0}, columnsKept)))
                               : 0;
    for (const size_t j : runInto)
        columnsKept[j] = false;
    std::vector<bool> laneKept;
    const int signY = horizontal ? int(std::lround(PlaceSignBesideNumbers(
                                       yc - thirdHigh, signHeight, rowLane,
                                       {double(yc), reach, double(bandY + textHeight), double(yb), 0}, laneKept)))
                                 : 0;
    for (size_t k = 0; k < laneKept.size(); ++k)
        rowsKept[inLane[k]] = laneKept[k];
    for (size_t i = 0; i < columnTexts.size(); ++i)
        if (columnsKept[i]) {
            const Number& n = columnTexts[i];
            write(n.X, n.Y, n.Text, n.ClearBrush);
        }
    // The footer stays below the numbers written, not those the signs left out.
    for (size_t i = 0; i < rowTexts.size(); ++i)
        if (rowsKept[i]) {
            write(rowTexts[i].X, rowTexts[i].Y, rowTexts[i].Text, false);
            lowest = std::max(lowest, int(rowNumbers[i].second));
        }

    if (vertical) {
        SetPen(canvas, Purple, c / 10, platform::PenStyle::DashDotDot);
        drawLine(xc, Y0, xc, yb);
        write(signX, bandY, "C", true);
        write(signX + thirdWide, bandY + thirdHigh, "L", true);
    }
    if (horizontal) {
        SetPen(canvas, Purple, c / 10, platform::PenStyle::DashDotDot);
        drawLine(X0, yc, xr, yc);
        write(xr + s - thirdWide, signY, "C", true);
        write(xr + s, signY + thirdHigh, "L", true);
        lowest = std::max(lowest, signY + signHeight);
    }
    if (vertical && horizontal) {
        // On a page's edge the star is cut at the grid: its arms stay off the numbers.
        SetPen(canvas, Red, c / 5, platform::PenStyle::Solid);
        QPainter& painter = canvas.Painter();
        const bool drawing = painter.isActive();
        if (drawing)
            painter.setClipRect(QRect(QPoint(X0, Y0), QPoint(xr, yb)));
        const int h = c / 2;
        drawLine(xc, yc - h, xc, yc + h);
        drawLine(xc - h, yc, xc + h, yc);
        drawLine(xc - h, yc - h, xc + h, yc + h);
        drawLine(xc - h, yc + h, xc + h, yc - h);
        if (drawing)
            painter.setClipping(false);
    }
    canvas.pen.Width = c / 20;
    return lowest;
}

double PlaceSignBesideNumbers(double at, double length, const std::vector<std::pair<double, double>>& numbers,
                              const SignBand& band, std::vector<bool>& kept)
{
    const auto under = [&](double start, const std::pair<double, double>& n, double gap) {
        return start < n.second + gap && n.first - gap < start + length;
    };
    // The starts that keep the sign inside the band and beside its line.
    const double first = std::max(band.Least, band.Line - band.Reach - length);
    const double last = std::min(band.Most - length, band.Line + band.Reach);
    double best = band.Least;
    if (first <= last) {
        // The best start lies at `at`, at an end of the window, or right beside a number.
        std::vector<double> starts = {at, first, last};
        for (const auto& [from, to] : numbers) {
            starts.push_back(to + band.Gap);
            starts.push_back(from - band.Gap - length);
        }
        const auto cost = [&](double start) {
            int covered = 0, near = 0;
            for (const auto& n : numbers) {
                covered += under(start, n, 0);
                near += under(start, n, band.Gap);
            }
            return std::tuple(covered, near, std::abs(start - at));
        };
        best = std::clamp(at, first, last);
        for (const double start : starts)
            if (start >= first && start <= last && cost(start) < cost(best))
                best = start;
    }
    kept.assign(numbers.size(), true);
    for (size_t i = 0; i < numbers.size(); ++i)
        kept[i] = !under(best, numbers[i], 0);
    return best;
}

SheetFooter SheetFooterTexts(int pageRow, int pageColumn, int pagesAcross, int pagesDown, int count,
                             const std::string& stitchTotal, int labelsLeftOut)
{
    const auto num = [](int value) { return std::to_string(value); };
    SheetFooter f;
    f.Place = "This is Page " + num(pageRow * pagesAcross + pageColumn + 1) + " of " + num(pagesDown * pagesAcross) +
              ";    Row " + num(pageRow + 1) + " of " + num(pagesDown) + ";    Column " + num(pageColumn + 1) +
              " of " + num(pagesAcross);
    f.Count = num(count) + " of " + stitchTotal + " Stitches on this Page.";
    // A label is left out where it would cover a symbol, a number or a
    // centre sign beside its stitch, and the paper beside the grid holds no
    // more lines of the list; the sheet says so, so the stitcher looks the
    // thread up in the key.
    if (labelsLeftOut == 1) {
        f.Note = "1 Label left out: no room beside its stitch or in the list.";
        f.ShortNote = "1 Label left out.";
    } else if (labelsLeftOut > 1) {
        f.Note = num(labelsLeftOut) + " Labels left out: no room beside their stitches or in the list.";
        f.ShortNote = num(labelsLeftOut) + " Labels left out.";
    }
    return f;
}

void DrawSheetFooter(platform::Canvas& canvas, const SheetLayout& layout, const DocumentSource& source,
                     const SheetWindow& window, int pageWidth, int pageHeight, int count, int gridBottom,
                     int labelsLeftOut)
{
    const int across = PagesFor(source.ChartWidth(), std::max(1, window.StitchesAcross));
    const int down = PagesFor(source.ChartHeight(), std::max(1, window.StitchesDown));
    const int chartFont = canvas.font.Size;
    const int right = pageWidth - layout.R;
    const int y = pageHeight - layout.B - layout.RowHeight;
    const SheetFooter f = FitSheetFooter(
        SheetFooterTexts(window.PageRow, window.PageColumn, across, down, count, source.StitchTotal, labelsLeftOut),
        chartFont, layout.L, right, layout.Space, y - gridBottom, [&](int size) { canvas.font.Size = size; },
        [&](const std::string& text) { return canvas.TextWidth(platform::FromAnsi(text)); },
        [&] { return canvas.TextHeight("Tq"); });
    canvas.font.Size = f.CountSize;
    const QString stitches = platform::FromAnsi(f.Count);
    canvas.TextOut(right - canvas.TextWidth(stitches + "   "), y, stitches);
    // A note on a line of its own stands right above the count's line.
    int above = y;
    if (!f.Note.empty()) {
        canvas.font.Size = f.NoteSize;
        const QString note = platform::FromAnsi(f.Note);
        above -= canvas.TextHeight("Tq");
        canvas.TextOut(right - canvas.TextWidth(note + "   "), above, note);
    }
    canvas.font.Size = f.PlaceSize;
    // A place on a line of its own stands right above, clear of the grid's numbers.
    canvas.TextOut(layout.L + layout.Space, f.TwoLines ? above - canvas.TextHeight("Tq") : y,
                   platform::FromAnsi(f.Place));
    canvas.font.Size = chartFont;
}

namespace {

int DrawMeasuredSheet(platform::Canvas& canvas, const SheetLayout& layout, int pageWidth, int pageHeight,
                      const SheetWindow& window, const DocumentSource& source)
{
    if (source.SimpleKey)
        DrawSimpleKey(canvas, layout, source);
    const SheetCells cells = DrawSheetCells(canvas, layout, source, window);
    const int gridBottom = DrawSheetGrid(canvas, layout, source, window, cells);
    DrawSheetFooter(canvas, layout, source, window, pageWidth, pageHeight, cells.Stitches, gridBottom);
    return cells.Stitches;
}

} // namespace

int DrawChartSheet(platform::Canvas& canvas, int pageWidth, int pageHeight, int pageRow, int pageColumn,
                   int stitchesAcross, int stitchesDown, const DocumentSource& source)
{
    const SheetLayout layout = MeasureChartSheet(canvas, source.Definition, int(source.UsedThreads.size()),
                                                 source.CellSize, source.SimpleKey, pageWidth);
    const SheetWindow window{pageRow, pageColumn, std::max(1, stitchesAcross), std::max(1, stitchesDown)};
    return DrawMeasuredSheet(canvas, layout, pageWidth, pageHeight, window, source);
}

void PrintChartPages(platform::Canvas& canvas, int pageWidth, int pageHeight, const pagegrid& grid,
                     int selectedPage, const DocumentSource& source, const std::function<void()>& newPage)
{
    const SheetLayout layout = MeasureChartSheet(canvas, source.Definition, int(source.UsedThreads.size()),
                                                 source.CellSize, source.SimpleKey, pageWidth);
    for (int r = 0; r < grid.PagesDown; ++r)
        for (int c = 0; c < grid.PagesAcross; ++c) {
            const int page = r * grid.PagesAcross + c + 1;
            if (selectedPage != 0 && selectedPage != page)
                continue;
            const SheetWindow window{r, c, std::max(1, grid.StitchesAcross), std::max(1, grid.StitchesDown)};
            DrawMeasuredSheet(canvas, layout, pageWidth, pageHeight, window, source);
            const bool last = r == grid.PagesDown - 1 && c == grid.PagesAcross - 1;
            if (selectedPage == 0 && !last && newPage)
                newPage();
        }
}
