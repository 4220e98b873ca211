/*
 * Draws a graph by cutting bands off a rectangle from the outside in, for margins, title, axis
 * titles and tick labels, and scaling the data to what remains. Callers set points, size and style
 * in the public fields before Draw, which reads them and paints into Bitmap. PlotArea works out
 * the same bands without painting, so a change to the layout in one must be made in the other.
 * GraphBitmapScale gives a factor for oversized graphs, and StyleComplexityGraph applies such a
 * factor to fonts, margins and pens.
 */
#include "document/Graph.h"
#include "platform/Numbers.h"
#include "threads/ColourMaths.h"
#include <algorithm>
#include <cmath>

namespace {

platform::FontSpec GreyArial(int points)
{
    platform::FontSpec f;
    f.Name = "Arial";
    f.Size = points;
    f.Colour = 0x808080;
    return f;
}

// Works on its own copy, so the member font stays unturned and can still be used to measure
// heights. Draw gives turned texts the y of their lower end, from which they run upwards.
platform::FontSpec Turned(platform::FontSpec f)
{
    f.Angle = 900;
    return f;
}

struct Area {
    int left, top, right, bottom;
};

// The tick step: a tenth of the range rounded to one significant digit, and
// the first and last tick numbers.
struct Ticks {
    double step = 1;
    int64_t first = 0, last = 0;
};

// `range` is the wanted distance between ticks, not the whole span, and must be above 0: the
// scaling loop below would never end on 0. A distance of 230 becomes 2.3 with e = 2, is rounded to
// 2 and gives a step of 200; 0.23 gives 0.2.
Ticks TickSteps(double range, double lo, double hi)
{
    Ticks t;
    double s = range;
    int e = 0;
    while (s > 10) {
        s /= 10;
        ++e;
    }
    while (s < 1) {
        s *= 10;
        --e;
    }
    double step = RoundToDigits(0, s);
    for (; e > 0; --e)
        step *= 10;
    for (; e < 0; ++e)
        step /= 10;
    t.step = step;
    // Rounding up makes the first tick the first multiple of the step at or above `lo`, so none
    // falls before the plot.
    t.first = int64_t(std::ceil(lo / step));
    t.last = int64_t(std::ceil(hi / step));
    // `last` is one past the final tick, as the loops in Draw stop before it. From 0 to 37 with
    // step 4 it is 10, so the ticks end at 36; from 0 to 40 it would also be 10, and the extra one
    // brings in the tick at 40.
    if (double(t.last) * step == hi)
        ++t.last;
    return t;
}

} // namespace

TGraphObject::TGraphObject(QWidget* owner)
    : Owner(owner), TitleFont(GreyArial(20)), XAxisFont(GreyArial(9)), YAxisFont(GreyArial(9))
{
}

// The order of the calls matters: the poly-line joins points as they were added, and a bar ends at
// the x of the point after it. Nothing is sorted.
void TGraphObject::AddPoint(double x, double y)
{
    Points.push_back({x, y});
}

// Negative sizes become 0. Draw and PlotArea both return at once on an empty bitmap.
void TGraphObject::SetSize(int width, int height)
{
    Bitmap.SetSize(std::max(0, width), std::max(0, height));
}

// The x axis takes no left or right position; any other number is ignored and the old position
// stays.
void TGraphObject::SetXLabelPosition(int position)
{
    if (position == 0 || position == 2 || position == 4)
        XAxisTitlePosition = position;
}

void TGraphObject::SetYLabelPosition(int position)
{
    if (position == 0 || position == 1 || position == 3)
        YAxisTitlePosition = position;
}

// As with the other margins, 0 is allowed and a negative value leaves the old one.
void TGraphObject::SetLeftMargin(int margin)
{
    if (margin >= 0)
        LeftMargin = margin;
}

void TGraphObject::SetTopMargin(int margin)
{
    if (margin >= 0)
        TopMargin = margin;
}

void TGraphObject::SetRightMargin(int margin)
{
    if (margin >= 0)
        RightMargin = margin;
}

void TGraphObject::SetBottomMargin(int margin)
{
    if (margin >= 0)
        BottomMargin = margin;
}

// A width of 0 is ignored, as in the other pen setters, so a size scaled down to 0 leaves the pen
// at its former width.
void TGraphObject::SetMarkerSize(int size)
{
    if (size > 0)
        LineWidth = size;
}

void TGraphObject::SetAxisPenWidth(int width)
{
    if (width > 0)
        AxisWidth = width;
}

void TGraphObject::SetGridPenWidth(int width)
{
    if (width > 0)
        GridWidth = width;
}

// Takes the title's band, then a double band for each axis shown, which equals the two rounds of
// takeBands in Draw. Heights are measured in the unturned fonts there too.
QRect TGraphObject::PlotArea()
{
    if (Bitmap.Empty())
        return QRect();
    platform::Canvas canvas(Bitmap);
    Area R{LeftMargin, TopMargin, Bitmap.Width() - RightMargin, Bitmap.Height() - BottomMargin};
    canvas.font = TitleFont;
    const int b = 3 * canvas.TextHeight(Title) / 2;
    if (TitlePosition == 2)
        R.top += b;
    else if (TitlePosition == 4)
        R.bottom -= b;
    else if (TitlePosition == 1)
        R.left += b;
    else if (TitlePosition == 3)
        R.right -= b;
    canvas.font = XAxisFont;
    const int xb = 3 * canvas.TextHeight(XAxisTitle) / 2;
    canvas.font = YAxisFont;
    const int yb = 3 * canvas.TextHeight(YAxisTitle) / 2;
    // Each axis has its title's band and, as high, its numbers' band.
    if (XAxisTitlePosition == 2)
        R.top += 2 * xb;
    else if (XAxisTitlePosition == 4)
        R.bottom -= 2 * xb;
    if (YAxisTitlePosition == 1)
        R.left += 2 * yb;
    else if (YAxisTitlePosition == 3)
        R.right -= 2 * yb;
    // QRect's corner points are inclusive while R.right and R.bottom are exclusive, hence the -1;
    // the width comes out as R.right - R.left.
    return QRect(QPoint(R.left, R.top), QPoint(R.right - 1, R.bottom - 1));
}

bool TGraphObject::Draw()
{
    if (Bitmap.Empty())
        return false;
    const int W = Bitmap.Width(), H = Bitmap.Height();
    // Without points the scale runs from 0 to 1 on both axes, so an empty graph still gets its
    // grid and axes.
    double minX = 0, maxX = 1, minY = 0, maxY = 1;
    if (!Points.empty()) {
        minX = maxX = Points[0].X;
        minY = maxY = Points[0].Y;
        for (const vector2D& p : Points) {
            minX = std::min(minX, p.X);
            maxX = std::max(maxX, p.X);
            minY = std::min(minY, p.Y);
            maxY = std::max(maxY, p.Y);
        }
        // Raises the top of the scale but never lowers it: data up to 12 with a reach of 20 are
        // drawn on a scale to 20, and data up to 30 keep 30.
        maxY = std::max(maxY, YAxisReach);
    }

    platform::Canvas canvas(Bitmap);
    canvas.brush = {BackgroundColour, platform::BrushStyle::Solid};
    canvas.FillRect(0, 0, W, H);
    canvas.brush.Style = platform::BrushStyle::Clear;   // texts have no box of their own

    Area R{LeftMargin, TopMargin, W - RightMargin, H - BottomMargin};
    // D keeps the area before the bands are cut, and texts are placed against its edges while R
    // shrinks.
    Area D = R;

    // Title.
    canvas.font = TitleFont;
    {
        const int th = canvas.TextHeight(Title), tw = canvas.TextWidth(Title);
        // The band is one and a half text heights, and b / 6 is the quarter height left free on
        // each side: a height of 40 gives a band of 60 with the text from 10 to 50.
        const int b = 3 * th / 2;
        const int cx = D.left + (D.right - D.left - tw) / 2;
        // The lower end of a turned title centred in the height, since it is written upwards from
        // there.
        const int cy = D.top + tw + (D.bottom - D.top - tw) / 2;
        switch (TitlePosition) {
        case 2:
            R.top += b;
            canvas.TextOut(cx, D.top + b / 6, Title);
            break;
        case 4:
            R.bottom -= b;
            canvas.TextOut(cx, D.bottom - 5 * b / 6, Title);
            break;
        case 1:
            R.left += b;
            canvas.font = Turned(TitleFont);
            canvas.TextOut(D.left + b / 6, cy, Title);
            break;
        case 3:
            R.right -= b;
            canvas.font = Turned(TitleFont);
            canvas.TextOut(D.right - 5 * b / 6, cy, Title);
            break;
        default:
            break;
        }
    }

    // Axis titles, and then the bands of the tick labels, each as high as the titles.
    D = R;
    canvas.font = XAxisFont;
    const int xh = canvas.TextHeight(XAxisTitle), xw = canvas.TextWidth(XAxisTitle);
    canvas.font = YAxisFont;
    const int yh = canvas.TextHeight(YAxisTitle), yw = canvas.TextWidth(YAxisTitle);
    const int xb = 3 * xh / 2, yb = 3 * yh / 2;
    // Runs twice: first for the axis titles, then for the tick labels, which get bands of the same
    // size. The titles are written between the two calls, against the outer bands.
    auto takeBands = [&] {
        if (XAxisTitlePosition == 2)
            R.top += xb;
        else if (XAxisTitlePosition == 4)
            R.bottom -= xb;
        if (YAxisTitlePosition == 1)
            R.left += yb;
        else if (YAxisTitlePosition == 3)
            R.right -= yb;
    };
    takeBands();
    {
        const int tx = R.left + (R.right - R.left - xw) / 2;
        const int ty = R.bottom - (R.bottom - R.top - yw) / 2;
        canvas.font = XAxisFont;
        if (XAxisTitlePosition == 2)
            canvas.TextOut(tx, D.top + xb / 6, XAxisTitle);
        else if (XAxisTitlePosition == 4)
            canvas.TextOut(tx, D.bottom - 5 * xb / 6, XAxisTitle);
        canvas.font = Turned(YAxisFont);
        if (YAxisTitlePosition == 1)
            canvas.TextOut(D.left + yb / 6, ty, YAxisTitle);
        else if (YAxisTitlePosition == 3)
            canvas.TextOut(D.right - 5 * yb / 6, ty, YAxisTitle);
    }
    D = R;
    takeBands();

    // Plot area.
    canvas.brush = {PlotColour, platform::BrushStyle::Solid};
    canvas.FillRect(R.left, R.top, R.right, R.bottom);
    // Equal limits would divide by zero below and hand TickSteps a range of 0. Written as a
    // negation, the test also stops on a limit that is not a number.
    if (!(maxX > minX) || !(maxY > minY))
        return false;
    const double sx = (R.right - R.left) / (maxX - minX);
    const double sy = (R.bottom - R.top) / (maxY - minY);
    // Pixel offsets of the lower limits, so that the smallest x falls on the left edge and the
    // smallest y on the bottom. For y from -10 to 30 in 400 pixels, sy is 10 and oy is 100: 0 lies
    // 100 above the bottom and 30 exactly on the top edge.
    const int ox = int(std::trunc(minX * sx)), oy = int(std::trunc(-minY * sy));
    auto px = [&](double x) { return R.left + int(std::trunc(x * sx)) - ox; };
    auto py = [&](double y) { return R.bottom - int(std::trunc(y * sy)) - oy; };

    canvas.pen = platform::Pen{GridColour, GridWidth};
    canvas.brush.Style = platform::BrushStyle::Clear;
    if (ShowGrid) {
        // The width is a divisor in `q` below.
        if (R.right == R.left)
            return false;
        canvas.Rectangle(R.left, R.top, R.right, R.bottom);

        canvas.font = XAxisFont;
        const int xlb = 3 * canvas.TextHeight("0123456789") / 2;
        const Ticks tx = TickSteps((maxX - minX) / 10, minX, maxX);
        // Multiplying the whole tick number by the step keeps rounding errors from adding up along
        // the axis.
        for (int64_t k = tx.first; k < tx.last; ++k) {
            const int x = px(double(k) * tx.step);
            canvas.MoveTo(x, R.top);
            canvas.LineTo(x, R.bottom);
            const QString label = QString::fromStdString(platform::FloatToStr(double(k) * tx.step));
            const int lx = x - canvas.TextWidth(label) / 2;
            if (XAxisTitlePosition == 2)
                canvas.TextOut(lx, R.top - 5 * xlb / 6, label);
            else if (XAxisTitlePosition == 4)
                canvas.TextOut(lx, R.bottom + xlb / 6, label);
        }

        // The number of y steps that makes the grid cells roughly square, given ten across: a plot
        // of 600 x 300 gives 5. A plot without height gives 0 and stops here, before the division
        // by `q`.
        const double q = double(R.bottom - R.top) * 10 / double(R.right - R.left);
        if (!(q > 0))
            return false;
        canvas.font = YAxisFont;
        // Measured before the font is turned, as the band needs the height of upright digits.
        const int ylb = 3 * canvas.TextHeight("0123456789") / 2;
        canvas.font = Turned(YAxisFont);
        const Ticks ty = TickSteps((maxY - minY) / q, minY, maxY);
        for (int64_t k = ty.first; k < ty.last; ++k) {
            const int y = py(double(k) * ty.step);
            canvas.MoveTo(R.left, y);
            canvas.LineTo(R.right, y);
            const QString label = QString::fromStdString(platform::FloatToStr(double(k) * ty.step));
            // Half the label's width below the grid line, so the upward text is centred on it.
            const int ly = y + canvas.TextWidth(label) / 2;
            if (YAxisTitlePosition == 1)
                canvas.TextOut(R.left - 5 * ylb / 6, ly, label);
            else if (YAxisTitlePosition == 3)
                canvas.TextOut(R.right + ylb / 6, ly, label);
        }
    }

    canvas.pen = platform::Pen{AxisColour, AxisWidth};
    // Where zero lies outside the data, the axis moves to the nearest edge: values from 5 to 20
    // put it on the bottom, values from -20 to -5 on the top. The min and max keep the limits in
    // order for std::clamp when the bands have turned the plot inside out.
    const int y0 = std::clamp(R.bottom - oy, std::min(R.top, R.bottom), std::max(R.top, R.bottom));
    const int x0 = std::clamp(R.left - ox, std::min(R.left, R.right), std::max(R.left, R.right));
    canvas.MoveTo(R.left, y0);
    canvas.LineTo(R.right, y0);
    canvas.MoveTo(x0, R.top);
    canvas.LineTo(x0, R.bottom);

    canvas.pen = platform::Pen{LineColour, LineWidth};
    // A graph without points counts as drawn once its axes are there.
    if (Points.empty())
        return true;
    if (GraphStyle == 0) {
        for (const vector2D& p : Points) {
            const int x = px(p.X), y = py(p.Y);
            canvas.MoveTo(x - LineWidth, y);
            canvas.LineTo(x + LineWidth, y);
            canvas.MoveTo(x, y - LineWidth);
            canvas.LineTo(x, y + LineWidth);
        }
    } else if (GraphStyle == 2) {
        canvas.brush = {BarColour, platform::BrushStyle::Solid};
        const int z = R.bottom - oy;
        for (size_t i = 0; i < Points.size(); ++i) {
            const int x1 = px(Points[i].X), y1 = py(Points[i].Y);
            // A bar reaches to the next point's x, and the last one to the plot's right edge. The
            // min and max around `z`, the zero line, let a negative value hang below it.
            const int x2 = i + 1 < Points.size() ? px(Points[i + 1].X) : R.right;
            canvas.Rectangle(x1, std::min(y1, z), x2, std::max(y1, z));
        }
    } else {
        canvas.MoveTo(px(Points[0].X), py(Points[0].Y));
        for (size_t i = 1; i < Points.size(); ++i)
            canvas.LineTo(px(Points[i].X), py(Points[i].Y));
    }
    return true;
}

// The root is taken because the factor applies to both sides: 8000 x 8000 is 64 million pixels, so
// the scale is 0.5 and the bitmap 4000 x 4000.
double GraphBitmapScale(double width, double height)
{
    const double pixels = width * height;
    return pixels > MostGraphPixels ? std::sqrt(MostGraphPixels / pixels) : 1.0;
}

void StyleComplexityGraph(TGraphObject& graph, double scale)
{
    // Sizes are cut to whole numbers, so 12 at a scale of 0.7 becomes 8.
    const auto scaled = [scale](int size) { return int(std::trunc(size * scale)); };
    graph.Title = "Chart Complexity Graph";
    graph.TitlePosition = 2;
    graph.TitleFont.Colour = 0;
    graph.TitleFont.Size = scaled(16);
    graph.SetLeftMargin(scaled(30));
    graph.SetTopMargin(scaled(30));
    graph.SetRightMargin(scaled(30));
    graph.SetBottomMargin(scaled(30));
    graph.XAxisTitle = "Colours in a 10 x 10 Square";
    graph.XAxisFont.Colour = 0x808080;
    graph.XAxisFont.Size = scaled(12);
    graph.SetXLabelPosition(4);
    graph.YAxisTitle = "Percentage of 10 x 10 Squares";
    graph.YAxisFont.Colour = 0x808080;
    graph.YAxisFont.Size = scaled(12);
    graph.SetYLabelPosition(1);
    graph.GraphStyle = 1;
    // The pens are scaled from their present widths, unlike the fonts and margins, so styling the
    // same graph twice scales them twice: a line of 3 at scale 4 becomes 12, then 48. At scale 0.5
    // the axis pen of 1 comes to 0, which the setter ignores, and it stays 1.
    graph.SetAxisPenWidth(scaled(graph.AxisWidth));
    graph.AxisColour = 0;
    graph.SetMarkerSize(scaled(graph.LineWidth));
    graph.SetGridPenWidth(scaled(graph.GridWidth));
    graph.GridColour = 0x808080;
    graph.PlotColour = 0xF3F3F3;
}
