/*
 * Converts between view pixels and stitches, and works out scroll bars, pans and zooms from plain
 * sizes. Nothing here keeps state: a returned pan or zoom takes effect only once the caller stores
 * it.
 */
#include "editor/view/ViewGeometry.h"
#include <algorithm>

QPoint ViewGeometry::ViewToStitch(int vx, int vy, bool* off) const
{
    // With Zoom 5 and PanX 10, view pixels 10 to 14 all give column 12; StitchToView turns 12 back
    // into 10, the cell's left edge.
    const QPoint s(vx / Zoom + PanX, vy / Zoom + PanY);
    if (off)
        *off = s.x() < 0 || s.x() > PictureWidth || s.y() < 0 || s.y() > PictureHeight;
    return s;
}

QPointF ViewGeometry::ViewToStitchF(int vx, int vy, bool* off) const
{
    const QPointF s(double(vx) / Zoom + PanX, double(vy) / Zoom + PanY);
    if (off)
        *off = s.x() < 0 || s.x() > PictureWidth || s.y() < 0 || s.y() > PictureHeight;
    return s;
}

QPoint ViewGeometry::StitchToView(int x, int y, bool* off) const
{
    const QPoint v((x - PanX) * Zoom, (y - PanY) * Zoom);
    if (off)
        *off = v.x() < 0 || v.x() > ViewWidth || v.y() < 0 || v.y() > ViewHeight;
    return v;
}

QPoint ViewGeometry::StitchToViewF(double x, double y, bool* off) const
{
    // Truncated toward zero, as the conversion to an integer does.
    const QPoint v(int((x - PanX) * Zoom), int((y - PanY) * Zoom));
    if (off)
        *off = v.x() < 0 || v.x() > ViewWidth || v.y() < 0 || v.y() > ViewHeight;
    return v;
}

arearect ViewGeometry::StitchRectToView(const arearect& r) const
{
    return {Zoom * (r.Left - PanX), Zoom * (r.Top - PanY), Zoom * (r.Right - PanX), Zoom * (r.Bottom - PanY)};
}

ScrollBarState ScrollBarFor(int pictureSize, int viewSize, int zoom, int pan)
{
    ScrollBarState bar;
    // Only whole stitches count: 503 pixels at zoom 5 hold 100, so a side of 200 gets Max 100 and
    // a pan of 120 becomes 100.
    const int n = viewSize / std::max(zoom, 1);
    if (pictureSize < n) {
        bar.Pan = 0;
        return bar;
    }
    bar.Enabled = true;
    bar.Max = pictureSize - n;
    bar.Pan = pan > bar.Max ? bar.Max : pan;
    bar.Position = bar.Pan;
    bar.LargeChange = n < 21 ? n : n - 5;
    return bar;
}

int PanInsidePicture(int pan, int pictureSize, int viewSize, int zoom)
{
    const int n = viewSize / std::max(zoom, 1);
    if (pictureSize - pan < n)
        pan = pictureSize - n;
    // This must come last: 80 stitches where 100 fit make the step above give -20, which becomes 0
    // here.
    if (pictureSize < n || pan < 0)
        pan = 0;
    return pan;
}

int FabricCountZoom(int pixelsPerInch, int fabricCount)
{
    return pixelsPerInch / std::max(fabricCount, 1) + 1;
}

int ActualSizeZoomFor(int pixelsPerInch, int fabricCount, int holesSkipped)
{
    const int count = std::max(fabricCount, 1);
    const int inches = (holesSkipped + 1) * pixelsPerInch;
    // With no holes skipped, 96 pixels per inch at count 16 give 6, where FabricCountZoom gives 7;
    // at count 14 both give 7.
    return std::max(1, inches / count + (inches % count != 0 ? 1 : 0));
}

int ZoomPercent(int zoom, int actualSizeZoom)
{
    return zoom * 100 / std::max(actualSizeZoom, 1);
}
