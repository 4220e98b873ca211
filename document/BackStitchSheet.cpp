#include "document/BackStitchSheet.h"
#include "document/ChartSheet.h"
#include "document/KeyColourIndex.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include <algorithm>
#include <array>
#include <utility>
#include <cmath>
#include <vector>

bool SegmentIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                         BackStitchCrossing& crossing)
{
    if ((x1 == x2 && x3 == x4) || (y1 == y2 && y3 == y4))
        return false;
    float t = 0, u = 0;
    if (x3 == x4) {
        t = (x3 - x1) / (x2 - x1);
        const float y = y1 + t * (y2 - y1);
        u = (y - y3) / (y4 - y3);
    } else {
        t = (y3 - y1) / (y2 - y1);
        const float x = x1 + t * (x2 - x1);
        u = (x - x3) / (x4 - x3);
    }
    if (!(t >= 0 && t <= 1 && u >= 0 && u <= 1))
        return false;
    crossing.IntersectionX = x1 + t * (x2 - x1);
    crossing.IntersectionY = y1 + t * (y2 - y1);
    return true;
}

namespace {

enum Edge { Top, Right, Bottom, Left };

bool CrossesEdge(const BackStitchData& s, const BackStitchWindow& w, Edge edge, BackStitchCrossing& crossing)
{
    const float right = w.LastColumn + 1, bottom = w.LastRow + 1;
    switch (edge) {
    case Top:
        return SegmentIntersection(s.StartX, s.StartY, s.EndX, s.EndY, w.Cx0, w.Cy0, right, w.Cy0, crossing);
    case Right:
        return SegmentIntersection(s.StartX, s.StartY, s.EndX, s.EndY, right, w.Cy0, right, bottom, crossing);
    case Bottom:
        return SegmentIntersection(s.StartX, s.StartY, s.EndX, s.EndY, w.Cx0, bottom, right, bottom, crossing);
    case Left:
        return SegmentIntersection(s.StartX, s.StartY, s.EndX, s.EndY, w.Cx0, w.Cy0, w.Cx0, bottom, crossing);
    }
    return false;
}

bool OnPage(float x, float y, const BackStitchWindow& w)
{
    return w.Cx0 <= x && x <= w.LastColumn + 1 && w.Cy0 <= y && y <= w.LastRow + 1;
}

// The crossing of a stitch with one end on the page, its outside end at (xo, yo).
bool FindCrossing(const BackStitchData& s, const BackStitchWindow& w, float xo, float yo,
                  BackStitchCrossing& crossing)
{
    for (Edge edge : {Top, Right, Bottom, Left})
        if (CrossesEdge(s, w, edge, crossing))
            return true;
    // Rounding at a corner: place the point on the line through the ends.
    float x = 0, y = 0;
    if (xo > w.LastColumn + 1 || xo < w.Cx0) {
        x = xo > w.LastColumn + 1 ? w.LastColumn + 1 : w.Cx0;
        y = s.StartY + (x - s.StartX) * (s.EndY - s.StartY) / (s.EndX - s.StartX);
    } else if (yo < w.Cy0 || yo > w.LastRow + 1) {
        y = yo < w.Cy0 ? w.Cy0 : w.LastRow + 1;
        x = s.StartX + (y - s.StartY) * (s.EndX - s.StartX) / (s.EndY - s.StartY);
    } else {
        return false;
    }
    crossing.IntersectionX = x;
    crossing.IntersectionY = y;
    return true;
}

QPointF Crossing(const BackStitchCrossing& crossing)
{
    return QPointF(crossing.IntersectionX, crossing.IntersectionY);
}

} // namespace

ClippedBackStitch ClipBackStitch(const BackStitchData& s, const BackStitchWindow& w, BackStitchCrossing& crossing)
{
    ClippedBackStitch result;
    const bool startOn = OnPage(s.StartX, s.StartY, w);
    const bool endOn = OnPage(s.EndX, s.EndY, w);
    const QPointF start(s.StartX, s.StartY), end(s.EndX, s.EndY);
    if (startOn && endOn) {
        result.Outcome = ClippedBackStitch::Drawn;
        result.From = start;
        result.To = end;
        result.MayLabel = true;
    } else if (startOn || endOn) {
        const float xo = startOn ? s.EndX : s.StartX, yo = startOn ? s.EndY : s.StartY;
        if (!FindCrossing(s, w, xo, yo, crossing)) {
            result.Outcome = ClippedBackStitch::NotFound;
            return result;
        }
        result.Outcome = ClippedBackStitch::Drawn;
        result.From = startOn ? start : end;
        result.To = Crossing(crossing);
        result.MayLabel = true;
    } else {
        // Both ends off the page: the stitch may still cut across it.
        int first = -1;
        for (Edge edge : {Top, Right, Bottom})
            if (CrossesEdge(s, w, edge, crossing)) {
                first = edge;
                break;
            }
        if (first < 0)
            return result;
        result.From = Crossing(crossing);
        for (int edge = first + 1; edge <= Left; ++edge)
            if (CrossesEdge(s, w, Edge(edge), crossing)) {
                result.Outcome = ClippedBackStitch::Drawn;
                result.To = Crossing(crossing);
                break;
            }
    }
    return result;
}

QString BackStitchLabel(const BackStitchData& stitch, bool labelStitches)
{
    const QString threads = QString::number(stitch.NumberOfThreads) + "W";
    if (labelStitches)
        return "(" + QString::number(stitch.ThreadIndex) +
               (stitch.NumberOfThreads > 1 ? "x" + threads : QString()) + ")";
    return stitch.NumberOfThreads > 1 ? "(" + threads + ")" : QString();
}

bool SheetFreeCells::Holds(const QRectF& box) const
{
    const double right = X0 + Columns * Cell, bottom = Y0 + Rows * Cell;
    if (box.left() < X0 || box.top() < Y0 || box.right() > right || box.bottom() > bottom || Cell <= 0)
        return false;
    // The cells the box's inside overlaps; an edge along a cell's edge takes none of it.
    const int i1 = std::max(0, int(std::floor((box.left() - X0) / Cell)));
    const int i2 = std::min(Columns - 1, int(std::ceil((box.right() - X0) / Cell)) - 1);
    const int j1 = std::max(0, int(std::floor((box.top() - Y0) / Cell)));
    const int j2 = std::min(Rows - 1, int(std::ceil((box.bottom() - Y0) / Cell)) - 1);
    for (int j = j1; j <= j2; ++j)
        for (int i = i1; i <= i2; ++i)
            if (!Free[size_t(j) * size_t(Columns) + size_t(i)])
                return false;
    return true;
}

SheetFreeCells FreeCellsOf(const DocumentSource& source, int cx0, int cy0, int columns, int rows, double x0,
                           double y0, double cell, bool unknownShowsFirst)
{
    SheetFreeCells cells;
    cells.X0 = x0;
    cells.Y0 = y0;
    cells.Cell = cell;
    cells.Columns = std::max(0, std::min(columns, source.ChartWidth() - cx0));
    cells.Rows = std::max(0, std::min(rows, source.ChartHeight() - cy0));
    if (cells.Columns == 0 || cells.Rows == 0)
        return cells;
    const KeyColourIndex index(source.UsedThreads);
    std::vector<int> keys(size_t(cells.Columns));
    const bool firstEmpty = !source.Background;
    cells.Free.reserve(size_t(cells.Columns) * size_t(cells.Rows));
    for (int j = 0; j < cells.Rows; ++j) {
        index.FindRow(source.ChartPicture, cx0, cy0 + j, cells.Columns, keys.data());
        for (int k : keys)
            cells.Free.push_back(k == 0 ? firstEmpty : k < 0 ? !unknownShowsFirst || firstEmpty : false);
    }
    return cells;
}

namespace {

// Whether the segment from a to b meets the closed box.
bool SegmentMeetsBox(QPointF a, QPointF b, const QRectF& box)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const auto clip = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    return clip(-dx, a.x() - box.left()) && clip(dx, box.right() - a.x()) && clip(-dy, a.y() - box.top()) &&
           clip(dy, box.bottom() - a.y());
}

double DistanceToBox(QPointF p, const QRectF& box)
{
    const double dx = std::max({box.left() - p.x(), 0.0, p.x() - box.right()});
    const double dy = std::max({box.top() - p.y(), 0.0, p.y() - box.bottom()});
    return std::hypot(dx, dy);
}

double DistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double length2 = QPointF::dotProduct(d, d);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0) : 0.0;
    const QPointF q = a + d * t;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

// The width of the ink a canvas's pen `width` wide puts down: a pen of no
// width draws one pixel wide.
int DrawnPenWidth(int width)
{
    return std::max(1, width);
}

} // namespace

bool SheetLine::Crosses(const QRectF& box) const
{
    if (SegmentMeetsBox(A, B, box))
        return HalfPen > 0;
    double nearest = std::min(DistanceToBox(A, box), DistanceToBox(B, box));
    for (const QPointF corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
        nearest = std::min(nearest, DistanceToSegment(corner, A, B));
    // A label set right beside a line's ink touches it, by rounding a hair over.
    return nearest < HalfPen - 1e-6;
}

std::vector<SheetLine> CentreLinesOf(int chartWidth, int chartHeight, int cx0, int cy0, int lastColumn, int lastRow,
                                     double x0, double y0, double right, double bottom, double cell, bool wholePixels)
{
    // Half the ink of a pen `width` wide as the sheet draws it.
    const auto half = [&](double width) { return (wholePixels ? DrawnPenWidth(int(width)) : width) / 2; };
    std::vector<SheetLine> lines;
    const int mx = chartWidth / 2, my = chartHeight / 2;
    const bool vertical = 0 < mx && mx < chartWidth && cx0 <= mx && mx <= lastColumn + 1;
    const bool horizontal = 0 < my && my < chartHeight && cy0 <= my && my <= lastRow + 1;
    const double xc = x0 + (mx - cx0) * cell, yc = y0 + (my - cy0) * cell;
    if (vertical)
        lines.push_back({QPointF(xc, y0), QPointF(xc, bottom), half(cell / 10)});
    if (horizontal)
        lines.push_back({QPointF(x0, yc), QPointF(right, yc), half(cell / 10)});
    if (vertical && horizontal) {
        const double h = cell / 2, pen = half(cell / 5);
        lines.push_back({QPointF(xc, yc - h), QPointF(xc, yc + h), pen});
        lines.push_back({QPointF(xc - h, yc), QPointF(xc + h, yc), pen});
        lines.push_back({QPointF(xc - h, yc - h), QPointF(xc + h, yc + h), pen});
        lines.push_back({QPointF(xc - h, yc + h), QPointF(xc + h, yc - h), pen});
    }
    return lines;
}

namespace {

// The first place of a label beside the line from a to b that `free` accepts,
// each tried where the label lands: on whole pixels when `wholePixels`.
template <class Free>
std::optional<QPointF> FirstFreeLabelPlace(QPointF a, QPointF b, double p, double width, double height,
                                           bool wholePixels, Free free)
{
    const auto landed = [&](QPointF at) {
        return wholePixels ? QPointF(std::round(at.x()), std::round(at.y())) : at;
    };
    const QPointF m = (a + b) / 2;
    // Beside the middle on the side the line leaves free: right of an upright
    // line, above a level or falling one, above and left of a rising one.
    QPointF first(m.x() + p, m.y());
    if (a.x() != b.x()) {
        const QPointF l = a.x() < b.x() ? a : b, r = a.x() < b.x() ? b : a;
        first = r.y() >= l.y() ? QPointF(m.x(), m.y() - height - p) : QPointF(m.x() - width - p, m.y() - height - p);
    }
    if (free(landed(first)))
        return landed(first);
    for (const double t : {0.5, 0.25, 0.75, 0.0, 1.0}) {
        const QPointF at = a + (b - a) * t;
        for (const QPointF place : {QPointF(at.x() + p, at.y() - height - p), QPointF(at.x() - width - p, at.y() - height - p),
                                    QPointF(at.x() + p, at.y() + p), QPointF(at.x() - width - p, at.y() + p)})
            if (free(landed(place)))
                return landed(place);
    }
    return std::nullopt;
}

} // namespace

std::optional<QPointF> PlaceBackStitchLabel(QPointF a, QPointF b, double p, double width, double height,
                                            bool wholePixels, const SheetFreeCells& cells,
                                            const std::vector<SheetLine>& lines, std::vector<QRectF>& placed)
{
    const auto free = [&](QPointF at) {
        const QRectF box(at, QSizeF(width, height));
        // Labels drawn over each other could be read as neither, nor one a line runs through.
        return cells.Holds(box) &&
               std::none_of(placed.begin(), placed.end(), [&](const QRectF& other) { return box.intersects(other); }) &&
               std::none_of(lines.begin(), lines.end(), [&](const SheetLine& line) { return line.Crosses(box); });
    };
    const std::optional<QPointF> at = FirstFreeLabelPlace(a, b, p, width, height, wholePixels, free);
    if (at)
        placed.emplace_back(*at, QSizeF(width, height));
    return at;
}

namespace {

// The label at its place, on a white ground.
void WriteLabel(platform::Canvas& canvas, const QString& label, QPointF at)
{
    const platform::BrushStyle style = canvas.brush.Style;
    canvas.brush.Style = platform::BrushStyle::Solid;
    canvas.TextOut(int(std::lround(at.x())), int(std::lround(at.y())), label);
    canvas.brush.Style = style;
}

// The line from a to b cut at `area` with its pen: no ink outside the area.
void ClippedLine(platform::Canvas& canvas, QPoint a, QPoint b, const QRect& area)
{
    QPainter& painter = canvas.Painter();
    const bool drawing = painter.isActive();
    if (drawing)
        painter.setClipRect(area);
    canvas.MoveTo(a.x(), a.y());
    canvas.LineTo(b.x(), b.y());
    if (drawing)
        painter.setClipping(false);
}

QString General(float value)
{
    return QString::fromStdString(platform::FloatToStr(value));
}

} // namespace

int DrawBackStitchSheet(platform::Canvas& canvas, int pageWidth, int pageHeight, int pageRow, int pageColumn,
                        int stitchesAcross, int stitchesDown, bool labelStitches, const DocumentSource& source,
                        BackStitchCrossing& crossing)
{
    const int c = source.CellSize;
    const int n = int(source.UsedThreads.size());
    const SheetLayout layout =
        MeasureChartSheet(canvas, source.Definition, n, c, source.SimpleKey, pageWidth);
    const SheetWindow window{pageRow, pageColumn, std::max(1, stitchesAcross), std::max(1, stitchesDown)};

    std::vector<bool> carries(size_t(n), false);
    for (const BackStitchData& s : source.BackStitches)
        if (s.ThreadIndex >= 0 && s.ThreadIndex < n)
            carries[size_t(s.ThreadIndex)] = true;

    if (source.SimpleKey) {
        // Every thread keeps the slot it has in the full key; a thread without
        // back stitches leaves its slot empty.
        const int width = canvas.pen.Width;
        // Each line is edged in black: a light thread's, white on white
        // paper, still shows.
        const int thread = (12 * c) / 40, edge = std::max(1, c / 20);
        canvas.pen.Style = platform::PenStyle::Solid;
        int e = (!source.Background && !(n > 0 && carries[0])) ? 1 : 0;
        for (int u = 0; u < layout.KeyRows; ++u)
            for (int v = 0; v < layout.KeyColumns; ++v, ++e) {
                if (e >= n || !carries[size_t(e)])
                    continue;
                const int x = layout.L + layout.Space + v * layout.KeyColumnWidth;
                const int y = layout.T + layout.Space + u * layout.RowHeight;
                // The line's round ends stay in the symbol's place, clear of the margin and the number.
                const int end = thread / 2 + edge;
                for (const auto& [pen, colour] : {std::pair(thread + 2 * edge, int32_t(0)),
                                                  std::pair(thread, source.UsedThreads[size_t(e)].Colour)}) {
                    canvas.pen.Width = pen;
                    canvas.pen.Colour = colour;
                    canvas.MoveTo(x + end, y + (3 * c) / 4);
                    canvas.LineTo(x + (3 * c) / 2 - end, y + (3 * c) / 4);
                }
                canvas.TextOut(int(std::trunc(layout.L + 2 * layout.Space + v * layout.KeyColumnWidth + 1.5 * c)), y,
                               QString::number(e));
            }
        canvas.pen.Width = width;
    }

    const SheetCells cells = DrawSheetCells(canvas, layout, source, window);
    int drawn = 0, leftOut = 0;
    if (cells.Any) {
        const SheetFreeCells free = FreeCellsOf(source, window.Cx0(), window.Cy0(), window.StitchesAcross,
                                                window.StitchesDown, layout.X0, layout.Y0, c, false);
        const BackStitchWindow page{float(window.Cx0()), float(window.Cy0()), float(cells.LastColumn),
                                    float(cells.LastRow)};
        // A stitch is cut at the grid's edges with its pen: a thick thread's
        // round end would reach past them into the margin.
        const QRect grid(QPoint(layout.X0, layout.Y0),
                         QPoint(layout.L + cells.LargestX + c, layout.T + cells.LargestY + c));
        const auto position = [&](const QPointF& p) {
            return QPoint(int(std::trunc((p.x() - window.Cx0()) * c + layout.X0)),
                          int(std::trunc((p.y() - window.Cy0()) * c + layout.Y0)));
        };
        // The lines first, then the labels beside them, clear of every line.
        std::vector<SheetLine> lines = CentreLinesOf(source.ChartWidth(), source.ChartHeight(), window.Cx0(),
                                                     window.Cy0(), cells.LastColumn, cells.LastRow, layout.X0,
                                                     layout.Y0, grid.right(), grid.bottom(), c, true);
        struct Labelled {
            QString Label;
            QPoint A, B;
            double HalfPen;
        };
        std::vector<Labelled> labelled;
        for (const BackStitchData& s : source.BackStitches) {
            if (s.ThreadIndex < 0 || s.ThreadIndex >= n)
                continue;
            const ClippedBackStitch part = ClipBackStitch(s, page, crossing);
            if (part.Outcome == ClippedBackStitch::NotFound) {
                platform::MessageBox("End point not found for back stitch crossing page boundary at " +
                                         General(s.StartX) + "," + General(s.StartY) + "/" + General(s.EndX) +
                                         "," + General(s.EndY),
                                     "Error", platform::MB_OKCANCEL | platform::MB_ICONWARNING);
                continue;
            }
            if (part.Outcome != ClippedBackStitch::Drawn)
                continue;
            ++drawn;
            canvas.pen.Colour = source.UsedThreads[size_t(s.ThreadIndex)].Colour;
            canvas.pen.Width = (c * 4 * s.NumberOfThreads) / 20;
            canvas.pen.Style = platform::PenStyle::Solid;
            canvas.pen.Mode = platform::PenMode::Copy;
            const QPoint a = position(part.From), b = position(part.To);
            ClippedLine(canvas, a, b, grid);
            const double halfPen = DrawnPenWidth(canvas.pen.Width) / 2.0;
            lines.push_back({QPointF(a), QPointF(b), halfPen});
            const QString label = BackStitchLabel(s, labelStitches);
            if (part.MayLabel && !label.isEmpty())
                labelled.push_back({label, a, b, halfPen});
        }
        // A label covers no symbol, number, centre line's sign, line or other
        // label: it stands on cells without symbols inside the grid, apart
        // from the labels written and the lines, or is left out.
        std::vector<QRectF> placed;   // the labels written
        for (const Labelled& l : labelled) {
            const std::optional<QPointF> at = PlaceBackStitchLabel(
                l.A, l.B, l.HalfPen, canvas.TextWidth(l.Label), canvas.TextHeight(l.Label), true, free, lines, placed);
            if (at)
                WriteLabel(canvas, l.Label, *at);
            else
                ++leftOut;
        }
    }

    const int gridBottom = DrawSheetGrid(canvas, layout, source, window, cells);
    DrawSheetFooter(canvas, layout, source, window, pageWidth, pageHeight, drawn, gridBottom, leftOut);
    return drawn;
}
