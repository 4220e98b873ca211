// The image editor's rulers.
#include "backstitch/ChartViewRender.h"
#include "editor/view/RulersAndGrid.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>
#include <sstream>
#include <string>
#include <vector>

TEST(ImageEditorRulers, TheLabelAtThePicturesFarEndShowsWhole)
{
    // Centimetres at zoom 7 on 14-count fabric: a label every 38.58 pixels,
    // "25" at pixel 964, which a picture of 138 stitches ends two pixels after.
    // Labels "24" and "25" show as much ink as where the picture goes on.
    auto labelInk = [](int pictureWidth) {
        GridView view;
        view.Unit = RulerUnits::Centimetres;
        view.Zoom = 7;
        view.Width = pictureWidth;
        view.Height = 20;
        platform::Bitmap ruler(1100, 30);
        {
            platform::Canvas canvas(ruler);
            DrawTopRuler(canvas, 30, 1100, view);
        }
        int ink = 0;
        for (int y = 0; y < 30 - 11; ++y)
            for (int x = 900; x < 990; ++x)
                ink += ruler.Pixel(x, y) != 0xFFFFFF;
        return ink;
    };
    const int inkWhereThePictureGoesOn = labelInk(150);
    ASSERT_GT(inkWhereThePictureGoesOn, 0);
    EXPECT_EQ(labelInk(138), inkWhereThePictureGoesOn);
}

// Every ruler numbers only as many marks as its numbers have room for: at the
// smallest zoom (a pixel a stitch, the back-stitch editor's 14 %) the numbers
// of a wide chart stand apart along the top ruler and down the left one, never
// run together ("100120140").
TEST(Rulers, NumbersNeverRunTogether)
{
    constexpr int Chart = 1200, Long = 1100, Deep = 30;
    ChartViewSettings settings;
    settings.Zoom = 1;
    GridView view;
    view.Width = view.Height = Chart;
    const struct {
        const char* Ruler;
        bool Across;
        std::function<void(platform::Canvas&)> Paint;
    } rulers[] = {
        {"back-stitch editor, top", true, [&](platform::Canvas& c) { PaintTopRuler(c, Chart, Deep, settings); }},
        {"back-stitch editor, left", false, [&](platform::Canvas& c) { PaintLeftRuler(c, Deep * 2, Chart, settings); }},
        {"image editor, top", true, [&](platform::Canvas& c) { DrawTopRuler(c, Deep, Long, view); }},
        {"image editor, left", false, [&](platform::Canvas& c) { DrawLeftRuler(c, Deep * 2, Long, view); }},
    };
    // The extent of the longest number the rulers write.
    platform::Bitmap scratch(10, 10);
    platform::Canvas measure(scratch);
    measure.font.Name = "Arial";
    measure.font.Size = 8;
    const int widest = measure.TextWidth("1000"), highest = measure.TextHeight("1000");
    for (const auto& ruler : rulers) {
        SCOPED_TRACE(ruler.Ruler);
        platform::Bitmap drawn(ruler.Across ? Long : Deep * 2, ruler.Across ? Deep : Long);
        {
            platform::Canvas canvas(drawn);
            ruler.Paint(canvas);
        }
        // Lines of pixels across the ruler (the numbers' band, clear of the
        // ticks) holding ink, and the runs they make along it.
        const int along = ruler.Across ? drawn.Width() : drawn.Height();
        const int band = (ruler.Across ? drawn.Height() : drawn.Width()) - 11;
        std::vector<bool> ink(size_t(along), false);
        for (int a = 0; a < along; ++a)
            for (int b = 0; b < band; ++b)
                ink[size_t(a)] = ink[size_t(a)] || (ruler.Across ? drawn.Pixel(a, b) : drawn.Pixel(b, a)) != 0xFFFFFF;
        // Three blank pixels or more part two numbers.
        int numbers = 0, longest = 0, start = 0, lastInk = -10;
        for (int a = 0; a < along; ++a) {
            if (!ink[size_t(a)])
                continue;
            if (a - lastInk > 3) {
                ++numbers;
                start = a;
            }
            longest = std::max(longest, a - start + 1);
            lastInk = a;
        }
        EXPECT_LE(longest, ruler.Across ? widest : highest) << "numbers run together";
        EXPECT_GE(numbers, 5) << "the ruler numbers too few of its marks";
    }
}

namespace test_RulersAndGrid {

// A top ruler of either editor: the unit, zoom and number size, the picture's
// width in stitches, and the view's width in pixels.
struct TopRulerCase {
    bool BackStitch = false;
    int32_t Unit = RulerUnits::Stitches;
    int Zoom = 1;
    int FabricCount = 14;
    int NumberHeight = 11;
    int Width = 100;
    int ViewWidth = 600;
};

// The top ruler with the view scrolled `pan` stitches right.
platform::Bitmap TopRulerAt(const TopRulerCase& c, int pan, int height)
{
    platform::Bitmap ruler(c.ViewWidth, height);
    platform::Canvas canvas(ruler);
    if (c.BackStitch) {
        ChartViewSettings settings;
        settings.Zoom = c.Zoom;
        settings.FabricCount = c.FabricCount;
        settings.RulerUnits = c.Unit;
        settings.RulerNumberHeight = settings.RulerHalfNumberHeight = c.NumberHeight;
        PaintTopRuler(canvas, c.Width, height, settings, pan, std::min(c.Width - pan, c.ViewWidth / c.Zoom + 1));
    } else {
        GridView view;
        view.Unit = c.Unit;
        view.Zoom = c.Zoom;
        view.FabricCount = c.FabricCount;
        view.PanX = pan;
        view.Width = c.Width;
        view.Height = 20;
        view.NumberHeight = view.HalfNumberHeight = c.NumberHeight;
        DrawTopRuler(canvas, height, c.ViewWidth, view);
    }
    return ruler;
}

// Scrolled from `from` to `to` stitches, the ruler moves as a picture: each
// number stays at its tick, cut by the view's edge if need be, never pushed
// off it onto another; and no two numbers run into one another.
std::string ScrollFault(const TopRulerCase& c, int from, int to)
{
    const int height = 40;
    const platform::Bitmap before = TopRulerAt(c, from, height), after = TopRulerAt(c, to, height);
    const int shift = (to - from) * c.Zoom;
    const int shown = std::min((c.Width - to) * c.Zoom, c.ViewWidth - shift);
    std::ostringstream fault;
    for (int x = 0; x < shown; ++x)
        for (int y = 0; y < height; ++y)
            if (after.Pixel(x, y) != before.Pixel(x + shift, y)) {
                fault << "scrolled from " << from << " to " << to << " stitches, pixel " << x << "," << y
                      << " differs from pixel " << x + shift << "," << y << " before";
                return fault.str();
            }
    // The longest number of the ruler; numbers run together make a longer run of ink.
    ChartViewSettings settings;
    settings.Zoom = c.Zoom;
    settings.FabricCount = c.FabricCount;
    settings.RulerUnits = c.Unit;
    platform::Bitmap scratch(10, 10);
    platform::Canvas measure(scratch);
    measure.font.Name = "Arial";
    measure.font.Height = c.NumberHeight;
    int widest = 0;
    for (int n = 0; n <= c.Width * 4 + 10; n += 5)
        widest = std::max(widest, measure.TextWidth(RulerLabel(n, settings, true)));
    int start = 0, lastInk = -10;
    for (int x = 0; x < c.ViewWidth; ++x) {
        bool ink = false;
        for (int y = 0; y < height - 11; ++y)
            ink = ink || after.Pixel(x, y) != 0xFFFFFF;
        if (!ink)
            continue;
        if (x - lastInk > 2)
            start = x;
        lastInk = x;
        if (x - start + 1 > widest) {
            fault << "scrolled to " << to << " stitches, numbers run together from pixel " << start;
            return fault.str();
        }
    }
    return {};
}

std::string Describe(const TopRulerCase& c)
{
    std::ostringstream out;
    out << (c.BackStitch ? "back-stitch editor" : "image editor") << ", unit " << c.Unit << ", zoom " << c.Zoom
        << ", fabric " << c.FabricCount << ", numbers " << c.NumberHeight << " px, picture " << c.Width
        << " stitches in a view " << c.ViewWidth << " px: ";
    return out.str();
}

} // namespace test_RulersAndGrid

// Scrolled so that numbers' ticks pass the view's left edge, both editors'
// top rulers keep every number at its tick (cut by the edge), as the left
// rulers do: never a cluster of numbers pushed against the edge.
RC_GTEST_PROP(TopRulers, NumbersStayAtTheirTicksAsTheViewScrolls, ())
{
    using namespace test_RulersAndGrid;
    TopRulerCase c;
    c.BackStitch = *rc::gen::arbitrary<bool>();
    c.Unit = *rc::gen::inRange(0, 3);
    c.Zoom = *rc::gen::inRange(1, 41);
    c.FabricCount = *rc::gen::inRange(10, 23);
    c.NumberHeight = *rc::gen::inRange(11, 21);
    c.Width = *rc::gen::inRange(20, 400);
    c.ViewWidth = *rc::gen::inRange(150, 900);
    const int from = *rc::gen::inRange(0, c.Width - 1);
    const int to = *rc::gen::inRange(from + 1, c.Width);
    const std::string fault = ScrollFault(c, from, to);
    RC_LOG() << Describe(c) << fault << "\n";
    RC_ASSERT(fault.empty());
}

// Cases found so, kept.
TEST(TopRulers, NumbersStayAtTheirTicksInTheCasesFound)
{
    using namespace test_RulersAndGrid;
    const struct {
        TopRulerCase Ruler;
        int From, To;
    } cases[] = {
        {{false, RulerUnits::Stitches, 1, 10, 11, 20, 150}, 0, 1},
        {{false, RulerUnits::Stitches, 7, 14, 11, 300, 600}, 0, 37},
        {{true, RulerUnits::Stitches, 1, 10, 11, 20, 150}, 0, 1},
        {{true, RulerUnits::Centimetres, 7, 14, 11, 300, 600}, 0, 37},
        // The number at the picture's far end, its tick just past the view, shows as it does a stitch on.
        {{false, RulerUnits::Centimetres, 6, 11, 12, 114, 253}, 70, 71},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScrollFault(c.Ruler, c.From, c.To), "") << Describe(c.Ruler);
}
