#pragma once
// Pictures several benchmarks share.
#include "platform/Bitmap.h"

namespace benchpictures {

// 1000 x 1000 stitches, every one of its own colour: a smooth gradient in red
// and green, the rest of each colour's bits spread over blue.
inline platform::Bitmap MillionColours()
{
    platform::Bitmap b(1000, 1000);
    for (int y = 0; y < 1000; ++y) {
        QRgb* row = b.ScanLine(y);
        for (int x = 0; x < 1000; ++x)
            row[x] = qRgb(x / 4, y / 4, ((x % 4) * 4 + y % 4) * 16 + (x + y) % 16);
    }
    return b;
}

} // namespace benchpictures
