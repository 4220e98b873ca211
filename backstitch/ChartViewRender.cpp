#include "backstitch/ChartViewRender.h"
#include "platform/Canvas.h"
#include "platform/Colour.h"
#include "platform/Numbers.h"
#include "platform/RulerLabels.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t Silver = 192 + 192 * 256 + 192 * 65536;
constexpr int32_t Grey160 = 160 + 160 * 256 + 160 * 65536;

void VerticalLine(platform::Bitmap& picture, int x, QRgb colour)
{
    if (x < 0 || x >= picture.Width())
        return;
    for (int y = 0; y < picture.Height(); ++y)
        picture.ScanLine(y)[x] = colour;
}

void HorizontalLine(platform::Bitmap& picture, int y, QRgb colour)
{
    if (y < 0 || y >= picture.Height())
        return;
    std::fill_n(picture.ScanLine(y), picture.Width(), colour);
}

// Lines at every `step`-th unit of the whole view (`whole` pixels), across
// and down the picture, which shows the whole view's part from `origin`.
void GridLines(platform::Bitmap& picture, QPoint origin, QSize whole, double unit, int step, int32_t colour)
{
    const QRgb c = platform::toQRgb(colour);
    const int nx = GridLineCount(whole.width(), unit), ny = GridLineCount(whole.height(), unit);
    for (int i = 0; i < nx; i += step)
        VerticalLine(picture, int(std::trunc(i * unit)) - origin.x(), c);
    for (int j = 0; j < ny; j += step)
        HorizontalLine(picture, int(std::trunc(j * unit)) - origin.y(), c);
}

// Nearest neighbour: destination pixel d of n shows source pixel d * size / n;
// the map holds `count` destination pixels from `first`.
std::vector<int> SourceMap(int first, int count, int n, int size)
{
    std::vector<int> map(std::max(count, 0));
    for (int d = 0; d < count; ++d)
        map[d] = int(int64_t(first + d) * size / n);
    return map;
}

} // namespace

double GridUnit(const ChartViewSettings& s)
{
    switch (s.RulerUnits) {
    case 1: return s.Zoom * s.FabricCount / 25.4;
    case 2: return s.Zoom * s.FabricCount / 10.0;
    default: return s.Zoom;
    }
}

int GridLineCount(int pixels, double unit)
{
    return pixels / std::max(1, int(std::trunc(unit))) + 2;
}

platform::Bitmap RenderChartView(const platform::Bitmap& chart, const platform::Bitmap& fabricPicture,
                                 const ChartViewSettings& s, QRect stitches)
{
    const int zoom = std::max(1, s.Zoom);
    const QRect whole(0, 0, chart.Width(), chart.Height());
    const QRect area = stitches.isEmpty() ? whole : stitches.intersected(whole);
    // The part's place in the view of the whole chart, in view pixels.
    const QPoint origin = area.topLeft() * zoom;
    const QSize wholeSize = whole.size() * zoom;
    const int width = area.width() * zoom, height = area.height() * zoom;
    platform::Bitmap view(width, height);
    const QRgb face = platform::toQRgb(ButtonFaceColour), white = platform::toQRgb(0xFFFFFF);
    view.Fill(ButtonFaceColour);

    // The layer under the chart.
    const bool transparent = !s.ShowFabric || s.ShowFabricImage;
    if (!s.ShowFabric && !s.ShowFabricImage) {
        const int half = zoom / 2;
        for (int y = 0; y < height; ++y) {
            QRgb* row = view.ScanLine(y);
            const int cy = y % zoom;
            for (int x = 0; x < width; ++x) {
                const int cx = x % zoom;
                const bool grey = (cx < half && cy < half) || (cx >= half && cy >= half);
                row[x] = grey ? face : white;
            }
        }
    } else if (s.ShowFabricImage && !fabricPicture.Empty()) {
        // The fabric picture is stretched over the whole chart.
        const std::vector<int> xs = SourceMap(origin.x(), width, wholeSize.width(), fabricPicture.Width());
        for (int y = 0; y < height; ++y) {
            const QRgb* src = fabricPicture.ScanLine(
                int(int64_t(origin.y() + y) * fabricPicture.Height() / wholeSize.height()));
            QRgb* row = view.ScanLine(y);
            for (int x = 0; x < width; ++x)
                row[x] = src[xs[x]];
        }
    }

    // The chart, each stitch a zoom x zoom block; fabric stitches let the layer show when transparent.
    const QRgb fabric = platform::toQRgb(s.FabricColour);
    for (int cy = 0; cy < area.height(); ++cy) {
        const QRgb* src = chart.ScanLine(area.y() + cy) + area.x();
        for (int dy = 0; dy < zoom; ++dy) {
            QRgb* row = view.ScanLine(cy * zoom + dy);
            for (int cx = 0; cx < area.width(); ++cx) {
                const QRgb c = src[cx] | 0xFF000000u;
                if (transparent && c == fabric)
                    continue;
                std::fill_n(row + cx * zoom, zoom, c);
            }
        }
    }

    if (s.ShowGrid) {
        const double r = GridUnit(s);
        if (s.GridEvery1 && r > 10)
            GridLines(view, origin, wholeSize, r, 1, Silver);
        if ((s.GridEvery5 || s.GridEvery1) && r > 2)
            GridLines(view, origin, wholeSize, r, 5, Grey160);
        GridLines(view, origin, wholeSize, r, 10, Grey160);
    }
    return view;
}

QString RulerLabel(int n, const ChartViewSettings& s, bool fiveUnit)
{
    if (s.RulerUnits != 1 && s.RulerUnits != 2)
        return QString::number(n);
    const double r = GridUnit(s);
    QString text = QString::fromStdString(platform::FloatToStr(n / 10.0));
    if (s.RulerUnits == 1 && (fiveUnit || r > 4))
        text += "cm";
    if (s.RulerUnits == 2 && (fiveUnit || r > 3))
        text += "\"";
    return text;
}

namespace {

// Ticks and labels along one ruler of `length` view pixels; `across` places
// them on the top ruler (x varies) or the left one (y varies). The picture
// shows the ruler's part from `origin` on.
// A ruler of w x h pixels from the canvas's top-left corner, white, with its
// marks and numbers ending at its edges.
void DrawRuler(platform::Canvas& canvas, int w, int h, int length, int origin, const ChartViewSettings& s, bool across)
{
    canvas.brush = platform::Brush{0xFFFFFF, platform::BrushStyle::Solid};
    canvas.FillRect(QRect(0, 0, w, h));
    canvas.Painter().setClipRect(QRect(0, 0, w, h), Qt::IntersectClip);
    canvas.pen.Colour = 0;
    canvas.pen.Width = 1;
    canvas.brush.Style = platform::BrushStyle::Clear;
    canvas.font.Name = "Arial";
    canvas.font.Height = s.RulerNumberHeight;
    const double r = GridUnit(s);
    const int n = GridLineCount(length, r);
    // Only the units beside the part shown are drawn, from a ten before it
    // (a label reaches past its tick).
    const int shown = across ? w : h;
    const int from = std::clamp(int(std::floor((origin - 100) / std::max(r, 0.01) / 10)) * 10, 0, n);
    const int to = std::clamp(int(std::ceil((origin + shown) / std::max(r, 0.01))) + 1, 0, n);
    const int top = h - canvas.TextHeight("1234567890") - 12;
    auto tick = [&](int at, int size) {
        if (across) {
            canvas.MoveTo(at, h - 1);
            canvas.LineTo(at, h - size);
        } else {
            canvas.MoveTo(w - 1, at);
            canvas.LineTo(w - size, at);
        }
    };
    // Each number starts at its tick along the top ruler, the ruler's edge
    // cutting it if need be; the one at the chart's far end moves inside it
    // to show whole, as far as the number before it leaves room.
    const int end = length - origin;
    int clear = INT_MIN;   // where the next number along the top ruler may start
    auto label = [&](int at, const QString& text, int offset) {
        if (across) {
            const int x = std::min(at, std::max(end - canvas.TextWidth(text), clear));
            canvas.TextOut(x, top + offset, text);
            clear = x + canvas.TextWidth(text) + canvas.TextWidth("0");
        } else {
            canvas.TextOut(w - canvas.TextWidth(text) - 12 + offset, at, text);
        }
    };
    if (r > 3)
        for (int i = from; i < to; ++i)
            tick(int(std::trunc(i * r)) - origin, 5);
    for (int i = from; i < to; i += 5)
        tick(int(std::trunc(i * r)) - origin, i % 10 == 0 ? 10 : 7);
    // A number takes its width along the top ruler and its height down the
    // left one, and a gap; the largest number of the chart sets the room, so
    // that the numbers keep their places as the view scrolls.
    const auto room = [&](const QString& widest) {
        return (across ? canvas.TextWidth(widest) : canvas.TextHeight(widest)) + canvas.TextWidth("0");
    };
    canvas.font.Height = s.RulerNumberHeight;
    const int tenRoom = room(RulerLabel(n / 10 * 10, s, false));
    const int64_t numbered = platform::RulerLabelStep(r, tenRoom, r > 3 ? 10 : 20);
    canvas.font.Height = s.RulerHalfNumberHeight;
    // The numbers between the tens stand between numbered tens only.
    const bool fives = r > 10 && numbered == 10 &&
                       5 * r >= std::max(tenRoom, room(RulerLabel(n / 10 * 10 + 5, s, true)));
    // In order along the ruler, each after the one before it; the number at
    // the chart's far end from past the part shown, as it moves into it.
    const int labelsTo =
        across ? std::clamp(int(std::ceil((origin + shown + 200) / std::max(r, 0.01))) + 1, 0, n) : to;
    for (int i = from / 10 * 10; i < labelsTo; i += fives ? 5 : 10) {
        const bool ten = i % 10 == 0;
        if (ten && i % numbered != 0)
            continue;
        canvas.font.Height = ten ? s.RulerNumberHeight : s.RulerHalfNumberHeight;
        label(int(std::trunc(i * r)) - origin, RulerLabel(i, s, !ten), ten ? 0 : 4);
    }
}

} // namespace

void PaintTopRuler(platform::Canvas& canvas, int chartWidth, int height, const ChartViewSettings& s, int first,
                   int count)
{
    const int zoom = std::max(1, s.Zoom);
    const int stitches = count < 0 ? chartWidth - first : count;
    DrawRuler(canvas, std::max(stitches * zoom, 1), std::max(height, 1), chartWidth * zoom, first * zoom, s, true);
}

int LeftRulerWidthFor(int chartHeight, const ChartViewSettings& s, int least)
{
    const int zoom = std::max(1, s.Zoom);
    const int n = GridLineCount(int(std::min<int64_t>(int64_t(chartHeight) * zoom, INT32_MAX)), GridUnit(s));
    const int lastTen = n / 10 * 10;
    platform::Bitmap scratch(1, 1);
    platform::Canvas canvas(scratch);
    canvas.font.Name = "Arial";
    // As DrawRuler places them: a ten 12 pixels from the edge, a number
    // between the tens 8 pixels from it; and room for a glyph
    // whose ink starts before its place.
    canvas.font.Height = s.RulerNumberHeight;
    int widest = canvas.TextWidth(RulerLabel(lastTen, s, false)) + 12;
    canvas.font.Height = s.RulerHalfNumberHeight;
    for (const int five : {lastTen - 5, lastTen + 5})
        widest = std::max(widest, canvas.TextWidth(RulerLabel(std::max(five, 5), s, true)) + 8);
    return std::max(least, widest + 3);
}

int TopRulerHeightFor(const ChartViewSettings& s, int least)
{
    platform::Bitmap scratch(1, 1);
    platform::Canvas canvas(scratch);
    canvas.font.Name = "Arial";
    canvas.font.Height = s.RulerNumberHeight;
    // As DrawRuler places them: the numbers' line 12 pixels above the edge,
    // and two pixels above it.
    return std::max(least, canvas.TextHeight("1234567890") + 14);
}

void PaintLeftRuler(platform::Canvas& canvas, int width, int chartHeight, const ChartViewSettings& s, int first,
                    int count)
{
    const int zoom = std::max(1, s.Zoom);
    const int stitches = count < 0 ? chartHeight - first : count;
    DrawRuler(canvas, std::max(width, 1), std::max(stitches * zoom, 1), chartHeight * zoom, first * zoom, s, false);
}
