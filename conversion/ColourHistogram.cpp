/*
 * Counts the distinct colours in each 10 x 10 square of a picture and turns the counts into text
 * lines and graph points. Of makes one pass over the picture and fills every total; Average, Lines
 * and Points only read those totals, so they can be called in any order afterwards. A default
 * histogram, or one of an empty picture, gives an average of 0 and no points.
 */
#include "conversion/ColourHistogram.h"
#include "platform/Ansi.h"
#include "platform/Colour.h"
#include "threads/TextHelpers.h"
#include <algorithm>

ColourHistogram ColourHistogram::Of(const platform::Bitmap& picture)
{
    ColourHistogram h;
    const int w = picture.Width(), ht = picture.Height();
    std::vector<QRgb> seen;
    // A square has at most 100 pixels, so the list never grows past this and its storage is reused
    // from square to square.
    seen.reserve(100);
    for (int x = 0; x < w; x += 10) {
        for (int y = 0; y < ht; y += 10) {
            seen.clear();
            for (int yy = y; yy < std::min(y + 10, ht); ++yy) {
                const QRgb* row = picture.ScanLine(yy);
                for (int xx = x; xx < std::min(x + 10, w); ++xx) {
                    // The top byte is masked off, so pixels that differ only in alpha count as one
                    // colour.
                    const QRgb c = row[xx] & 0xFFFFFF;
                    if (std::find(seen.begin(), seen.end(), c) == seen.end())
                        seen.push_back(c);
                }
            }
            const int32_t n = int32_t(seen.size());
            if (n <= 100) {
                ++h.Counters[n];
                ++h.Counted;
            }
            // The strict comparison keeps the earliest square in scan order when several tie.
            if (n > h.Largest) {
                h.Largest = n;
                h.LargestX = x;
                h.LargestY = y;
            }
            // 0 stands for no smallest yet, so the first square with a colour is always taken.
            if (n > 0 && (h.Smallest == 0 || n < h.Smallest)) {
                h.Smallest = n;
                h.SmallestX = x;
                h.SmallestY = y;
            }
            h.Sum += n;
            if (n > 0)
                ++h.WithColours;
        }
    }
    return h;
}

double ColourHistogram::Average() const
{
    return WithColours == 0 ? 0.0 : double(Sum) / WithColours;
}

std::vector<QString> ColourHistogram::Lines() const
{
    std::vector<QString> lines;
    lines.emplace_back();
    lines.push_back("Max. No. colours in 10 x 10 square: " + QString::number(Largest) + " at X = " +
                    QString::number(LargestX) + " Y = " + QString::number(LargestY));
    lines.push_back("Ave. No. colours in 10 x 10 square: " + platform::FromAnsi(FloatToFixed(1, Average())));
    // With no coloured square there is no position to report, so the line is left out.
    if (Smallest != 0)
        lines.push_back("Min. No. colours in 10 x 10 square: " + QString::number(Smallest) + " at X = " +
                        QString::number(SmallestX) + " Y = " + QString::number(SmallestY));
    lines.emplace_back();
    return lines;
}

std::vector<std::pair<double, double>> ColourHistogram::Points() const
{
    int64_t total = 0;
    for (int i = 1; i <= 100; ++i)
        total += Counters[i];
    std::vector<std::pair<double, double>> points;
    if (Counted == 0 || total == 0)
        return points;
    // Shares are truncated to tenths, so they may add up to less than 100: 1 square of 3 gives
    // 1000 / 3 = 333, drawn as 33.3. The product is taken in 64 bits so that large counts don't
    // overflow.
    for (int i = 1; i <= 100; ++i)
        points.emplace_back(double(i), double(int32_t(int64_t(Counters[i]) * 1000 / total)) / 10.0);
    return points;
}
