// The image editor's rulers.
#include "editor/view/RulersAndGrid.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <gtest/gtest.h>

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
