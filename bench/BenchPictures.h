#pragma once
// Pictures several benchmarks share.
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include <cstdint>
#include <vector>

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

// A key of `colours` entries of well spread colours, every third one dark.
inline std::vector<DMCColourData> SpreadKey(int colours)
{
    std::vector<DMCColourData> key;
    for (int i = 0; i < colours; ++i) {
        DMCColourData t;
        t.Colour = (i * 37 % 256) | ((i * 91 % 256) << 8) | ((i * 53 % 256) << 16);
        t.Dark = i % 3 == 0;
        key.push_back(t);
    }
    return key;
}

// Patches of colour as a converted picture has them, from a fixed seed: runs
// of random length along each row. `put(x, y, entry)` takes each stitch's key entry.
template <class Put>
void ColourPatches(int width, int height, int colours, Put put)
{
    uint64_t state = 1;
    for (int y = 0; y < height; ++y) {
        int current = 0;
        for (int x = 0; x < width; ++x) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            if ((state >> 60) < 6 || x == 0)
                current = int((state >> 33) % uint64_t(colours));
            put(x, y, current);
        }
    }
}

} // namespace benchpictures
