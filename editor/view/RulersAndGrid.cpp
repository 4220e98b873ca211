#include "editor/view/RulersAndGrid.h"
#include "platform/Ansi.h"
#include "platform/Bitmap.h"
#include "platform/Numbers.h"
#include "platform/RulerLabels.h"
#include <algorithm>
#include <climits>

RulerScale RulerScaleFor(int32_t unit, int zoom, int fabricCount, int width, int height)
{
    const int count = std::max(fabricCount, 1);
    RulerScale s;
    switch (unit) {
    case RulerUnits::Centimetres:
        s.Step = zoom * count / 25.4;
        s.Across = width * 254 / (count * 10) + 1;
        s.Down = height * 254 / (count * 10) + 1;
        break;
    case RulerUnits::Inches:
        s.Step = zoom * count / 10.0;
        s.Across = width * 10 / count + 1;
        s.Down = height * 10 / count + 1;
        break;
    default:
        s.Step = zoom;
        s.Across = width;
        s.Down = height;
        break;
    }
    return s;
}

void DrawGridOnCanvas(platform::Canvas& canvas, int canvasWidth, int canvasHeight, const GridView& v, bool every1,
                      bool every5)
{
    const RulerScale scale = RulerScaleFor(v.Unit, v.Zoom, v.FabricCount, v.Width, v.Height);
    const double s = scale.Step;
    canvas.pen = platform::Pen{0, 1, platform::PenStyle::Solid, platform::PenMode::Copy};
    const int bottom = (v.Height - v.PanY) * v.Zoom, right = (v.Width - v.PanX) * v.Zoom;
    const auto pass = [&](bool vertical, int every, int32_t colour) {
        canvas.pen.Colour = colour;
        const int steps = vertical ? scale.Across : scale.Down;
        for (int i = 0; i < steps; i += every) {
            if (vertical) {
                const int x = int(i * s) - v.PanX * v.Zoom;
                if (x < 0 || x >= canvasWidth)
                    continue;
                canvas.MoveTo(x, 0);
                canvas.LineTo(x, std::min(bottom, canvasHeight + 1));
            } else {
                const int y = int(i * s) - v.PanY * v.Zoom;
                if (y < 0 || y >= canvasHeight)
                    continue;
                canvas.MoveTo(0, y);
                canvas.LineTo(std::min(right, canvasWidth + 1), y);
            }
        }
    };
    for (bool vertical : {true, false}) {
        if (every1 && s > 10)
            pass(vertical, 1, 0xC0C0C0);
        if ((every5 || every1) && s > 2)
            pass(vertical, 5, 0xA0A0A0);
        pass(vertical, 10, 0x808080);
    }
}

namespace {

// The label of step i: the number of stitches, or tenths as a real number.
QString Label(int32_t unit, int i, bool withUnit)
{
    if (unit == RulerUnits::Stitches)
        return QString::number(i);
    QString text = platform::FromAnsi(platform::FloatToStr(i / 10.0));
    if (withUnit)
        text += unit == RulerUnits::Centimetres ? QStringLiteral("cm") : QStringLiteral("\"");
    return text;
}

// The ruler's white area from the canvas's top-left corner, and the pen and
// font of its marks.
void StartRuler(platform::Canvas& canvas, int width, int height, const GridView& v)
{
    canvas.brush = platform::Brush{0xFFFFFF, platform::BrushStyle::Solid};
    canvas.FillRect(QRect(0, 0, std::max(width, 0), std::max(height, 0)));
    // Marks and numbers end with the ruler's area.
    canvas.Painter().setClipRect(QRect(0, 0, std::max(width, 0), std::max(height, 0)));
    canvas.pen = platform::Pen{0, 1, platform::PenStyle::Solid, platform::PenMode::Copy};
    canvas.brush.Style = platform::BrushStyle::Clear;
    canvas.font = platform::FontSpec{};
    canvas.font.Name = "Arial";
    canvas.font.Height = v.NumberHeight;
}

} // namespace

void DrawTopRuler(platform::Canvas& canvas, int hb, int viewWidth, const GridView& v)
{
    const int width = std::min((v.Width - v.PanX) * v.Zoom, viewWidth);
    {
        StartRuler(canvas, width, hb, v);
        const RulerScale scale = RulerScaleFor(v.Unit, v.Zoom, v.FabricCount, v.Width, v.Height);
        const double r = scale.Step;
        const int n = scale.Across;
        const auto p = [&](int i) { return int(i * r) - v.PanX * v.Zoom; };
        const auto visible = [&](int x) { return x >= -200 && x < width + 1; };
        if (width > 0 && hb > 0) {
            const int ly = hb - canvas.TextHeight("1234567890") - 12;
            const auto tick = [&](int i, int length) {
                canvas.MoveTo(p(i), hb - 1);
                canvas.LineTo(p(i), hb - length);
            };
            for (int i = 0; i < n; ++i) {
                if (!visible(p(i)))
                    continue;
                if (r > 3)
                    tick(i, 5);
                if (i % 5 == 0)
                    tick(i, 7);
                if (i % 10 == 0)
                    tick(i, 10);
            }
            // Only as many numbers as their width leaves room for, the
            // picture's largest setting the room, so that they keep their
            // places as the view pans.
            const int gap = canvas.TextWidth("0");
            const int tenRoom = canvas.TextWidth(Label(v.Unit, n / 10 * 10, true)) + gap;
            const int64_t numbered = platform::RulerLabelStep(r, tenRoom, r > 3 ? 10 : 20);
            canvas.font.Height = v.HalfNumberHeight;
            // The numbers between the tens stand between numbered tens only.
            const bool fives = r > 10 && numbered == 10 &&
                               5 * r >= std::max(tenRoom, canvas.TextWidth(Label(v.Unit, n / 10 * 10 + 5, true)) + gap);
            const bool withUnit = v.Unit == RulerUnits::Centimetres ? r > 4 : r > 3;
            // Each number starts at its tick, the view's edge cutting it if
            // need be; the one at the picture's far end moves inside it to
            // show whole, as far as the number before it leaves room.
            const int end = (v.Width - v.PanX) * v.Zoom;
            int clear = INT_MIN;   // where the next number may start
            // (A number's tick may stand past the view when the number moves into it.)
            for (int i = 0; i < n && p(i) < width + 200; i += fives ? 5 : 10) {
                const bool ten = i % 10 == 0;
                if ((ten && i % numbered != 0) || p(i) < -200)
                    continue;
                canvas.font.Height = ten ? v.NumberHeight : v.HalfNumberHeight;
                const QString text = Label(v.Unit, i, ten ? withUnit : true);
                const int textWidth = canvas.TextWidth(text);
                const int x = std::min(p(i), std::max(end - textWidth, clear));
                if (x < width + 1)
                    canvas.TextOut(x, ten ? ly : ly + 4, text);
                clear = x + textWidth + gap;
            }
        }
    }
}

void DrawLeftRuler(platform::Canvas& canvas, int wb, int viewHeight, const GridView& v)
{
    const int height = std::min((v.Height - v.PanY) * v.Zoom, viewHeight);
    {
        StartRuler(canvas, wb, height, v);
        const RulerScale scale = RulerScaleFor(v.Unit, v.Zoom, v.FabricCount, v.Width, v.Height);
        const double r = scale.Step;
        const int m = scale.Down;
        const auto p = [&](int j) { return int(j * r) - v.PanY * v.Zoom; };
        const auto visible = [&](int y) { return y >= -50 && y < height + 1; };
        if (wb > 0 && height > 0) {
            const auto tick = [&](int j, int length) {
                canvas.MoveTo(wb - 1, p(j));
                canvas.LineTo(wb - length, p(j));
            };
            // Only as many numbers as their height leaves room for.
            const int64_t numbered = platform::RulerLabelStep(
                r, canvas.TextHeight("1234567890") + canvas.TextWidth("0"), v.Zoom > 3 ? 10 : 20);
            for (int j = 0; j < m; ++j) {
                if (!visible(p(j)))
                    continue;
                if (v.Zoom > 3)
                    tick(j, 5);
                if (j % 5 == 0)
                    tick(j, 7);
                if (j % 10 == 0) {
                    tick(j, 10);
                    if (j % numbered == 0) {
                        const QString text = Label(v.Unit, j, false);
                        canvas.TextOut(wb - canvas.TextWidth(text) - 12, p(j), text);
                    }
                }
            }
            if (v.Zoom > 10 && numbered == 10) {
                canvas.font.Height = v.HalfNumberHeight;
                for (int j = 5; j < m; j += 10)
                    if (visible(p(j))) {
                        const QString text = Label(v.Unit, j, false);
                        canvas.TextOut(wb - canvas.TextWidth(text) - 10, p(j), text);
                    }
            }
        }
    }
}

int LeftRulerWidthFor(const GridView& v, int least)
{
    const int m = RulerScaleFor(v.Unit, std::max(v.Zoom, 1), v.FabricCount, v.Width, v.Height).Down;
    const int lastTen = m / 10 * 10;
    platform::Bitmap scratch(1, 1);
    platform::Canvas canvas(scratch);
    StartRuler(canvas, 1, 1, v);
    // As DrawLeftRuler places them: a ten 12 pixels from the edge, a number
    // between the tens 10 pixels from it; and room for a glyph
    // whose ink starts before its place.
    int widest = canvas.TextWidth(Label(v.Unit, lastTen, false)) + 12;
    canvas.font.Height = v.HalfNumberHeight;
    for (const int five : {lastTen - 5, lastTen + 5})
        widest = std::max(widest, canvas.TextWidth(Label(v.Unit, std::max(five, 5), false)) + 10);
    return std::max(least, widest + 3);
}

int TopRulerHeightFor(const GridView& v, int least)
{
    platform::Bitmap scratch(1, 1);
    platform::Canvas canvas(scratch);
    StartRuler(canvas, 1, 1, v);
    // As DrawTopRuler places them: the numbers' line 12 pixels above the
    // edge, and two pixels above it.
    return std::max(least, canvas.TextHeight("1234567890") + 14);
}
