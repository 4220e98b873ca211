#pragma once
// What a sheet's grid puts on the page that a back stitch's label keeps
// clear of: the boxes of its texts and its lines with their pens.
#include <QPointF>
#include <QRectF>
#include <vector>

// A line drawn on a sheet with its pen: a back stitch, the frame, a tenth
// line, a centre line or an arm of the centre's star.
struct SheetLine {
    QPointF A, B;
    double HalfPen = 0;

    // Whether its ink comes into the inside of `box` (along its edge is not).
    bool Crosses(const QRectF& box) const;
};

// The marks of a sheet's grid: its numbers and the centre lines' signs, and
// its lines.
struct SheetMarks {
    std::vector<QRectF> Texts;
    std::vector<SheetLine> Lines;
};

// Whether the segment from a to b meets the closed box.
bool SegmentMeetsBox(QPointF a, QPointF b, const QRectF& box);

// The distance from p to the segment from a to b.
double DistanceToSegment(QPointF p, QPointF a, QPointF b);
