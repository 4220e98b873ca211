#pragma once
// Where the chart lies on the picture a conversion starts from
// (OriginalPicture): the rectangle of that picture's pixels under the whole
// chart, and within it the part of the picture the chart shows; the rest is
// border a change of size added. A crop and a change of size move both with
// the chart. A conversion converts exactly this, the picture where the chart
// shows it and the chart's own stitches elsewhere, so that it makes the chart
// the user sees at the size its dialog shows; a revert forgets it.
#include "common/PictureFrameRecord.h"
#include "platform/Bitmap.h"
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <optional>

class PictureFrame {
public:
    // The whole picture: after the chart was first taken from it.
    void Forget() { known_ = false; }

    // The rectangle under the whole chart, in the pixels of a picture of `picture` size.
    QRectF Rect(QSize picture) const { return known_ ? rect_ : QRectF(0, 0, picture.width(), picture.height()); }
    // The part of the picture the chart shows, within Rect.
    QRectF Shown(QSize picture) const { return known_ ? shown_ : QRectF(0, 0, picture.width(), picture.height()); }
    // The rectangle a conversion converts: Rect's edges on whole pixels.
    QRect Pixels(QSize picture) const;
    // The chart shows the whole picture and nothing else: Source is the picture itself.
    bool Whole(QSize picture) const;

    // A crop kept the stitches `kept` of a chart of `chart` stitches.
    void Crop(QSize picture, QSize chart, QRect kept);
    // A change of size put a chart of `chart` stitches with its top-left
    // stitch at `at` on a chart of `size` stitches.
    void Resize(QSize picture, QSize chart, QPoint at, QSize size);
    // A conversion made the chart of `pixels` (as Pixels gave them).
    void Converted(QSize picture, QRect pixels);
    // The user drew on the chart (the image editor): it shows nothing of the
    // picture as it was any more, and a conversion converts its own stitches.
    void Drawn(QSize picture) { Place(Rect(picture), QRectF()); }

    // What a project file keeps of the frame on a picture of `picture`
    // size: nothing when the frame is forgotten or there is no picture.
    std::optional<PictureFrameRecord> Record(QSize picture) const;
    // The frame a project file kept, taken back for the picture of
    // `picture` size it opened with; one kept for a picture of another
    // size (or none kept: a file of old) leaves the frame forgotten.
    void TakeBack(QSize picture, const std::optional<PictureFrameRecord>& record);

    // The picture a conversion starts from: the pixels of Pixels, from
    // `picture` where the chart shows it and elsewhere the stitches of
    // `chart` there, each covering as many pixels as a stitch covers of the
    // picture. The picture itself when the chart shows the whole of it.
    platform::Bitmap Source(const platform::Bitmap& picture, const platform::Bitmap& chart) const;

private:
    void Place(QRectF rect, QRectF shown);
    bool known_ = false;
    QRectF rect_, shown_;
};
