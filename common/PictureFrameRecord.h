#pragma once
// Where the chart lies on the picture a conversion starts from, as a project
// file keeps it: the rectangle of that picture's pixels under the whole chart
// and the part of the picture the chart shows, both in the pixels of a
// picture of `Picture` size (see chart/PictureFrame.h).
#include <QRectF>
#include <QSize>
#include <cmath>
#include <string>

struct PictureFrameRecord {
    QSize Picture;
    QRectF Rect, Shown;
};

// What makes a record read from a file no frame a crop or a change of size
// makes; empty when it is one. Its edges lie within a band around the picture
// that no chart reaches, so that the pixels it covers are counted whole.
inline std::string PictureFrameProblem(const PictureFrameRecord& r)
{
    constexpr double kFarthest = double(1 << 26);
    const double values[] = {r.Rect.x(),  r.Rect.y(),  r.Rect.width(),  r.Rect.height(),
                             r.Shown.x(), r.Shown.y(), r.Shown.width(), r.Shown.height()};
    for (const double v : values)
        if (!std::isfinite(v) || std::fabs(v) > kFarthest)
            return "the picture frame lies outside the pictures a chart is made from";
    if (r.Picture.width() < 1 || r.Picture.height() < 1 || r.Picture.width() > (1 << 26) ||
        r.Picture.height() > (1 << 26))
        return "the picture frame is for a picture of no size";
    if (!(r.Rect.width() > 0 && r.Rect.height() > 0) || r.Shown.width() < 0 || r.Shown.height() < 0)
        return "the picture frame has no size";
    return {};
}
