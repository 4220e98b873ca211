/*
 * Plane geometry that decides whether a pen's ink enters a box. SheetLine::Crosses first asks
 * SegmentMeetsBox about the bare line, then compares the least distance between line and box with
 * half the pen's width.
 */
#include "document/SheetMarks.h"
#include <algorithm>
#include <cmath>

bool SegmentMeetsBox(QPointF a, QPointF b, const QRectF& box)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    // Narrows t0..t1, the stretch of the segment still inside, by one edge: p < 0 enters there, p
    // > 0 leaves, 0 runs parallel. From x 0 to 10 against a box from 2 to 6, 0.2..0.6 remains.
    const auto clip = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    return clip(-dx, a.x() - box.left()) && clip(dx, box.right() - a.x()) && clip(-dy, a.y() - box.top()) &&
           clip(dy, box.bottom() - a.y());
}

double DistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double length2 = QPointF::dotProduct(d, d);
    // A segment of no length counts as the point a, which avoids dividing by zero.
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0) : 0.0;
    const QPointF q = a + d * t;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

namespace {

double DistanceToBox(QPointF p, const QRectF& box)
{
    const double dx = std::max({box.left() - p.x(), 0.0, p.x() - box.right()});
    const double dy = std::max({box.top() - p.y(), 0.0, p.y() - box.bottom()});
    return std::hypot(dx, dy);
}

} // namespace

bool SheetLine::Crosses(const QRectF& box) const
{
    if (SegmentMeetsBox(A, B, box))
        return HalfPen > 0;
    double nearest = std::min(DistanceToBox(A, box), DistanceToBox(B, box));
    // When the two lie apart, the nearest point is an end of the line or a corner of the box.
    for (const QPointF corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
        nearest = std::min(nearest, DistanceToSegment(corner, A, B));
    // A label set right beside a line's ink touches it, by rounding a hair over.
    return nearest < HalfPen - 1e-6;
}
