// The image editor's rulers.
#include "backstitch/ChartViewRender.h"
#include "editor/view/RulersAndGrid.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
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
