/*
 * Measures how many distinct colours each 10 by 10 square of a picture holds and grades the
 * result. ScanSquares fills a SquareScan, and ComplexityClass turns its Result into a class from 0
 * to 3. Neither keeps state between calls.
 */
#include "app/ComplexityAnalysis.h"
#include "platform/Colour.h"
#include "platform/LongWork.h"
#include <algorithm>

SquareScan ScanSquares(const platform::Bitmap& picture, bool skipFabric, int32_t fabricColour)
{
    SquareScan s;
    const int w = picture.Empty() ? 0 : picture.Width();
    const int h = picture.Empty() ? 0 : picture.Height();
    const QRgb fabric = platform::toQRgb(fabricColour) & 0xFFFFFFu;
    bool seenCounted = false;
    int64_t sum = 0;
    QRgb values[100];
    for (int x = 0; x < w; x += 10) {
        platform::ReportProgress(x, w);
        const int cols = std::min(10, w - x);
        for (int y = 0; y < h; y += 10) {
            const int rows = std::min(10, h - y);
            int n = 0;
            for (int r = 0; r < rows; ++r) {
                const QRgb* line = picture.ScanLine(y + r) + x;
                for (int c = 0; c < cols; ++c) {
                    const QRgb v = line[c] & 0xFFFFFFu;
                    if (!(skipFabric && v == fabric))
                        values[n++] = v;
                }
            }
            // unique removes only adjacent repeats, so the values are sorted first; at most 100
            // pixels a square keeps the count within Histogram.
            std::sort(values, values + n);
            const int32_t count = int32_t(std::unique(values, values + n) - values);
            ++s.Squares;
            // A square that is all skipped fabric has count 0: it enters Squares and Histogram[0],
            // but not the minimum or the average.
            ++s.Histogram[count];
            complexityresult& res = s.Result;
            if (count > res.MaxColours) {
                res.MaxColours = count;
                res.MaxX = x;
                res.MaxY = y;
            }
            sum += count;
            if (count > 0) {
                ++s.CountedSquares;
                if (!seenCounted || count < res.MinColours) {
                    res.MinColours = count;
                    res.MinX = x;
                    res.MinY = y;
                }
                seenCounted = true;
            }
        }
    }
    if (s.CountedSquares > 0)
        s.Result.AverageColours = double(sum) / s.CountedSquares;
    return s;
}

int32_t ComplexityClass(const complexityresult& result, bool blendThresholds)
{
    struct Row {
        int32_t Max;
        double SolidAverage, BlendAverage;
    };
    static const Row rows[] = {{15, 7.9, 7.99}, {35, 11.9, 11.99}, {59, 17.9, 17.99}};
    int32_t cls = 0;
    for (int i = 0; i < 3; ++i) {
        const double average = blendThresholds ? rows[i].BlendAverage : rows[i].SolidAverage;
        // The last row exceeded decides. A maximum of 20 with an average of 8.0 exceeds row 0 only
        // and gives class 1; a maximum of 60 gives 3 whatever the average.
        if (result.MaxColours > rows[i].Max || result.AverageColours > average)
            cls = i + 1;
    }
    return cls;
}
