#include "conversion/ConversionEngine.h"
#include "conversion/AreaMask.h"
#include "conversion/ColourQuantiser.h"
#include "conversion/RareColourMerge.h"
#include "conversion/ThreadMatcher.h"
#include "platform/Ansi.h"
#include "platform/Colour.h"
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace {
constexpr int32_t NoEntry = INT32_MIN;

// The thread colour chosen for each key colour met so far. Keys are quantised
// colours, so a direct table over the level triples serves when it is small;
// finer divisions use an open-addressed table keyed by the colour itself.
class KeyCache {
public:
    // Whether the key colours of `levels` levels a component fit a direct table.
    static bool Direct(int32_t levels) { return int64_t(levels) * levels * levels <= DirectLimit; }

    explicit KeyCache(int32_t levels) : levels_(levels)
    {
        if (Direct(levels)) {
            direct_.assign(static_cast<size_t>(levels) * levels * levels, NoEntry);
        } else {
            keys_.assign(InitialCapacity, -1);
            values_.assign(InitialCapacity, NoEntry);
        }
    }

    // The entry of a key with levels (kr, kg, kb) and colour `key`; a new entry holds NoEntry.
    int32_t& Entry(int32_t kr, int32_t kg, int32_t kb, int32_t key)
    {
        if (!direct_.empty())
            return direct_[(size_t(kr) * levels_ + kg) * levels_ + kb];
        if (2 * (used_ + 1) > keys_.size())
            grow();
        const size_t at = place(key);
        if (keys_[at] < 0) {
            keys_[at] = key;
            ++used_;
        }
        return values_[at];
    }

private:
    static constexpr int64_t DirectLimit = int64_t(1) << 22;
    static constexpr size_t InitialCapacity = size_t(1) << 16;

    size_t place(int32_t key) const
    {
        const size_t mask = keys_.size() - 1;
        size_t at = (uint32_t(key) * 2654435761u) & mask;
        while (keys_[at] >= 0 && keys_[at] != key)
            at = (at + 1) & mask;
        return at;
    }
    void grow()
    {
        std::vector<int32_t> oldKeys(keys_.size() * 2, -1), oldValues(values_.size() * 2, NoEntry);
        oldKeys.swap(keys_);
        oldValues.swap(values_);
        for (size_t i = 0; i < oldKeys.size(); ++i) {
            if (oldKeys[i] < 0)
                continue;
            const size_t at = place(oldKeys[i]);
            keys_[at] = oldKeys[i];
            values_[at] = oldValues[i];
        }
    }

    int32_t levels_;
    std::vector<int32_t> direct_;
    std::vector<int32_t> keys_, values_;
    size_t used_ = 0;
};

QString refusalFor(const ConversionInput& in)
{
    if (in.Source.Empty())
        return QStringLiteral("There is no picture to convert.");
    if (in.Threads.empty())
        return QStringLiteral("The thread list is empty.");
    const int32_t threads = static_cast<int32_t>(in.Threads.size());
    if (in.FillOutside && (in.FillIndex < 0 || in.FillIndex >= threads))
        return QStringLiteral("No fill colour is selected.");
    if (in.BlendMode) {
        for (const TweedColourData& blend : in.Blends) {
            const bool valid = !blend.Pairs.empty() && blend.Pairs[0].x() >= 0 && blend.Pairs[0].x() < threads
                               && blend.Pairs[0].y() >= 0 && blend.Pairs[0].y() < threads;
            if (!valid)
                return QStringLiteral("The blend %1 names a thread that is not in the thread list.")
                    .arg(platform::FromAnsi(blend.Blend.Number));
        }
    }
    return {};
}

// The source picture at the target size as colour values, row after row;
// a smaller size takes the nearest source pixel to each stitch's centre.
std::vector<int32_t> workingPicture(const platform::Bitmap& picture, int32_t width, int32_t height)
{
    const QImage source = picture.Image().format() == QImage::Format_RGB32
                              ? picture.Image()
                              : picture.Image().convertToFormat(QImage::Format_RGB32);
    const int32_t sw = source.width(), sh = source.height();
    std::vector<int32_t> work(static_cast<size_t>(width) * height);
    std::vector<int32_t> column(width);
    for (int32_t x = 0; x < width; ++x)
        column[x] = static_cast<int32_t>((int64_t(2 * x + 1) * sw) / (2 * int64_t(width)));
    for (int32_t y = 0; y < height; ++y) {
        const int32_t sy = static_cast<int32_t>((int64_t(2 * y + 1) * sh) / (2 * int64_t(height)));
        const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
        int32_t* out = work.data() + static_cast<size_t>(y) * width;
        if (width == sw) {
            for (int32_t x = 0; x < width; ++x)
                out[x] = platform::toColourValue(in[x]);
        } else {
            for (int32_t x = 0; x < width; ++x)
                out[x] = platform::toColourValue(in[column[x]]);
        }
    }
    return work;
}

// Polygon corners given on the source picture, moved onto a picture of another size.
std::vector<QPoint> scaledCorners(const std::vector<QPoint>& corners, int32_t sw, int32_t sh, int32_t w, int32_t h)
{
    if (sw == w && sh == h)
        return corners;
    std::vector<QPoint> scaled;
    scaled.reserve(corners.size());
    for (const QPoint& p : corners)
        scaled.emplace_back(static_cast<int>(std::floor(double(p.x()) * w / sw + 0.5)),
                            static_cast<int>(std::floor(double(p.y()) * h / sh + 0.5)));
    return scaled;
}

// The distinct colours of a picture, as colour values in ascending order.
std::vector<int32_t> distinctColours(const platform::Bitmap& picture)
{
    std::vector<uint64_t> seen(size_t(1) << 18, 0);
    for (int32_t y = 0; y < picture.Height(); ++y) {
        const QRgb* row = picture.ScanLine(y);
        for (int32_t x = 0; x < picture.Width(); ++x) {
            const uint32_t c = static_cast<uint32_t>(platform::toColourValue(row[x]));
            seen[c >> 6] |= uint64_t(1) << (c & 63);
        }
    }
    std::vector<int32_t> colours;
    for (size_t word = 0; word < seen.size(); ++word) {
        for (uint64_t bits = seen[word]; bits != 0; bits &= bits - 1)
            colours.push_back(static_cast<int32_t>(word * 64 + std::countr_zero(bits)));
    }
    return colours;
}
} // namespace

QString ConversionResult::CountText(bool blendMode) const
{
    if (!blendMode)
        return QStringLiteral("Actual # of Thread Colours   %1").arg(ColourCount);
    return QStringLiteral("Actual # of Blend Colours   %1, from %2 thread colours").arg(ColourCount).arg(ThreadsInUse);
}

ConversionResult ConversionEngine::Convert(const ConversionInput& in, platform::Bitmap& converted)
{
    ConversionResult result;
    const ColourQuantiser quantiser(in.Divisions);
    result.Divisions = quantiser.Divisions();
    result.Weights = in.Weights;
    result.WeightsReset = result.Weights.ApplyResetRule();
    result.Refusal = refusalFor(in);
    if (!result.Refusal.isEmpty())
        return result;

    // Area: a polygon with too few corners for its method means the full picture.
    int32_t method = in.SelectionMethod;
    const size_t corners = in.SelectionPolygon.size();
    if ((method == 2 && corners < 3) || ((method == 0 || method == 1) && corners != 4) || method < 0 || method > 2) {
        method = 0;
        result.AreaFellBack = true;
    }

    // Target size.
    const int32_t sw = in.Source.Width(), sh = in.Source.Height();
    int32_t width = sw, height = std::clamp(in.RequestedHeight, 1, sh);
    if (height != sh)
        width = std::clamp(in.RequestedWidth, 1, sw);
    std::vector<int32_t> work = workingPicture(in.Source, width, height);
    converted.SetSize(width, height);
    if (converted.Image().format() != QImage::Format_RGB32)
        converted.Image() = converted.Image().convertToFormat(QImage::Format_RGB32);

    std::vector<uint8_t> inside;
    if (method != 0)
        inside = AreaMask(scaledCorners(in.SelectionPolygon, sw, sh, width, height), width, height);

    const int32_t threadCount = static_cast<int32_t>(in.Threads.size());
    const QRgb fill = in.FillOutside ? platform::toQRgb(in.Threads[in.FillIndex].Colour) : 0;
    // A search for each key colour met, at most one for each stitch.
    const int64_t levels = quantiser.Levels();
    const int64_t searches = std::min(int64_t(width) * height, levels * levels * levels);
    const ThreadMatcher matcher(in.Threads, in.BlendMode ? in.Blends : std::span<const TweedColourData>(),
                                result.Weights, std::clamp(in.BlendPreference, 1, 4), searches);
    // With fine divisions nearly every stitch has a key colour of its own, and
    // a quick search answers sooner than a hashed table of answers would.
    std::optional<KeyCache> cache;
    if (KeyCache::Direct(quantiser.Levels()) || !matcher.QuickSearch())
        cache.emplace(quantiser.Levels());
    const ErrorDiffuser diffuser(in.DitherMethod, in.CustomDither);
    const int32_t fabric = in.FabricColour;
    std::vector<uint8_t> used(threadCount, 0);
    auto markUsed = [&](int32_t candidate) {
        used[matcher.FirstThread(candidate)] = 1;
        if (matcher.SecondThread(candidate) >= 0)
            used[matcher.SecondThread(candidate)] = 1;
    };

    int32_t fabricEntry = NoEntry;
    int32_t unremembered = NoEntry;
    for (int32_t y = 0; y < height; ++y) {
        int32_t* row = work.data() + static_cast<size_t>(y) * width;
        QRgb* out = converted.ScanLine(y);
        const uint8_t* insideRow = inside.empty() ? nullptr : inside.data() + static_cast<size_t>(y) * width;
        for (int32_t x = 0; x < width; ++x) {
            const int32_t c = row[x];
            const int32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
            int32_t sr = r, sg = g, sb = b, key = c;
            int32_t* entry = &fabricEntry;
            if (c != fabric) {
                sr = quantiser.Quantise(r);
                sg = quantiser.Quantise(g);
                sb = quantiser.Quantise(b);
                key = sr + 256 * sg + 65536 * sb;
                if (cache) {
                    entry = &cache->Entry(quantiser.Level(r), quantiser.Level(g), quantiser.Level(b), key);
                } else {
                    unremembered = NoEntry;
                    entry = &unremembered;
                }
            }
            if (*entry == NoEntry) {
                if (key == fabric && in.UserSelectsFabricColour) {
                    *entry = fabric;   // the chosen fabric stays fabric, even when no thread has its colour
                } else {
                    const int32_t chosen = matcher.Choose(sr, sg, sb);
                    *entry = matcher.Colour(chosen);
                    markUsed(chosen);
                }
            }
            const int32_t thread = *entry;
            if (insideRow == nullptr || insideRow[x] != 0)
                out[x] = platform::toQRgb(thread);
            else if (in.FillOutside)
                out[x] = fill;
            if (in.Dithering)
                diffuser.Diffuse(work.data(), width, height, x, y, fabric, r - (thread & 0xFF),
                                 g - ((thread >> 8) & 0xFF), b - ((thread >> 16) & 0xFF));
        }
    }

    const int32_t threshold = std::clamp(in.MergeThreshold, 2, 25);
    if (in.MergeColours)
        MergeRareColours(converted, threshold);

    const std::vector<int32_t> colours = distinctColours(converted);
    result.ColourCount = static_cast<int32_t>(colours.size());
    if (in.MergeColours) {
        // The threads in use are those of the finished picture's colours.
        std::fill(used.begin(), used.end(), 0);
        std::unordered_map<int32_t, int32_t> firstCandidate;
        for (int32_t m = 0; m < matcher.CandidateCount(); ++m)
            firstCandidate.try_emplace(matcher.Colour(m), m);
        for (int32_t colour : colours) {
            const auto it = firstCandidate.find(colour);
            if (it != firstCandidate.end())
                markUsed(it->second);
        }
    }
    result.ThreadsInUse = static_cast<int32_t>(std::count(used.begin(), used.end(), 1));
    result.Converted = true;
    return result;
}
