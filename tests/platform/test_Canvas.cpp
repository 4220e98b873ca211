// Pixel-exact drawing rules of the canvas, checked against small text grids.
#include "platform/Canvas.h"
#include "platform/Colour.h"
#include <QPrinter>
#include <functional>
#include <string>
#include <utility>
#include <gtest/gtest.h>

using namespace platform;

namespace test_Canvas {

namespace {

constexpr int32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000;

// '.' white, '#' black, 'r' red, 'b' blue, '?' anything else.
std::string grid(const Bitmap& b)
{
    std::string out;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            const int32_t c = b.Pixel(x, y);
            out += c == kWhite ? '.' : c == kBlack ? '#' : c == kRed ? 'r' : c == kBlue ? 'b' : '?';
        }
        out += '\n';
    }
    return out;
}

std::string rows(std::initializer_list<const char*> lines)
{
    std::string out;
    for (const char* line : lines)
        out += std::string(line) + '\n';
    return out;
}

// The smallest box holding every pixel that is not white.
QRect inkBox(const Bitmap& b)
{
    QRect box;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != kWhite)
                box |= QRect(x, y, 1, 1);
    return box;
}

// One-pixel lines, each drawn by MoveTo its first point and LineTo its second.
void DrawLines(Canvas& c, std::initializer_list<std::pair<QPoint, QPoint>> lines)
{
    for (const auto& [from, to] : lines) {
        c.MoveTo(from.x(), from.y());
        c.LineTo(to.x(), to.y());
    }
}

// A `width` x `height` picture with a shape `draw` draws in `colour`
// without an outline (a clear pen).
Bitmap DrawnWithClearPen(int width, int height, int32_t colour, const std::function<void(Canvas& c)>& draw)
{
    Bitmap b(width, height);
    {
        Canvas c(b);
        c.pen.Style = PenStyle::Clear;
        c.SetBrushColour(colour);
        draw(c);
    }
    return b;
}

int count(const Bitmap& b, int32_t colour)
{
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            n += b.Pixel(x, y) == colour;
    return n;
}

} // namespace

TEST(Colour, ValueAndQRgbKeepRedInTheLowByte)
{
    EXPECT_EQ(toQRgb(0x0000FF), qRgb(255, 0, 0));
    EXPECT_EQ(toQRgb(0xFF0000), qRgb(0, 0, 255));
    EXPECT_EQ(toColourValue(qRgb(1, 2, 3)), 1 + 256 * 2 + 65536 * 3);
    Bitmap b(1, 1);
    b.SetPixel(0, 0, kRed);
    EXPECT_EQ(QColor(b.Image().pixel(0, 0)), QColor(Qt::red));
}

// Drawings whose every pixel the canvas's rules decide, each on a white
// picture of its size.
TEST(Canvas, DrawsEveryPixelByItsRules)
{
    const struct {
        const char* Rule;
        int Width, Height;
        std::function<void(Canvas& c)> Draw;
        std::string Drawn;
    } cases[] = {
        {"a rectangle with a pen outlines inside its box", 8, 6,
         [](Canvas& c) {
             c.pen.Colour = kBlack;
             c.SetBrushColour(kRed);
             c.Rectangle(1, 1, 7, 5);
         },
         rows({"........",
               ".######.",
               ".#rrrr#.",
               ".#rrrr#.",
               ".######.",
               "........"})},
        {"a clear brush rectangle with a dashed pen", 30, 4,
         [](Canvas& c) {
             c.brush.Style = BrushStyle::Clear;
             c.pen.Style = PenStyle::Dash;
             c.Rectangle(0, 0, 30, 4);
         },
         rows({"###################......#####",
               "#............................#",
               "#............................#",
               "#############......###########"})},
        {"a one-pixel line leaves out its last point", 6, 6,
         [](Canvas& c) {
             DrawLines(c, {{{0, 0}, {5, 0}}, {{0, 2}, {4, 5}}});
             EXPECT_EQ(c.PenPos(), QPoint(4, 5));
         },
         rows({"#####.",
               "......",
               "#.....",
               ".##...",
               "...#..",
               "......"})},
        {"a one-pixel line keeps its start in every direction", 6, 6,
         [](Canvas& c) {
             // Leftward, upward and steep lines keep their first point and leave out the last.
             DrawLines(c, {{{5, 0}, {1, 0}}, {{0, 5}, {0, 1}}, {{5, 5}, {3, 1}}});
         },
         rows({"..####",
               "......",
               "#...#.",
               "#...#.",
               "#....#",
               "#....#"})},
        {"a wide line has round ends", 13, 7,
         [](Canvas& c) {
             c.pen.Width = 5;
             c.MoveTo(3, 3);
             c.LineTo(9, 3);
         },
         rows({".............",
               "..#########..",
               ".###########.",
               ".###########.",
               ".###########.",
               "..#########..",
               "............."})},
        {"a polygon fills with the brush and closes its outline", 9, 9,
         [](Canvas& c) {
             c.SetBrushColour(kRed);
             c.Polygon({{1, 1}, {7, 1}, {1, 7}});
         },
         rows({".........",
               ".#######.",
               ".#rrrr#..",
               ".#rrr#...",
               ".#rr#....",
               ".#r#.....",
               ".##......",
               ".#.......",
               "........."})},
        {"a pie quarter runs counter-clockwise", 12, 12,
         [](Canvas& c) {
             c.SetBrushColour(kRed);
             // From the ray to the right to the ray upward: the upper right quarter.
             c.Pie(1, 1, 11, 11, 11, 6, 6, 1);
         },
         rows({"............",
               "......##....",
               "......#r#...",
               "......#rr#..",
               "......#rrr#.",
               "......#rrr#.",
               "......#####.",
               "............",
               "............",
               "............",
               "............",
               "............"})},
        {"FillRect and FrameRect leave out the right and bottom", 8, 6,
         [](Canvas& c) {
             c.SetBrushColour(kBlue);
             c.FillRect(1, 1, 4, 3);
             c.SetBrushColour(kRed);
             c.FrameRect(3, 2, 8, 6);
         },
         rows({"........",
               ".bbb....",
               ".bbrrrrr",
               "...r...r",
               "...r...r",
               "...rrrrr"})},
        {"StretchDraw is nearest neighbour", 7, 7,
         [](Canvas& c) {
             Bitmap small(2, 2);
             small.SetPixel(0, 0, kBlack);
             small.SetPixel(1, 1, kRed);
             c.StretchDraw(QRect(1, 1, 6, 6), small);
         },
         rows({".......",
               ".###...",
               ".###...",
               ".###...",
               "....rrr",
               "....rrr",
               "....rrr"})},
    };
    for (const auto& drawing : cases) {
        SCOPED_TRACE(drawing.Rule);
        Bitmap b(drawing.Width, drawing.Height);
        Canvas c(b);
        drawing.Draw(c);
        EXPECT_EQ(grid(b), drawing.Drawn);
    }
}

TEST(Canvas, RectangleWithClearPenFillsOnePixelLessEachWay)
{
    const Bitmap b = DrawnWithClearPen(12, 12, kBlue, [](Canvas& c) { c.Rectangle(0, 0, 9, 9); });
    EXPECT_EQ(inkBox(b), QRect(0, 0, 8, 8));
    EXPECT_EQ(count(b, kBlue), 64);
}

TEST(Canvas, BrushColourMakesAClearBrushSolid)
{
    Bitmap b(4, 4);
    Canvas c(b);
    c.brush.Style = BrushStyle::Clear;
    c.SetBrushColour(kRed);
    EXPECT_EQ(c.brush.Style, BrushStyle::Solid);
    c.FillRect(0, 0, 2, 2);
    EXPECT_EQ(count(b, kRed), 4);
}

TEST(Canvas, EllipseAtTwentyLiesInsideItsBox)
{
    Bitmap b(22, 22);
    Canvas c(b);
    c.SetBrushColour(kRed);
    c.Ellipse(1, 1, 21, 21);
    EXPECT_EQ(grid(b), rows({"......................",
                             ".......########.......",
                             ".....##rrrrrrrr##.....",
                             "....#rrrrrrrrrrrr#....",
                             "...#rrrrrrrrrrrrrr#...",
                             "...#rrrrrrrrrrrrrr#...",
                             "..#rrrrrrrrrrrrrrrr#..",
                             ".#rrrrrrrrrrrrrrrrrr#.",
                             ".#rrrrrrrrrrrrrrrrrr#.",
                             ".#rrrrrrrrrrrrrrrrrr#.",
                             ".#rrrrrrrrrrrrrrrrrr#.",
                             ".#rrrrrrrrrrrrrrrrrr#.",
                             ".#rrrrrrrrrrrrrrrrrr#.",
                             ".#rrrrrrrrrrrrrrrrrr#.",
                             ".#rrrrrrrrrrrrrrrrrr#.",
                             "..#rrrrrrrrrrrrrrrr#..",
                             "...#rrrrrrrrrrrrrr#...",
                             "...#rrrrrrrrrrrrrr#...",
                             "....#rrrrrrrrrrrr#....",
                             ".....##rrrrrrrr##.....",
                             ".......########.......",
                             "......................"}));
    // Without an outline the filled area is one pixel smaller each way.
    const Bitmap inside = DrawnWithClearPen(22, 22, kRed, [](Canvas& c2) { c2.Ellipse(1, 1, 21, 21); });
    EXPECT_EQ(inkBox(inside), QRect(1, 1, 19, 19));
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) {
            EXPECT_EQ(inside.Pixel(x, y), inside.Pixel(20 - x, y)) << x << "," << y;
            EXPECT_EQ(inside.Pixel(x, y), inside.Pixel(x, 20 - y)) << x << "," << y;
        }
}

TEST(Canvas, PieOfCoincidingRaysIsWholeAndArcRunsCounterClockwise)
{
    // Coinciding rays give the whole ellipse; an arc runs from the top round
    // the left to the bottom.
    Bitmap whole(12, 12), left(12, 12);
    Canvas cw(whole), cl(left);
    cw.brush.Style = BrushStyle::Clear;
    cw.Pie(1, 1, 11, 11, 6, 1, 6, 1);
    EXPECT_EQ(inkBox(whole), QRect(1, 1, 10, 10));
    cl.Arc(1, 1, 11, 11, 6, 1, 6, 11);
    EXPECT_EQ(inkBox(left), QRect(1, 1, 6, 10));
}

TEST(Canvas, StretchDrawShrinkingKeepsThinStrokesWhereAskedAndExactColoursElse)
{
    // A page of one-pixel lines (one column and one row in four) shown at a
    // half, a third and a quarter of its size: shrunk smoothly (a page in
    // the print preview) the lines' ink stays, not every other column or
    // none of them; shrunk plainly (a picture made smaller for a chart)
    // every pixel keeps one of the picture's own colours.
    Bitmap page(240, 240);
    Canvas(page).FillRect(0, 0, 240, 240);
    for (int i = 1; i < 240; i += 4)
        for (int j = 0; j < 240; ++j) {
            page.SetPixel(i, j, kBlack);
            page.SetPixel(j, i, kBlack);
        }
    for (const int shrink : {2, 3, 4}) {
        SCOPED_TRACE(shrink);
        Bitmap shown(240 / shrink, 240 / shrink);
        Canvas(shown).StretchDraw(QRect(0, 0, 240 / shrink, 240 / shrink), page, true);
        double ink = 0;
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x)
                ink += 1.0 - qGray(shown.Image().pixel(x, y)) / 255.0;
        // 7 of 16 pixels of the page are black.
        EXPECT_NEAR(ink / (shown.Width() * shown.Height()), 7.0 / 16, 0.08);

        Bitmap exact(240 / shrink, 240 / shrink);
        Canvas(exact).StretchDraw(QRect(0, 0, 240 / shrink, 240 / shrink), page);
        for (int y = 0; y < exact.Height(); ++y)
            for (int x = 0; x < exact.Width(); ++x)
                ASSERT_TRUE(exact.Pixel(x, y) == kBlack || exact.Pixel(x, y) == kWhite) << x << "," << y;
    }
}

TEST(Canvas, DrawClipsAtNegativeOffsets)
{
    Bitmap picture(3, 3);
    picture.Fill(kBlack);
    picture.SetPixel(2, 2, kRed);
    Bitmap b(3, 3);
    Canvas c(b);
    c.Draw(-1, -1, picture);
    EXPECT_EQ(grid(b), rows({"##.", "#r.", "..."}));
    c.CopyRect(QRect(2, 0, 1, 1), picture, QRect(2, 2, 1, 1));
    EXPECT_EQ(b.Pixel(2, 0), kRed);
}

TEST(Canvas, TextSitsByItsTopLeftOnItsSolidCell)
{
    Bitmap b(80, 40);
    Canvas c(b);
    c.font.Name = "Arial";
    c.font.Size = 12;
    c.SetBrushColour(kRed);
    c.TextOut(5, 7, "Hi");
    const int w = c.TextWidth("Hi"), h = c.TextHeight("Hi");
    EXPECT_EQ(inkBox(b), QRect(5, 7, w, h));
    EXPECT_GT(count(b, kBlack), 10);
    // With a clear brush only the letters are drawn, all inside the cell.
    Bitmap clear(80, 40);
    Canvas c2(clear);
    c2.font = c.font;
    c2.brush.Style = BrushStyle::Clear;
    c2.TextOut(5, 7, "Hi");
    EXPECT_TRUE(QRect(5, 7, w, h).contains(inkBox(clear)));
    EXPECT_EQ(count(clear, kBlack) + count(clear, kWhite), 80 * 40);   // no smoothing colours
}

TEST(Canvas, TextTurnedByNinetyDegreesReadsUpward)
{
    Bitmap b(60, 80);
    Canvas c(b);
    c.font.Size = 12;
    c.font.Angle = 900;
    c.SetBrushColour(kRed);
    c.TextOut(10, 70, "Hello");
    const int w = c.TextWidth("Hello"), h = c.TextHeight("Hello");
    // The cell spans x .. x + height to the right and runs up from y.
    EXPECT_EQ(inkBox(b), QRect(10, 70 - w, h, w));
}

TEST(Canvas, XorPenDrawnTwiceLeavesNoTrace)
{
    Bitmap b(6, 6);
    b.Fill(kRed);
    const Bitmap before = b;
    Canvas c(b);
    c.pen.Mode = PenMode::Xor;
    c.pen.Colour = kWhite;
    c.pen.Style = PenStyle::Dot;
    c.brush.Style = BrushStyle::Clear;
    c.Rectangle(0, 0, 6, 6);
    EXPECT_EQ(b.Pixel(0, 0), 0xFFFF00);
    EXPECT_FALSE(b == before);
    c.Rectangle(0, 0, 6, 6);
    EXPECT_TRUE(b == before);
}

TEST(Canvas, FontSizeFollowsTheCanvasResolution)
{
    Bitmap b(1, 1);
    Canvas c(b);
    c.font.Size = 16;
    EXPECT_EQ(c.QtFont().pixelSize(), 21);
    c.font.Height = -30;
    EXPECT_EQ(c.QtFont().pixelSize(), 30);
    QImage page(10, 10, QImage::Format_RGB32);
    Canvas printerLike(&page, 600);
    printerLike.font.Size = 10;
    EXPECT_EQ(printerLike.QtFont().pixelSize(), 83);
    EXPECT_EQ(c.QtFont().family(), "Liberation Sans");
}

TEST(Canvas, PixelOutsideIsMinusOneAndResizedBitmapRedraws)
{
    Bitmap b(2, 2);
    Canvas c(b);
    EXPECT_EQ(c.Pixel(-1, 0), -1);
    EXPECT_EQ(c.Pixel(2, 0), -1);
    c.SetBrushColour(kRed);
    c.FillRect(0, 0, 2, 2);
    b.SetSize(4, 3);   // the canvas goes on drawing on the new picture
    c.SetBrushColour(kBlue);
    c.FillRect(3, 2, 4, 3);
    EXPECT_EQ(grid(b), rows({"rr..", "rr..", "...b"}));
    Canvas second(b);   // a second canvas on the same picture takes over
    second.SetPixel(2, 0, kBlack);
    second.SetBrushColour(kBlack);
    second.FillRect(2, 1, 3, 2);
    c.FillRect(0, 2, 1, 3);
    EXPECT_EQ(grid(b), rows({"rr#.", "rr#.", "b..b"}));
}

TEST(Canvas, PictureOfAFinerScreenDrawsLinesOneImagePixelThin)
{
    // A picture of scale 2: 10 x 10 in its own pixels, 20 x 20 in its image.
    Bitmap b(10, 10, 2);
    ASSERT_EQ(b.Width(), 10);
    ASSERT_EQ(b.Image().width(), 20);
    {
        Canvas c(b);
        c.pen.Colour = 0x000000;
        c.MoveTo(1, 2);
        c.LineTo(8, 2);                                     // across: image row 4 only
        c.brush.Style = BrushStyle::Clear;
        c.Rectangle(1, 5, 9, 9);                            // outline on the box's outer image pixels
        c.SetBrushColour(0x0000FF);
        c.FillRect(0, 0, 1, 1);                             // areas keep their whole size
    }
    const QImage& image = b.Image();
    auto black = [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0; };
    EXPECT_TRUE(black(2, 4) && black(15, 4));
    EXPECT_FALSE(black(2, 5) || black(16, 4));              // one image row, the end point left out
    EXPECT_TRUE(black(2, 10) && black(17, 10) && black(2, 17) && black(17, 17));
    EXPECT_FALSE(black(3, 11) || black(16, 16) || black(2, 18));
    EXPECT_EQ(b.Pixel(0, 0), 0x0000FF);
    EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(b.Pixel(1, 2), 0x000000);                     // a pixel reads its image's first pixel
}

// Lines from far outside the picture: only the part over the picture is
// walked, and it lands on the same pixels as the whole line would.
TEST(Canvas, OnePixelLinesFromFarOutsideLandOnTheirOwnPixels)
{
    // The whole line stepped point by point, every point up to the last.
    const auto reference = [](Bitmap& b, QPoint from, QPoint to) {
        const int64_t dx = std::abs(int64_t(to.x()) - from.x()), dy = std::abs(int64_t(to.y()) - from.y());
        const int sx = to.x() >= from.x() ? 1 : -1, sy = to.y() >= from.y() ? 1 : -1;
        const bool flat = dx >= dy;
        const int64_t steps = flat ? dx : dy, minor = flat ? dy : dx;
        int64_t x = from.x(), y = from.y(), error = steps / 2;
        for (int64_t i = 0; i < steps; ++i) {
            b.SetPixel(int(x), int(y), 0);   // ignored outside the picture
            error -= minor;
            (flat ? x : y) += flat ? sx : sy;
            if (error < 0) {
                error += steps;
                (flat ? y : x) += flat ? sy : sx;
            }
        }
    };
    const std::pair<QPoint, QPoint> lines[] = {
        {{-3000, -2000}, {4000, 2500}}, {{4000, 2500}, {-3000, -2000}}, {{-700, 40}, {900, -30}},
        {{25, -5000}, {-4, 6000}},      {{10, -90000}, {12, 90000}},    {{-500, 7}, {-1, 7}},
        {{-800, -800}, {-10, -10}},     {{39, 29}, {5000, 90}},
    };
    for (const auto& [from, to] : lines) {
        Bitmap drawn(40, 30), expected(40, 30);
        Canvas c(drawn);
        c.MoveTo(from.x(), from.y());
        c.LineTo(to.x(), to.y());
        reference(expected, from, to);
        EXPECT_EQ(grid(drawn), grid(expected)) << from.x() << "," << from.y() << " to " << to.x() << "," << to.y();
    }
    // Longer than a whole number holds: the row across the picture.
    Bitmap b(40, 3);
    Canvas c(b);
    c.MoveTo(-2000000000, 1);
    c.LineTo(2000000000, 1);
    EXPECT_EQ(grid(b), rows({"........................................",
                             "########################################",
                             "........................................"}));
}

}   // namespace test_Canvas
