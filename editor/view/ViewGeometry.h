#pragma once
// The view transform of the image editor: stitch (x, y) covers Zoom x Zoom
// view pixels from ((x - PanX) * Zoom, (y - PanY) * Zoom). Every painter and
// tool passes between view pixels and stitches only through these.
#include "common/ChartRecords.h"
#include <QPoint>
#include <QPointF>

struct ViewGeometry {
    int Zoom = 5;            // view pixels per stitch, at least 1
    int PanX = 0, PanY = 0;  // stitch column and row at the view's left and top edge
    int PictureWidth = 0, PictureHeight = 0;   // W and H, in stitches
    int ViewWidth = 0, ViewHeight = 0;         // the view's size in pixels

    // The off flag is set outside 0..W by 0..H (column W and row H count as on the picture).
    QPoint ViewToStitch(int vx, int vy, bool* off = nullptr) const;
    QPointF ViewToStitchF(int vx, int vy, bool* off = nullptr) const;
    // The off flag is set outside 0..view width by 0..view height (inclusive).
    QPoint StitchToView(int x, int y, bool* off = nullptr) const;
    QPoint StitchToViewF(double x, double y, bool* off = nullptr) const;
    arearect StitchRectToView(const arearect& stitches) const;
};

// One scroll bar's state for a picture side of `pictureSize` stitches shown
// in `viewSize` pixels: disabled (pan 0) when the whole side fits.
struct ScrollBarState {
    bool Enabled = false;
    int Max = 0;
    int Position = 0;
    int LargeChange = 1;
    int Pan = 0;             // the pan after the bar was set up
};
ScrollBarState ScrollBarFor(int pictureSize, int viewSize, int zoom, int pan);

// The pan after zooming out: the last column stays at the view's edge, and
// the pan never goes below 0.
int PanInsidePicture(int pan, int pictureSize, int viewSize, int zoom);

// The zoom at which a stitch has its real size: SetFabricCount's rule (screen
// pixels per inch div count + 1) and set-up's rule (rounded up, holes skipped).
int FabricCountZoom(int pixelsPerInch, int fabricCount);
int ActualSizeZoomFor(int pixelsPerInch, int fabricCount, int holesSkipped);

// " Zoom = " + percentage of the actual size + "%".
int ZoomPercent(int zoom, int actualSizeZoom);
