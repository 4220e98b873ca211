#pragma once
// Pictures several benchmarks share.
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace benchpictures {

// A `size` x `size` photograph-like picture: smooth gradients in each channel
// plus noise from a fixed seed, the same gradients at any size.
inline platform::Bitmap Photograph(int size)
{
    platform::Bitmap b(size, size);
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> noise(-14, 14);
    auto channel = [](double v) { return v < 0 ? 0 : (v > 255 ? 255 : int(v)); };
    const double scale = 1000.0 / size;
    for (int y = 0; y < size; ++y) {
        QRgb* row = b.ScanLine(y);
        for (int x = 0; x < size; ++x) {
            const double u = x * scale, v = y * scale;
            const int r = channel(128 + 110 * std::sin(u / 160.0 + v / 370.0) + noise(rng));
            const int g = channel(120 + 100 * std::cos(v / 210.0 - u / 500.0) + noise(rng));
            const int bl = channel(110 + 90 * std::sin((u + v) / 260.0 + 1.3) + noise(rng));
            row[x] = qRgb(r, g, bl);
        }
    }
    return b;
}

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
