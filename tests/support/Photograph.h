#pragma once
// A photograph-like picture for tests that convert one into thread colours.
#include "platform/Bitmap.h"
#include <algorithm>

// Smooth shades that change with every pixel: no pixel is a thread colour.
inline platform::Bitmap Photo(int w, int h)
{
    platform::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, (x * 251 / std::max(1, w)) + 256 * (y * 241 / std::max(1, h)) + 65536 * ((x + y) % 97 + 3));
    return b;
}
