// The view transform, the scroll bars, the zoom rules and the status text.
#include "editor/view/ViewGeometry.h"
#include <gtest/gtest.h>

TEST(ViewGeometry, StitchesAndViewPixelsBothWays)
{
    ViewGeometry g;
    g.Zoom = 5;
    g.PanX = 10;
    g.PictureWidth = 40;
    g.PictureHeight = 30;
    g.ViewWidth = 200;
    g.ViewHeight = 100;
    bool off = true;
    for (int vx = 0; vx < 5; ++vx)
        EXPECT_EQ(g.ViewToStitch(vx, 0).x(), 10);
    EXPECT_EQ(g.ViewToStitch(24, 0, &off).x(), 14);
    EXPECT_FALSE(off);
    // Column W, one past the picture, still counts as on it; W + 1 does not.
    g.ViewToStitch((40 - 10) * 5, 0, &off);
    EXPECT_FALSE(off);
    g.ViewToStitch((41 - 10) * 5, 0, &off);
    EXPECT_TRUE(off);
    EXPECT_EQ(g.StitchToView(12, 3, &off), QPoint(10, 15));
    EXPECT_FALSE(off);
    EXPECT_EQ(g.ViewToStitchF(7, 0).x(), 11.4);

    g.PanX = 0;
    EXPECT_EQ(g.StitchToViewF(2.75, 0, &off).x(), 13);   // 13.75 truncated
    EXPECT_EQ(g.StitchToViewF(-0.1, 0, &off).x(), 0);    // -0.5 truncated toward zero
    EXPECT_FALSE(off);
    g.StitchToView(40, 0, &off);                         // vx 200 equals the view's width
    EXPECT_FALSE(off);
    g.StitchToView(-1, 0, &off);
    EXPECT_TRUE(off);
    EXPECT_EQ(g.StitchRectToView({1, 2, 3, 4}), (arearect{5, 10, 15, 20}));
}

TEST(ViewGeometry, ScrollBarsFollowTheVisibleColumns)
{
    // 100 stitches in 700 pixels: at zoom 5 all 140 columns fit.
    const ScrollBarState fits = ScrollBarFor(100, 700, 5, 12);
    EXPECT_FALSE(fits.Enabled);
    EXPECT_EQ(fits.Pan, 0);
    const ScrollBarState bar = ScrollBarFor(100, 700, 10, 50);
    EXPECT_TRUE(bar.Enabled);
    EXPECT_EQ(bar.Max, 30);
    EXPECT_EQ(bar.LargeChange, 65);
    EXPECT_EQ(bar.Pan, 30);   // beyond Max comes back to it
    EXPECT_EQ(ScrollBarFor(100, 150, 10, 3).LargeChange, 15);
}

TEST(ViewGeometry, ZoomRules)
{
    // Zooming out keeps the last column at the view's right edge.
    EXPECT_EQ(PanInsidePicture(90, 100, 200, 10), 80);
    EXPECT_EQ(PanInsidePicture(90, 100, 2000, 10), 0);
    EXPECT_EQ(PanInsidePicture(5, 100, 200, 10), 5);
    EXPECT_EQ(ZoomPercent(8, 7), 114);
    EXPECT_EQ(ZoomPercent(3, 7), 42);
    EXPECT_EQ(ZoomPercent(7, 7), 100);
    // The two actual-size rules: 96 dpi on 16-count fabric gives 7 and 6.
    EXPECT_EQ(FabricCountZoom(96, 16), 7);
    EXPECT_EQ(ActualSizeZoomFor(96, 16, 0), 6);
    EXPECT_EQ(ActualSizeZoomFor(96, 14, 0), 7);
    EXPECT_EQ(ActualSizeZoomFor(96, 14, 1), 14);
    EXPECT_EQ(FabricCountZoom(96, 0), 97);   // a count of 0 does not divide by zero
}
