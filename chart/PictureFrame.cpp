/*
 * Keeps a rectangle in picture pixels under the whole chart, and inside it the part where the
 * picture still shows. Crop, Resize and Converted each read the current rectangles through Rect
 * and Shown, which stand for the full picture while the frame is forgotten, and store the new pair
 * through Place. Source then builds the pixels to convert, row by row, from the picture inside the
 * shown part and from chart stitches elsewhere.
 */
#include "chart/PictureFrame.h"
#include "platform/Colour.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The rectangle's edges on whole pixels, at least one pixel each way.
QRect OnPixels(QRectF r)
{
    const int left = int(std::lround(r.left())), top = int(std::lround(r.top()));
    const int right = std::max(left + 1, int(std::lround(r.right()))),
              bottom = std::max(top + 1, int(std::lround(r.bottom())));
    return QRect(left, top, right - left, bottom - top);
}

}   // namespace

void PictureFrame::Place(QRectF rect, QRectF shown)
{
    rect_ = rect;
    // Cutting to the new rectangle means a part cropped away stays lost: a later enlargement
    // brings back border there, not picture.
    shown_ = shown.intersected(rect);
    known_ = true;
}

QRect PictureFrame::Pixels(QSize picture) const
{
    return OnPixels(Rect(picture));
}

bool PictureFrame::Whole(QSize picture) const
{
    const QRect whole(QPoint(0, 0), picture);
    return Pixels(picture) == whole && OnPixels(Shown(picture)).intersected(whole) == whole;
}

void PictureFrame::Crop(QSize picture, QSize chart, QRect kept)
{
    const QRectF r = Rect(picture);
    if (chart.isEmpty())
        return;
    // Picture pixels per stitch: a 200 pixel wide frame under 100 stitches gives 2, so keeping 50
    // stitches from column 10 moves the left edge by 20 and makes the width 100.
    const double sx = r.width() / chart.width(), sy = r.height() / chart.height();
    Place(QRectF(r.left() + kept.left() * sx, r.top() + kept.top() * sy, kept.width() * sx, kept.height() * sy),
          Shown(picture));
}

void PictureFrame::Resize(QSize picture, QSize chart, QPoint at, QSize size)
{
    const QRectF r = Rect(picture);
    if (chart.isEmpty())
        return;
    const double sx = r.width() / chart.width(), sy = r.height() / chart.height();
    // The old chart starts at stitch `at` of the new one, so the new corner lies that many
    // stitches back, possibly at negative picture coordinates.
    Place(QRectF(r.left() - at.x() * sx, r.top() - at.y() * sy, size.width() * sx, size.height() * sy),
          Shown(picture));
}

void PictureFrame::Converted(QSize picture, QRect pixels)
{
    // An empty part must bypass OnPixels, which would widen it to one pixel.
    Place(pixels, Shown(picture).isEmpty() ? QRectF() : QRectF(OnPixels(Shown(picture))));
}

std::optional<PictureFrameRecord> PictureFrame::Record(QSize picture) const
{
    if (!known_ || picture.isEmpty())
        return std::nullopt;
    return PictureFrameRecord{picture, rect_, shown_};
}

void PictureFrame::TakeBack(QSize picture, const std::optional<PictureFrameRecord>& record)
{
    // Forgetting first leaves the full picture in force when the record is refused below.
    Forget();
    if (record && !picture.isEmpty() && record->Picture == picture && PictureFrameProblem(*record).empty()) {
        rect_ = record->Rect;
        shown_ = record->Shown;
        known_ = true;
    }
}

platform::Bitmap PictureFrame::Source(const platform::Bitmap& picture, const platform::Bitmap& chart) const
{
    const QSize size(picture.Width(), picture.Height());
    if (Whole(size))
        return picture;
    const QRect frame = Pixels(size), whole(QPoint(0, 0), size);
    const QRect shown = Shown(size).isEmpty() ? QRect() : OnPixels(Shown(size)).intersected(frame).intersected(whole);
    const platform::Bitmap full = picture.Scale() == 1 ? picture : picture.AtScaleOne();
    const QRectF r = Rect(size);
    const double sx = r.width() / std::max(1, chart.Width()), sy = r.height() / std::max(1, chart.Height());
    // The chart's stitch under each column of the frame.
    std::vector<int> stitchColumn(size_t(frame.width()));
    // Samples at pixel centres: with 2 pixels per stitch, column 3 gives 3.5 / 2 = 1.75, stitch 1.
    // The clamp catches centres that edge rounding puts outside the chart.
    for (int i = 0; i < frame.width(); ++i)
        stitchColumn[size_t(i)] =
            std::clamp(int(std::floor((frame.left() + i + 0.5 - r.left()) / sx)), 0, std::max(0, chart.Width() - 1));
    // The columns of the frame that show the picture.
    const int inLeft = shown.isEmpty() ? 0 : shown.left() - frame.left(),
              inRight = shown.isEmpty() ? 0 : shown.right() + 1 - frame.left();
    platform::Bitmap source(frame.width(), frame.height());
    for (int j = 0; j < frame.height(); ++j) {
        const int y = frame.top() + j;
        const int stitchRow =
            std::clamp(int(std::floor((y + 0.5 - r.top()) / sy)), 0, std::max(0, chart.Height() - 1));
        QRgb* out = source.ScanLine(j);
        const auto fromChart = [&](int from, int to) {
            for (int i = from; i < to; ++i)
                out[i] = platform::toQRgb(chart.Pixel(stitchColumn[size_t(i)], stitchRow));
        };
        // QRect's bottom is inclusive, so that row still shows the picture.
        if (shown.isEmpty() || y < shown.top() || y > shown.bottom()) {
            fromChart(0, frame.width());
            continue;
        }
        fromChart(0, inLeft);
        std::copy_n(full.ScanLine(y) + shown.left(), inRight - inLeft, out + inLeft);
        fromChart(inRight, frame.width());
    }
    return source;
}
