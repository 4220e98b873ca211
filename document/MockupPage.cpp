/*
 * Lays out and draws a page with a picture of the stitched chart, its scale in the title and,
 * where there is room, a ruler to check the printed size. MeasureMockupPage turns the margins into
 * pixels and sets the title font, and PlaceMockup fits the picture into what remains.
 * MockupPictureOnPage runs the same two steps without drawing, so a caller can learn the picture's
 * pixel size beforehand.
 */
#include "document/MockupPage.h"
#include "document/PageGrid.h"
#include "document/TextPageRoom.h"
#include "platform/Ansi.h"
#include "platform/Numbers.h"
#include <algorithm>
#include <cmath>

// Keeps full size only when the picture is smaller than the room both ways; otherwise the tighter
// direction sets the scale, which is then at most 1. A picture of 3000 by 2000 in a room of 1500
// by 1600 has ratios 0.5 and 0.8, so it becomes 1500 by 1000 at scale 1:2.
MockupPlacement PlaceMockup(int pw, int ph, int aw, int ah)
{
    MockupPlacement m;
    if (ph < ah && pw < aw) {
        m.Title = "Mock-up of Stitched Image, Scale 1:1";
        m.Width = pw;
        m.Height = ph;
        return m;
    }
    const double across = pw > 0 ? double(aw) / pw : HUGE_VAL;
    const double down = ph > 0 ? double(ah) / ph : HUGE_VAL;
    double s = std::min(across, down);
    // An empty picture gives an infinite ratio and margins wider than the page a negative one.
    // Both become 0, and the title then leaves out the scale, avoiding a division by zero.
    if (!std::isfinite(s) || s < 0)
        s = 0;
    m.Title = s == 0 ? QString("Mock-up of Stitched Image")
                     : "Mock-up of Stitched Image, Scale 1:" + QString::fromStdString(platform::FloatToStrF(1 / s, 2));
    m.Width = int(std::trunc(pw * s));
    m.Height = int(std::trunc(ph * s));
    return m;
}

int MockupRulerTens(int freeSpace, double ppmm)
{
    // At 10 pixels per mm, 800 free pixels hold the 500 of a 50 mm ruler but not the 1000 of a 100
    // mm one, so the result is 5.
    if (!(int(std::trunc(50 * ppmm)) < freeSpace))
        return 0;
    return int(std::trunc(100 * ppmm)) < freeSpace ? 10 : 5;
}

QSizeF MockupFullSize(int chartWidth, int chartHeight, const stitchingdata& stitching)
{
    const double count = stitching.FabricCount > 0 ? stitching.FabricCount : 14;
    const double holes = stitching.HolesSkipped > 0 ? 2 : 1;
    // 140 stitches at 14 to the inch make 254 mm, or 508 mm when holes are skipped; any positive
    // HolesSkipped doubles the size.
    return QSizeF(chartWidth * 25.4 / count * holes, chartHeight * 25.4 / count * holes);
}

namespace {

// The margins, the title's height and the room below it, with the canvas's
// font set for the title.
struct MockupPageRoom {
    double PixelsPerMm = 1;
    int L = 0, T = 0;
    int Width = 0, Height = 0;   // below the title
    int TitleHeight = 0;
};

// Leaves the title font set on the canvas, and DrawMockupPage relies on that for its own
// measuring. The height is taken at the full font size, so the picture keeps its place when the
// title is later set smaller.
MockupPageRoom MeasureMockupPage(platform::Canvas& canvas, int pageWidth, int pageHeight, const printout& d)
{
    MockupPageRoom r;
    const double k = PrinterPixelsPerMm(canvas);
    r.PixelsPerMm = k;
    r.L = int(std::trunc(k * d.LeftMargin));
    const int R = int(std::trunc(k * d.RightMargin));
    r.T = int(std::trunc(k * d.TopMargin));
    const int B = int(std::trunc(k * d.BottomMargin));
    r.Width = pageWidth - r.L - R;
    canvas.font = platform::FontSpec();
    canvas.font.Name = platform::FromAnsi(d.ChartFont);
    canvas.font.Size = d.ChartFontSize + 2;
    canvas.font.Colour = 0;
    r.TitleHeight = canvas.TextHeight("Mock-up of Stitched Image") + canvas.TextWidth(" ");
    r.Height = pageHeight - r.T - B - r.TitleHeight;
    return r;
}

} // namespace

QSize MockupPictureOnPage(platform::Canvas& canvas, int pageWidth, int pageHeight, const printout& d,
                          const QSizeF& sizeMm)
{
    const MockupPageRoom room = MeasureMockupPage(canvas, pageWidth, pageHeight, d);
    const MockupPlacement place =
        PlaceMockup(int(std::trunc(sizeMm.width() * room.PixelsPerMm)),
                    int(std::trunc(sizeMm.height() * room.PixelsPerMm)), room.Width, room.Height);
    return QSize(place.Width, place.Height);
}

void DrawMockupPage(platform::Canvas& canvas, int pageWidth, int pageHeight, const printout& d,
                    const platform::Bitmap& mockup, double screenPixelsPerInch, const QSizeF& fullSizeMm)
{
    const MockupPageRoom room = MeasureMockupPage(canvas, pageWidth, pageHeight, d);
    const double k = room.PixelsPerMm;
    const int L = room.L, T = room.T, aw = room.Width, ah = room.Height, th = room.TitleHeight;
    const double screenPpmm = (screenPixelsPerInch > 0 ? screenPixelsPerInch : 96) / 25.4;
    // A known full size wins over the bitmap's own. Without it the pixels are taken at screen
    // resolution: 378 pixels at 96 per inch are about 100 mm.
    const bool exact = !fullSizeMm.isEmpty();
    const int pw = mockup.Empty() ? 0
                   : exact        ? int(std::trunc(fullSizeMm.width() * k))
                                  : int(std::trunc(mockup.Width() * k / screenPpmm));
    const int ph = mockup.Empty() ? 0
                   : exact        ? int(std::trunc(fullSizeMm.height() * k))
                                  : int(std::trunc(mockup.Height() * k / screenPpmm));

    const MockupPlacement place = PlaceMockup(pw, ph, aw, ah);
    // A title wider than the room between the margins is set smaller.
    while (canvas.font.Size > LeastFittedSize(d.ChartFontSize + 2) && canvas.TextWidth(place.Title) > aw)
        --canvas.font.Size;
    canvas.TextOut(L, T, place.Title);
    // A picture finer than the page's pixels one way (a chart of a few rows
    // and many columns) still shows: a pixel of it at least, each way.
    if (!mockup.Empty()) {
        const int w = std::max(1, place.Width), h = std::max(1, place.Height);
        canvas.StretchDraw(QRect(L + (aw - w) / 2, T + th + (ah - h) / 2, w, h), mockup);
    }

    // Measured after the title has been shrunk, since the ruler shares its line and its font.
    const int tens = MockupRulerTens(aw - canvas.TextWidth(place.Title) - canvas.TextWidth("  0 100mm Full Size "), k);
    if (tens == 0)
        return;
    const QString label = QString::number(tens * 10) + "mm Full Size";
    const int lw = canvas.TextWidth(label);
    canvas.TextOut(L + aw - lw, T, label);
    canvas.TextOut(L + aw - lw - int(std::trunc(tens * 11 * k)) - canvas.TextWidth("0 "), T, "0");
    const int g = canvas.TextHeight(label);
    // The scale starts 10.5 mm per ten left of the label and is 10 mm per ten long, so a 100 mm
    // ruler ends 5 mm before its label.
    const int x0 = L + aw - lw - int(std::trunc(tens * 10.5 * k));
    const int width = canvas.pen.Width;
    canvas.pen.Colour = 0;
    canvas.pen.Width = std::max(1, int(std::trunc(0.3 * k)));
    const auto line = [&](int x1, int y1, int x2, int y2) {
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    };
    // The pen's width stays below the top margin.
    const int top = T + canvas.pen.Width / 2 + 1;
    // Centimetre ticks are reckoned from x0, not from the tick before, so rounding does not add
    // up. The last pass draws only the closing tick.
    for (int i = 0; i <= tens; ++i) {
        const int xi = x0 + int(std::trunc(i * 10 * k));
        line(xi, top, xi, T + g);
        if (i < tens) {
            const int half = xi + int(std::trunc(5 * k));
            line(half, T + g / 2, half, T + g);
            for (int j = 1; j <= 9; ++j) {
                const int xj = xi + int(std::trunc(j * k));
                line(xj, T + 3 * g / 4, xj, T + g);
            }
        }
    }
    line(x0, T + g, x0 + int(std::trunc(tens * 10 * k)), T + g);
    canvas.pen.Width = width;
}
