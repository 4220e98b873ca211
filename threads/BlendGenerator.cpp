/*
 * Walks every pair of threads once, keeps those close in hue, saturation and value, and averages
 * their colours. Each mix is tested first against the threads through ThreadGrid, then against the
 * blends made so far through byColour: it is dropped, joined to the oldest neighbouring blend or
 * added as a new one. The result depends on the order of the threads, since earlier blends claim
 * the colours around them. Names grow in the order pairs are found, while the pairs are sorted
 * only at the end.
 */
#include "threads/BlendGenerator.h"
#include "platform/PathText.h"
#include "threads/ColourMaths.h"
#include "threads/TextHelpers.h"
#include <algorithm>
#include <unordered_map>

namespace {

// Whether some thread lies within one step per channel of a colour: the
// threads' components are marked in a grid that covers 0..255 plus one step
// either side, the only values a candidate's neighbours can take.
class ThreadGrid {
public:
    // Holds 258 * 258 * 258 = 17,173,512 marks, all false at first. Threads outside -1..256 are
    // left out, as no mix in 0..255 can neighbour them.
    explicit ThreadGrid(const std::vector<DMCColourData>& threads) : marks_(size_t(kSide) * kSide * kSide)
    {
        for (const DMCColourData& t : threads)
            if (inGrid(t.Red) && inGrid(t.Green) && inGrid(t.Blue))
                marks_[cell(t.Red, t.Green, t.Blue)] = true;
    }
    // Needs r, g and b in 0..255: the 27 cells read then stay within -1..256, and no bounds are
    // checked here.
    bool Near(int r, int g, int b) const
    {
        for (int dr = -1; dr <= 1; ++dr)
            for (int dg = -1; dg <= 1; ++dg)
                for (int db = -1; db <= 1; ++db)
                    if (marks_[cell(r + dr, g + dg, b + db)])
                        return true;
        return false;
    }

private:
    static constexpr int kSide = 258;
    static bool inGrid(int c) { return c >= -1 && c <= 256; }
    // The + 1 moves component -1 to index 0, so (-1, -1, -1) is cell 0 and (256, 256, 256) the
    // last, 17,173,511.
    static size_t cell(int r, int g, int b) { return (size_t(r + 1) * kSide + size_t(g + 1)) * kSide + size_t(b + 1); }
    std::vector<bool> marks_;
};

// Unique only for components in 0..255: (10, 20, 30) gives 10 + 5120 + 1966080 = 1971210.
int32_t key(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// The oldest blend within one step per channel, or -1. No two blends lie
// within one step of each other, so each exact colour has at most one blend.
int nearestBlend(const std::unordered_map<int32_t, int>& blends, int r, int g, int b)
{
    int found = -1;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dg = -1; dg <= 1; ++dg)
            for (int db = -1; db <= 1; ++db) {
                const int cr = r + dr, cg = g + dg, cb = b + db;
                // Past the range, key would return another colour's number: red 256 with green 0
                // equals red 0 with green 1.
                if (cr < 0 || cr > 255 || cg < 0 || cg > 255 || cb < 0 || cb > 255)
                    continue;
                const auto it = blends.find(key(cr, cg, cb));
                if (it != blends.end() && (found < 0 || it->second < found))
                    found = it->second;
            }
    return found;
}

double spread(double a, double b) { return a > b ? a - b : b - a; }

// Left squared, since only the order of distances matters.
int64_t pairDistance(const DMCColourData& a, const DMCColourData& b)
{
    const int64_t dr = int64_t(a.Red) - b.Red, dg = int64_t(a.Green) - b.Green, db = int64_t(a.Blue) - b.Blue;
    return dr * dr + dg * dg + db * db;
}

} // namespace

BlendLimits BlendLimitsFromTexts(const std::string& hue, const std::string& saturation, const std::string& brightness)
{
    // These fallbacks are wider than the defaults in BlendLimits, which apply where a caller
    // builds the limits itself.
    return {AnsiToFloatDef(hue, 90.0), AnsiToFloatDef(saturation, 0.5), AnsiToFloatDef(brightness, 0.5)};
}

std::vector<TweedColourData> CalculateBlends(const std::vector<DMCColourData>& threads, const BlendLimits& limits,
                                             const std::function<void(int)>& progress)
{
    std::vector<TweedColourData> blends;
    blends.reserve(100000);
    const ThreadGrid grid(threads);
    std::unordered_map<int32_t, int> byColour;
    std::vector<int32_t> leading(threads.size());
    for (size_t i = 0; i < threads.size(); ++i)
        leading[i] = FirstInteger(threads[i].Number);

    const int n = int(threads.size());
    for (int i = 0; i + 1 < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const DMCColourData& a = threads[i];
            const DMCColourData& b = threads[j];
            double hue = spread(a.Hue, b.Hue);
            // Hue is a circle: 350 and 10 are 340 apart by subtraction, which becomes 20.
            if (hue > 180)
                hue = 360 - hue;
            // The limits are exclusive, so a limit of 0 lets no pair through. Negating the whole
            // test also drops a pair when a comparison involves NaN.
            if (!(hue < limits.MaxHueAngle && spread(a.Saturation, b.Saturation) < limits.MaxSaturationDifference &&
                  spread(a.Value, b.Value) < limits.MaxBrightnessDifference))
                continue;

            // With leading values 939 and 310 at positions 0 and 1, the thread with 310 comes
            // first and the pair is stored as (1, 0). On a tie the file order stands.
            const bool iFirst = leading[i] <= leading[j];
            const int first = iFirst ? i : j, second = iFirst ? j : i;
            const rgbvalues c1 = SplitColour(threads[first].Colour);
            const rgbvalues c2 = SplitColour(threads[second].Colour);
            const rgbvalues mix = AverageColour(c1.Red, c1.Green, c1.Blue, c2.Red, c2.Green, c2.Blue);
            if (grid.Near(mix.Red, mix.Green, mix.Blue))
                continue;

            const std::string numbers = platform::JoinStored(threads[first].Number, " + ", threads[second].Number);
            const int existing = nearestBlend(byColour, mix.Red, mix.Green, mix.Blue);
            if (existing >= 0) {
                std::string& name = blends[existing].Blend.Name;
                if (platform::IsStoredAsUtf8(name) || platform::IsStoredAsUtf8(numbers))
                    name = platform::JoinStored(name, " and ", numbers);
                else
                    name += " and " + numbers;
                // The blend keeps the colour of its first pair, though this pair's own mix may
                // differ from it by one step per channel.
                blends[existing].Pairs.emplace_back(first, second);
                continue;
            }

            TweedColourData blend;
            DMCColourData& d = blend.Blend;
            d.Number = platform::JoinStored(threads[first].Number, "+", threads[second].Number);
            d.Name = platform::JoinStored("Blend of", " ", numbers);
            d.AnchorNumber = "No Equivalent";
            d.Red = mix.Red;
            d.Green = mix.Green;
            d.Blue = mix.Blue;
            d.Colour = MakeColour(mix.Red, mix.Green, mix.Blue);
            d.Dark = IsDarkColour(mix.Red, mix.Green, mix.Blue);
            const hsvvalues hsv = RGBToHSV(mix.Red, mix.Green, mix.Blue);
            d.Hue = hsv.Hue;
            d.Saturation = hsv.Saturation;
            d.Value = hsv.Value;
            blend.Pairs.emplace_back(first, second);
            // Stored under MakeColour's value but looked up through key, so both must pack the
            // channels alike, red lowest and blue highest.
            byColour.emplace(d.Colour, int(blends.size()));
            blends.push_back(std::move(blend));
            if (progress && blends.size() % 1000 == 0)
                progress(int(blends.size()));
        }
    }

    // Bubbling neighbours on a strictly smaller distance is a stable sort.
    for (TweedColourData& blend : blends)
        std::stable_sort(blend.Pairs.begin(), blend.Pairs.end(), [&threads](const QPoint& p, const QPoint& q) {
            // Only Pairs is reordered: the blend's Number, Name and colour still come from the
            // pair found first, which may no longer be at the front.
            return pairDistance(threads[p.x()], threads[p.y()]) < pairDistance(threads[q.x()], threads[q.y()]);
        });
    return blends;
}
