#include "document/BackStitchSheet.h"
#include "document/BackStitchLabels.h"
#include "document/ChartSheet.h"
#include "document/KeyColourIndex.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include <algorithm>
#include <optional>
#include <tuple>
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

// Less than this, in cells, is a point, not a part of a stitch.
constexpr double MinimumPart = 1e-4;

double Length(QPointF a, QPointF b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

// The stretch of the stitch inside the page's closed rectangle, from the
// start's side; none when it is no more than a point.
std::optional<std::pair<QPointF, QPointF>> PartInside(const BackStitchData& s, const BackStitchWindow& w)
{
    const QPointF a(s.StartX, s.StartY), b(s.EndX, s.EndY);
    const QPointF d = b - a;
    double t0 = 0, t1 = 1;
    const auto clip = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    const double right = double(w.LastColumn) + 1, bottom = double(w.LastRow) + 1;
    if (!(clip(-d.x(), a.x() - w.Cx0) && clip(d.x(), right - a.x()) && clip(-d.y(), a.y() - w.Cy0) &&
          clip(d.y(), bottom - a.y())))
        return std::nullopt;
    const QPointF from = a + d * t0, to = a + d * t1;
    if (!(Length(from, to) >= MinimumPart))
        return std::nullopt;
    return std::pair(from, to);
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
    } else if (startOn || endOn) {
        const float xo = startOn ? s.EndX : s.StartX, yo = startOn ? s.EndY : s.StartY;
        if (!FindCrossing(s, w, xo, yo, crossing)) {
            result.Outcome = ClippedBackStitch::NotFound;
            return result;
        }
        result.Outcome = ClippedBackStitch::Drawn;
        result.From = startOn ? start : end;
        result.To = Crossing(crossing);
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
    // The crossing found may be the end on the page itself (a stitch from a
    // corner along an edge): the part is then the stretch of the stitch
    // inside the page's closed rectangle. A stitch that only meets the page
    // at a point (an end on its edge, or through a corner) lies on the page
    // beside it: this page shows none of its thread, neither counts nor
    // labels it.
    if (result.Outcome == ClippedBackStitch::Drawn && Length(result.From, result.To) < MinimumPart) {
        result.Outcome = ClippedBackStitch::Outside;
        if (const std::optional<std::pair<QPointF, QPointF>> inside = PartInside(s, w)) {
            result.Outcome = ClippedBackStitch::Drawn;
            std::tie(result.From, result.To) = *inside;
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

// The width of the ink a canvas's pen `width` wide puts down: a pen of no
// width draws one pixel wide.
int DrawnPenWidth(int width)
{
    return std::max(1, width);
}

} // namespace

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
    const platform::Brush brush = canvas.brush;
    canvas.brush = {0xFFFFFF, platform::BrushStyle::Solid};
    canvas.TextOut(int(std::lround(at.x())), int(std::lround(at.y())), label);
    canvas.brush = brush;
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
    // The grid first, the stitches over it, the labels over both.
    SheetMarks marks;
    int gridBottom = DrawSheetGrid(canvas, layout, source, window, cells, &marks);
    int drawn = 0, leftOut = 0;
    if (cells.Any) {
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
        struct Part {
            const BackStitchData* Stitch;
            QPoint A, B;
        };
        std::vector<Part> parts;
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
            if (part.Outcome == ClippedBackStitch::Drawn)
                parts.push_back({&s, position(part.From), position(part.To)});
        }
        drawn = int(parts.size());

        // A thread as light as the paper is edged in black, as in the key.
        // The light threads go down first: a darker stitch that meets one
        // keeps its own end.
        const int edge = std::max(1, c / 20);
        const auto colourOf = [&](const Part& p) { return source.UsedThreads[size_t(p.Stitch->ThreadIndex)].Colour; };
        const auto penOf = [&](const Part& p) { return (c * 4 * p.Stitch->NumberOfThreads) / 20; };
        const auto stroke = [&](const Part& p, int width, int32_t colour, const QRect& area) {
            canvas.pen.Colour = colour;
            canvas.pen.Width = width;
            canvas.pen.Style = platform::PenStyle::Solid;
            canvas.pen.Mode = platform::PenMode::Copy;
            ClippedLine(canvas, p.A, p.B, area);
        };
        // The edge runs on past the grid's edges by its own width: a light
        // stitch along the frame covers it, and its edge outside the frame
        // still parts it from the paper.
        const QRect edged = grid.adjusted(-edge, -edge, edge, edge);
        for (const Part& p : parts)
            if (NearPaper(colourOf(p)))
                stroke(p, DrawnPenWidth(penOf(p)) + 2 * edge, 0x000000, edged);
        for (const bool light : {true, false})
            for (const Part& p : parts)
                if (NearPaper(colourOf(p)) == light)
                    stroke(p, penOf(p), colourOf(p), grid);

        // Each label where it can be read, clear of every line and mark.
        SheetLabelRoom room;
        room.Cells = FreeCellsOf(source, window.Cx0(), window.Cy0(), window.StitchesAcross, window.StitchesDown,
                                 layout.X0, layout.Y0, c, false);
        room.Grid = QRectF(QPointF(grid.topLeft()), QPointF(grid.bottomRight()));
        room.Gap = layout.Space / 2.0;
        room.Taken = marks.Texts;
        if (source.SimpleKey)
            room.Taken.emplace_back(QPointF(layout.L, layout.T), QPointF(pageWidth - layout.R, layout.T + layout.KeyHeight));
        room.Lines = marks.Lines;
        // The footer's lines, and room for two more above them, stay free.
        const int footer = pageHeight - layout.B - layout.RowHeight - 2 * canvas.TextHeight("Tq");
        room.Paper = QRectF(QPointF(layout.L, layout.T), QPointF(pageWidth - layout.R, footer));
        // A leader is as thin as the grid's lines, and at least two pixels
        // wide; its white edge, two pixels either side, keeps clear of marks too.
        const int leader = std::max(2, c / 20);
        room.LeaderHalfPen = leader / 2.0 + 2;
        room.WholePixels = true;
        std::vector<SheetLabel> labels;
        std::vector<QString> texts, listed;
        for (const Part& p : parts) {
            const double halfPen = DrawnPenWidth(penOf(p)) / 2.0 + (NearPaper(colourOf(p)) ? edge : 0);
            // (Its ink runs through the centres of its pixels.)
            room.Lines.push_back({QPointF(p.A) + QPointF(0.5, 0.5), QPointF(p.B) + QPointF(0.5, 0.5), halfPen});
            const QString label = BackStitchLabel(*p.Stitch, labelStitches);
            if (label.isEmpty())
                continue;
            texts.push_back(label);
            listed.push_back(QString::fromStdString(ListedBackStitch(label.toStdString(), *p.Stitch)));
            labels.push_back({QPointF(p.A), QPointF(p.B), halfPen, double(canvas.TextWidth(label)),
                              double(canvas.TextHeight(label)), double(canvas.TextWidth(listed.back()))});
        }
        const std::vector<SheetLabelPlace> places = PlaceSheetLabels(room, labels);
        // The leaders first, thin lines from the labels on the paper to
        // their stitches, each edged in white so that it shows over cells of
        // a dark thread as over the paper; then every label on its white ground.
        for (const auto& [colour, width] : {std::pair{int32_t(0xFFFFFF), int(2 * room.LeaderHalfPen)}, std::pair{int32_t(0), leader}}) {
            canvas.pen = {colour, width, platform::PenStyle::Solid, platform::PenMode::Copy};
            for (const SheetLabelPlace& at : places)
                if (at.Where == SheetLabelPlace::OnPaper) {
                    const QPoint from = at.LeaderFrom.toPoint(), to = at.LeaderTo.toPoint();
                    canvas.MoveTo(from.x(), from.y());
                    canvas.LineTo(to.x(), to.y());
                }
        }
        for (size_t i = 0; i < places.size(); ++i) {
            const SheetLabelPlace& at = places[i];
            if (at.Where == SheetLabelPlace::LeftOut) {
                ++leftOut;
                continue;
            }
            WriteLabel(canvas, at.Where == SheetLabelPlace::Listed ? listed[i] : texts[i], at.At);
            if (at.Where != SheetLabelPlace::Beside)
                gridBottom = std::max(gridBottom, int(std::ceil(at.At.y() + labels[i].Height)));
        }
    }

    // The canvas is left with the grid's pen, as the grid leaves it.
    canvas.pen = {0x000000, c / 20, platform::PenStyle::Solid, platform::PenMode::Copy};
    DrawSheetFooter(canvas, layout, source, window, pageWidth, pageHeight, drawn, gridBottom, leftOut);
    return drawn;
}
