#pragma once
// How far apart a ruler numbers its marks: only as many numbers as their
// text has room for, so that at a small zoom they never run together.
#include <cstdint>

class QFont;

namespace platform {

// The step, in units, between a ruler's numbered marks: the first of 10, 20,
// 50, 100, 200, 500, ... units that is at least `least` and puts the marks
// `room` pixels apart (a number's extent along the ruler and a gap) at
// `pixelsPerUnit`.
int64_t RulerLabelStep(double pixelsPerUnit, int room, int64_t least = 10);

// The pixel em height of a ruler's numbers for the desktop's font: as large
// as its texts, never below the 8 points of a small desktop font. The
// numbers between the tens (`RulerHalfHeight`) are as large as the
// desktop's texts as well, never below 7 points: smaller than the tens only
// where the desktop's font is smaller than 8 points.
int RulerNumberHeight(const QFont& desktop);
int RulerHalfHeight(const QFont& desktop);

}   // namespace platform
