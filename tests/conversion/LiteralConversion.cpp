/*
 * Converts a picture to thread colours one pixel at a time. LiteralConvert scales the source into
 * a work picture, then reduces each pixel to a quantised key, looks that up in a cache and
 * searches the candidates only on a miss. The thread colour goes to the converted picture, while
 * its error is spread into work pixels not yet visited, so the row-by-row, left-to-right order is
 * part of the result. Merging of rare colours and the counts come last, because they read the
 * finished picture.
 */
#include "tests/conversion/LiteralConversion.h"
#include "platform/Random.h"
#include "threads/ColourMaths.h"
#include <algorithm>
#include <cmath>

namespace {
// Maps a search key to the colour chosen for it, so that each key is searched once.
struct coloursub {
    int32_t Source;
    int32_t Thread;
};

// Snaps a component to one of n + 1 levels: with n = 4, 100 gives 1.57, rounds to 2 and returns
// 127 (127.5 truncated). With n = 255 the value is unchanged; n must not be 0.
int32_t quantise(int32_t c, int32_t n)
{
    return static_cast<int32_t>(std::trunc(RoundToDigits(0, double(c) * n / 255) * 255 / n));
}

// Winding number of the polygon around the pixel's centre.
bool insidePolygon(const std::vector<QPoint>& poly, int x, int y)
{
    const double px = x + 0.5, py = y + 0.5;
    // Edges crossing the centre's height count +1 or -1 by direction when the centre lies on the
    // matching side. For the square (0,0), (4,0), (4,4), (0,4) and pixel (1,1), only the edge at x
    // = 4 counts, giving 1. Corners are whole numbers and centres are halves, so no corner lies
    // level with a centre. An empty polygon contains nothing.
    int winding = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const QPointF a = poly[i], b = poly[(i + 1) % poly.size()];
        const double side = (b.x() - a.x()) * (py - a.y()) - (px - a.x()) * (b.y() - a.y());
        if (a.y() <= py) {
            if (b.y() > py && side > 0)
                ++winding;
        } else if (b.y() <= py && side < 0) {
            --winding;
        }
    }
    return winding != 0;
}

int32_t addWeightedError(int32_t colour, int32_t weight, int32_t divisor, int32_t er, int32_t eg, int32_t eb)
{
    const rgbvalues c = SplitColour(colour);
    auto channel = [&](int32_t v, int32_t e) {
        // Integer division truncates towards zero, so small shares vanish: 7 * 2 / 16 adds
        // nothing. The clamp below also keeps one component from carrying into the next when they
        // are packed.
        int32_t n = v + (weight * e) / divisor;
        return n < 0 ? 0 : (n > 255 ? 255 : n);
    };
    return channel(c.Red, er) + 256 * channel(c.Green, eg) + 65536 * channel(c.Blue, eb);
}

// Offsets of the neighbours that receive error, in the column order of Kernels; all lie ahead in
// the scan. Row 0 of Kernels thus gives 7/16 to the right, 3/16 below left, 5/16 below and 1/16
// below right, its last column being the divisor.
const int Dx[12] = {1, 2, -2, -1, 0, 1, 2, -2, -1, 0, 1, 2};
const int Dy[12] = {0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2};
// -1: the method gives nothing there; for methods 6 and 7 the modulus of rand.
const int Kernels[8][13] = {
    {7, -1, -1, 3, 5, 1, -1, -1, -1, -1, -1, -1, 16},
    {7, 5, 3, 5, 7, 5, 3, 1, 3, 5, 3, 1, 48},
    {8, 4, 2, 4, 8, 4, 2, 1, 2, 4, 2, 1, 42},
    {8, 4, 2, 4, 8, 4, 2, -1, -1, -1, -1, -1, 32},
    {5, 3, 2, 4, 5, 4, 2, -1, 2, 3, 2, -1, 32},
    {2, -1, -1, 1, 1, -1, -1, -1, -1, -1, -1, -1, 4},
    {9, 7, 6, 7, 9, 7, 5, 3, 5, 7, 5, 3, 48},
    {5, -1, -1, 3, 3, -1, -1, -1, -1, -1, -1, -1, 5},
};

void dither(const ConversionInput& in, platform::Bitmap& work, int x, int y, rgbvalues unq, int32_t thread)
{
    if (!in.Dithering)
        return;
    const rgbvalues t = SplitColour(thread);
    // The error is taken against the unquantised pixel, so the loss from quantising is spread as
    // well. An exact match returns before any random number is drawn, which affects the sequence
    // later pixels see.
    const rgbvalues e = ColourDifference(t.Red, t.Green, t.Blue, unq.Red, unq.Green, unq.Blue);
    if (e.Red == 0 && e.Green == 0 && e.Blue == 0)
        return;
    int method = in.DitherMethod;
    if (method < 0 || method > 8)
        method = 0;
    int weights[12];
    int divisor;
    if (method == 8) {
        for (int k = 0; k < 12; ++k)
            weights[k] = in.CustomDither[k];
        divisor = in.CustomDither[12];
    } else {
        for (int k = 0; k < 12; ++k)
            weights[k] = Kernels[method][k];
        divisor = Kernels[method][12];
        // Each positive weight is replaced by a random remainder, so a 9 yields less than 9. The
        // draws come before the bounds tests, so pixels at the edge use up as many numbers as
        // others. Testing for weights above 0 leaves the -1 markers alone.
        if (method == 6 || method == 7)
            for (int k = 0; k < 12; ++k)
                if (weights[k] > 0)
                    weights[k] = platform::Random().Next() % weights[k];
    }
    for (int k = 0; k < 12; ++k) {
        if (weights[k] < 0)
            continue;
        const int tx = x + Dx[k], ty = y + Dy[k];
        if (tx < 0 || tx >= work.Width() || ty >= work.Height())
            continue;
        // Fabric-coloured pixels take no error; a changed value would no longer match the fabric
        // entry in the cache.
        if (work.Pixel(tx, ty) == in.FabricColour)
            continue;
        work.SetPixel(tx, ty, addWeightedError(work.Pixel(tx, ty), weights[k], divisor, e.Red, e.Green, e.Blue));
    }
}

void mergeRare(platform::Bitmap& pic, int32_t threshold)
{
    std::vector<DMCColourData> table;
    for (int x = 0; x < pic.Width(); ++x)
        for (int y = 0; y < pic.Height(); ++y) {
            const int32_t c = pic.Pixel(x, y);
            size_t j = 0;
            while (j < table.size() && table[j].Colour != c)
                ++j;
            if (j == table.size()) {
                DMCColourData d;
                d.Colour = c;
                const rgbvalues v = SplitColour(c);
                d.Red = v.Red;
                d.Green = v.Green;
                d.Blue = v.Blue;
                d.Count = 1;
                table.push_back(d);
            } else {
                ++table[j].Count;
            }
        }
    for (size_t j = 0; j < table.size(); ++j) {
        if (table[j].Count >= threshold)
            continue;
        // Above the greatest possible squared difference, 3 * 255 * 255 = 195075, so the first
        // eligible colour is accepted.
        int32_t best = 196608;
        int target = -1;
        for (size_t i = 0; i < table.size(); ++i) {
            // Only colours that reach the threshold can be targets, so merges never chain and a
            // target is never recoloured itself. If no colour reaches it, target stays -1 and the
            // picture is left as it is.
            if (i == j || table[i].Count < threshold)
                continue;
            const int32_t dr = table[j].Red - table[i].Red, dg = table[j].Green - table[i].Green,
                          db = table[j].Blue - table[i].Blue;
            const int32_t d = dr * dr + dg * dg + db * db;
            if (d < best) {
                best = d;
                target = static_cast<int>(i);
            }
        }
        if (target >= 0)
            for (int x = 0; x < pic.Width(); ++x)
                for (int y = 0; y < pic.Height(); ++y)
                    if (pic.Pixel(x, y) == table[j].Colour)
                        pic.SetPixel(x, y, table[target].Colour);
    }
}
} // namespace

LiteralResult LiteralConvert(const ConversionInput& in, platform::Bitmap& converted, const Chooser& choose)
{
    // Area fallback.
    int method = in.SelectionMethod;
    std::vector<QPoint> poly = in.SelectionPolygon;
    // An area without enough corners falls back to method 0, which treats every pixel as inside.
    if ((method == 2 && poly.size() < 3) || ((method == 0 || method == 1) && poly.size() != 4)) {
        method = 0;
    }
    // Target size.
    const platform::Bitmap& src = in.Source;
    platform::Bitmap work;
    if (in.RequestedHeight == src.Height()) {
        work = src;
    } else {
        const int w = in.RequestedWidth, h = in.RequestedHeight;
        work = platform::Bitmap(w, h);
        // Samples the source at the centre of each target pixel: going from 4 columns to 2 takes
        // columns 1 and 3. The polygon is scaled to match, on a copy.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                work.SetPixel(x, y, src.Pixel(int((2 * x + 1) * src.Width() / (2 * w)), int((2 * y + 1) * src.Height() / (2 * h))));
        for (QPoint& p : poly)
            p = QPoint(int(std::floor(double(p.x()) * w / src.Width() + 0.5)), int(std::floor(double(p.y()) * h / src.Height() + 0.5)));
    }
    converted.SetSize(work.Width(), work.Height());
    // Read even when FillOutside is off, so FillIndex must always name a thread.
    const int32_t fill = in.Threads[in.FillIndex].Colour;

    // Threads keep positions 0 to T - 1 and blends follow from T; setUsed relies on this to tell
    // them apart. With T = 7, candidate 8 is Blends[1] and marks both threads of its first pair.
    std::vector<DMCColourData> candidates(in.Threads.begin(), in.Threads.end());
    const int T = static_cast<int>(candidates.size());
    if (in.BlendMode)
        for (const TweedColourData& b : in.Blends)
            candidates.push_back(b.Blend);
    std::vector<coloursub> cache;
    // Seeding the cache maps fabric pixels to themselves without a search and without marking a
    // thread as used.
    if (in.UserSelectsFabricColour)
        cache.push_back({in.FabricColour, in.FabricColour});
    std::vector<int64_t> distances(candidates.size());
    std::vector<bool> used(T, false);
    auto setUsed = [&](int m) {
        if (m < T) {
            used[m] = true;
        } else {
            used[in.Blends[m - T].Pairs[0].x()] = true;
            used[in.Blends[m - T].Pairs[0].y()] = true;
        }
    };
    const int n = std::clamp(in.Divisions, 1, 255);

    ConversionWeights w = in.Weights;
    const double hsbO = w.HSB / 100, hueW = w.Hue / 100, satW = w.Saturation / 100, briW = w.Brightness / 100;
    const bool hsbOn = (hueW + satW + briW) * hsbO != 0;
    // These weights would make every distance 0 and candidate 0 win each search, so plain RGB
    // matching takes over.
    if ((w.RGB == 0 && hsbO == 0) || (hsbO == 0 && w.RGB != 0 && w.Red == 0 && w.Green == 0 && w.Blue == 0)
        || (w.RGB == 0 && hsbO != 0 && hueW == 0 && satW == 0 && briW == 0)) {
        w.RGB = 100;
        if (w.Red == 0 && w.Green == 0 && w.Blue == 0)
            w.Red = w.Green = w.Blue = 100;
    }

    for (int y = 0; y < work.Height(); ++y) {
        for (int x = 0; x < work.Width(); ++x) {
            const int32_t c = work.Pixel(x, y);
            rgbvalues unq = SplitColour(c), s = unq;
            int32_t key = c;
            // Fabric pixels are not quantised, or their key could miss the seeded entry.
            if (c != in.FabricColour) {
                s = {quantise(unq.Red, n), quantise(unq.Green, n), quantise(unq.Blue, n)};
                key = MakeColour(s.Red, s.Green, s.Blue);
            }
            // On a miss e equals the old cache size, which is the index of the entry pushed below,
            // so both paths can read cache[e].
            size_t e = 0;
            while (e < cache.size() && cache[e].Source != key)
                ++e;
            if (e == cache.size() && choose) {
                const int best = choose(s.Red, s.Green, s.Blue);
                cache.push_back({key, candidates[best].Colour});
                setUsed(best);
            } else if (e == cache.size()) {
                const hsvvalues ph = RGBToHSV(s.Red, s.Green, s.Blue);
                for (size_t m = 0; m < candidates.size(); ++m) {
                    const DMCColourData& cd = candidates[m];
                    // (In 64 bits: at weights over 100 a far colour's
                    // distance passes the 32-bit range, and would turn
                    // negative, the nearest of all.)
                    const int64_t S = int64_t(s.Red - cd.Red) * (s.Red - cd.Red) * w.Red
                                      + int64_t(s.Green - cd.Green) * (s.Green - cd.Green) * w.Green
                                      + int64_t(s.Blue - cd.Blue) * (s.Blue - cd.Blue) * w.Blue;
                    // Weights are percentages: with all at 100 the division by 10000 leaves the
                    // plain squared difference.
                    int64_t D = (S * w.RGB) / 10000;
                    if (hsbOn) {
                        // Hue is circular: 350 and 10 differ by 340, which becomes 20.
                        double dH = std::max(ph.Hue, cd.Hue) - std::min(ph.Hue, cd.Hue);
                        if (dH > 180)
                            dH = 360 - dH;
                        const double E = (ph.Saturation - cd.Saturation) * (ph.Saturation - cd.Saturation) * satW
                                         + (dH / 180) * (dH / 180) * hueW
                                         + (ph.Value - cd.Value) * (ph.Value - cd.Value) * briW;
                        D += static_cast<int64_t>(std::trunc(E * hsbO * 65536));
                    }
                    distances[m] = D;
                }
                // The strict comparison gives ties to the earliest thread.
                int best = 0;
                for (int m = 1; m < T; ++m)
                    if (distances[m] < distances[best])
                        best = m;
                if (in.BlendMode) {
                    const int bestThread = best;
                    const int64_t ds = distances[best];
                    for (size_t m = T; m < candidates.size(); ++m)
                        if (distances[m] < distances[best])
                            best = static_cast<int>(m);
                    // A blend must beat the thread by the preference factor. With preference 2 and
                    // a thread at distance 100, a blend at 40 wins (80) but one at 60 loses (120).
                    if (in.BlendPreference * distances[best] > ds)
                        best = bestThread;
                }
                cache.push_back({key, candidates[best].Colour});
                setUsed(best);
            }
            const int32_t thread = cache[e].Thread;
            const bool inside = method == 0 || insidePolygon(poly, x, y);
            if (inside)
                converted.SetPixel(x, y, thread);
            else if (in.FillOutside)
                converted.SetPixel(x, y, fill);
            // Runs for pixels outside the area too, so error crosses its border.
            dither(in, work, x, y, unq, thread);
        }
    }
    if (in.MergeColours)
        mergeRare(converted, in.MergeThreshold);

    LiteralResult result;
    std::vector<int32_t> seen;
    for (int x = 0; x < converted.Width(); ++x)
        for (int y = 0; y < converted.Height(); ++y)
            if (std::find(seen.begin(), seen.end(), converted.Pixel(x, y)) == seen.end())
                seen.push_back(converted.Pixel(x, y));
    result.ColourCount = static_cast<int32_t>(seen.size());
    // Merging may have removed colours, so the marks are rebuilt from those still in the picture.
    // Each colour counts for its first matching candidate only.
    if (in.MergeColours) {
        used.assign(T, false);
        for (int32_t colour : seen)
            for (size_t m = 0; m < candidates.size(); ++m)
                if (candidates[m].Colour == colour) {
                    setUsed(static_cast<int>(m));
                    break;
                }
    }
    result.ThreadsInUse = static_cast<int32_t>(std::count(used.begin(), used.end(), true));
    return result;
}
