/*
 * Clips a rectangle to the picture, sums the channels of the pixels inside it and divides by their
 * count.
 */
#include "threads/AreaAverage.h"
#include "platform/Colour.h"
#include <algorithm>
#include <vector>

rgbvalues AverageOfArea(const platform::Bitmap& picture, int x1, int y1, int x2, int y2)
{
    constexpr int32_t kMaxCounted = 5000000;   // 5,000,000 x 255 stays below 2^31
    // With x1 = 12, x2 = -3 and a width of 10, left is 0 and right is 9; a rectangle wholly
    // outside leaves left above right or top above bottom, so nothing is read.
    const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), picture.Width() - 1);
    const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), picture.Height() - 1);
    int32_t red = 0, green = 0, blue = 0, count = 0;
    if (left <= right && top <= bottom) {
        std::vector<const QRgb*> rows;
        for (int y = top; y <= bottom; ++y)
            rows.push_back(picture.ScanLine(y));
        for (int x = left; x <= right && count < kMaxCounted; ++x) {
            for (int y = top; y <= bottom && count < kMaxCounted; ++y) {
                const QRgb p = rows[size_t(y - top)][x];
                red += qRed(p);
                green += qGreen(p);
                blue += qBlue(p);
                ++count;
            }
        }
    }
    if (count == 0)
        return {};
    return {red / count, green / count, blue / count};
}
