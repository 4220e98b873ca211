#pragma once
// Turning and mirroring of the image editor's objects, and the boxes of back
// stitches. Angles turn anticlockwise as seen on the screen (x to the right,
// y down). Mirroring is about the grid line at the left edge of the centre's
// column (axis 1) or the top edge of its row (any other axis).
#include "common/ChartRecords.h"
#include <QPoint>
#include <QPointF>
#include <cstdint>

// Tenths of a degree brought into 0..3600 by whole turns (3600 itself stays 3600).
int32_t ReduceTenths(int64_t tenths);
// Tenths of a degree as degrees, brought into 0..360 (360 itself stays 360).
double ReduceAngleDegrees(int32_t tenths);

// Turns a stitch about a stitch; each turned offset is rounded with halves
// upward, so a turn by 0 or 360 degrees keeps every stitch in place.
QPoint RotatePointAboutCentre(double degrees, int32_t cx, int32_t cy, int32_t x, int32_t y);
// Turns a point on the grid of stitch corners; not made whole.
QPointF RotateFloatPointAboutCentre(double degrees, int32_t cx, int32_t cy, double x, double y);
// Direction of a vector in degrees, 0 to 360, measured anticlockwise on the screen.
double VectorAngleDegrees(int32_t dx, int32_t dy);

// A box whose right and bottom are exclusive (view previews): left and right
// become 2cx - right and 2cx - left on axis 1, top and bottom likewise otherwise.
arearect MirrorRectAboutLine(int32_t axis, int32_t cx, int32_t cy, int32_t left, int32_t top, int32_t right, int32_t bottom);
// A box of whole stitches (right and bottom are its last column and row): its
// sides go where its corner stitches go, 2cx - 1 - right ... 2cx - 1 - left.
arearect MirrorStitchRectAboutLine(int32_t axis, int32_t cx, int32_t cy, const arearect& area);
// A stitch in column x goes to column 2cx - 1 - x (axis 1), row likewise otherwise.
QPoint MirrorPointAboutLine(int32_t axis, int32_t cx, int32_t cy, int32_t x, int32_t y);
// A grid-corner point x goes to 2cx - x (axis 1), y likewise otherwise.
QPointF MirrorFloatPointAboutLine(int32_t axis, int32_t cx, int32_t cy, double x, double y);

// The cells a back stitch touches: left and top truncated; right one past the
// larger x's cell, and at least one cell wide (bottom likewise).
arearect BackStitchBox(const BackStitchData& stitch);
