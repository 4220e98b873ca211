#include "conversion/ConversionEngine.h"
#include "conversion/AreaMask.h"
#include "conversion/ColourQuantiser.h"
#include "conversion/RareColourMerge.h"
#include "conversion/ThreadMatcher.h"
#include "platform/Ansi.h"
#include "platform/Colour.h"
#include "platform/PathText.h"
#include "platform/NameDirection.h"
#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <latch>
#include <optional>
#include <thread>
#include <unordered_map>
#ifdef __linux__
#include <sched.h>
#endif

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
                    .arg(platform::Isolated(platform::TextFromStored(blend.Blend.Number)));
        }
    }
    return {};
}

// The source picture at the target size as colour values, one row at a
// time; a smaller size takes the nearest source pixel to each stitch's centre.
class WorkingRows {
public:
    WorkingRows(const platform::Bitmap& picture, int32_t width, int32_t height)
        : source_(picture.Image().format() == QImage::Format_RGB32
                      ? picture.Image()
                      : picture.Image().convertToFormat(QImage::Format_RGB32)),
          width_(width), height_(height), column_(width)
    {
        for (int32_t x = 0; x < width; ++x)
            column_[x] = static_cast<int32_t>((int64_t(2 * x + 1) * source_.width()) / (2 * int64_t(width)));
    }

    void Load(int32_t y, int32_t* out) const
    {
        const int32_t sy = static_cast<int32_t>((int64_t(2 * y + 1) * source_.height()) / (2 * int64_t(height_)));
        const QRgb* in = reinterpret_cast<const QRgb*>(source_.constScanLine(sy));
        if (width_ == source_.width()) {
            for (int32_t x = 0; x < width_; ++x)
                out[x] = platform::toColourValue(in[x]);
        } else {
            for (int32_t x = 0; x < width_; ++x)
                out[x] = platform::toColourValue(in[column_[x]]);
        }
    }

private:
    const QImage source_;
    int32_t width_, height_;
    std::vector<int32_t> column_;
};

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

// The processors this process may run on that no other thread wants at the
// moment. A shared pass pays only on idle processors: a worker whose
// processor is taken stalls every row below its own.
int32_t idleProcessors()
{
    int32_t processors = std::max(1, static_cast<int32_t>(std::thread::hardware_concurrency()));
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        processors = std::max(1, CPU_COUNT(&set));
    // The fourth field of the load figures: threads runnable now (this one
    // among them) / threads in all.
    if (FILE* load = std::fopen("/proc/loadavg", "r")) {
        double minute = 0, five = 0, fifteen = 0;
        int running = 0, all = 0;
        if (std::fscanf(load, "%lf %lf %lf %d/%d", &minute, &five, &fifteen, &running, &all) == 5 && running > 1)
            processors = std::max(1, processors - (running - 1));
        std::fclose(load);
    }
#endif
    return processors;
}

// Pictures of fewer stitches convert faster than threads start, and rows
// narrower than this leave the threads waiting for one another.
constexpr int64_t SharedPassStitches = int64_t(1) << 15;
constexpr int32_t SharedPassWidth = 256;
// Stitches a row converts between reports of its progress to the row below.
constexpr int32_t ProgressStep = 32;
// A stitch takes its error from the row above up to two columns to its
// right, and passes error up to two columns on: a row may convert column x
// once the row above has converted columns up to x + 4, and every addition
// to a stitch then comes in the order of a pass row after row. The rows keep
// farther apart than that, so that the memory the row above still writes
// is not the memory the row below works on.
constexpr int32_t RowLead = 96;

// How far a row has come, for the row below to wait on; each on a cache line of its own.
struct alignas(64) RowProgress {
    std::atomic<int32_t> Done{0};       // stitches converted
    std::atomic<int32_t> Sleepers{0};   // threads asleep until Done grows

    void Report(int32_t done)
    {
        Done.store(done, std::memory_order_seq_cst);
        if (Sleepers.load(std::memory_order_seq_cst) != 0)
            Done.notify_all();
    }
    // Spins a little, then sleeps, leaving the processor to the thread that is
    // to report (on a busy machine it may be waiting for one).
    void Await(int32_t wanted)
    {
        for (int spins = 0; spins < 512; ++spins) {
            if (Done.load(std::memory_order_acquire) >= wanted)
                return;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        Sleepers.fetch_add(1, std::memory_order_seq_cst);
        for (int32_t now = Done.load(std::memory_order_seq_cst); now < wanted; now = Done.load(std::memory_order_seq_cst))
            Done.wait(now, std::memory_order_seq_cst);
        Sleepers.fetch_sub(1, std::memory_order_relaxed);
    }
};

// The distinct colours of a picture, as colour values in ascending order.
std::vector<int32_t> distinctColours(const platform::Bitmap& picture)
{
    std::vector<uint64_t> seen(size_t(1) << 18, 0);
    const int32_t width = picture.Width(), height = picture.Height();
    for (int32_t y = 0; y < height; ++y) {
        const QRgb* row = picture.ScanLine(y);
        for (int32_t x = 0; x < width; ++x) {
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

QSize ConversionEngine::TargetSize(const ConversionInput& in)
{
    const int32_t sw = in.Source.Width(), sh = in.Source.Height();
    const int32_t height = std::clamp(in.RequestedHeight, 1, std::max(sh, 1));
    return QSize(height != sh ? std::clamp(in.RequestedWidth, 1, std::max(sw, 1)) : sw, height);
}

QSize ConversionEngine::LargestSize(QSize source, int64_t stitches)
{
    const int64_t sw = std::max(source.width(), 1), sh = std::max(source.height(), 1);
    // The height the edits give a width: the source's proportion, rounded.
    const auto heightFor = [&](int64_t w) { return std::max<int64_t>(1, (2 * sh * w + sw) / (2 * sw)); };
    int64_t width = std::min<int64_t>(sw, int64_t(std::sqrt(double(std::max<int64_t>(stitches, 1)) * sw / sh)) + 1);
    while (width > 1 && width * heightFor(width) > stitches)
        --width;
    return QSize(int(width), int(std::min(sh, heightFor(width))));
}

QString ConversionEngine::SizeRefusal(QSize size, QSize source, int64_t stitches)
{
    if (int64_t(size.width()) * size.height() <= stitches)
        return {};
    const QSize largest = LargestSize(source, stitches);
    return QStringLiteral("A converted picture of %1 x %2 stitches needs more memory than is left beside the chart: "
                          "the largest that fits is %3 x %4.")
        .arg(size.width())
        .arg(size.height())
        .arg(largest.width())
        .arg(largest.height());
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

    // Target size, within the memory the chart leaves.
    const int32_t sw = in.Source.Width(), sh = in.Source.Height();
    const QSize target = TargetSize(in);
    const int32_t width = target.width(), height = target.height();
    result.Refusal = SizeRefusal(target, QSize(sw, sh), in.LargestStitches);
    if (!result.Refusal.isEmpty())
        return result;
    const WorkingRows source(in.Source, width, height);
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

    // One worker's share of the pass: the used flags it set and the answer
    // for the fabric colour, which it keeps beside the cache.
    struct Worker {
        std::vector<uint8_t> Used;
        int32_t FabricEntry = NoEntry;
    };
    auto markUsed = [&](std::vector<uint8_t>& used, int32_t candidate) {
        used[matcher.FirstThread(candidate)] = 1;
        if (matcher.SecondThread(candidate) >= 0)
            used[matcher.SecondThread(candidate)] = 1;
    };
    // The rows of the converted picture, found before threads share them.
    std::vector<QRgb*> outRows(static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        outRows[y] = converted.ScanLine(y);
    // Rows share the pass along a wavefront: each worker converts every
    // workers-th row, a little behind the row above. Passes that search for
    // every stitch share it; with a cache the pass is quick alone. The
    // randomised kernels draw from the one generator in the pass's order:
    // those passes run alone.
    const bool worthSharing = int64_t(width) * height >= SharedPassStitches && width >= SharedPassWidth;
    int32_t workers = in.Workers > 0 ? in.Workers : (worthSharing ? idleProcessors() : 1);
    const bool randomised = in.Dithering && (diffuser.Method() == 6 || diffuser.Method() == 7);
    if (randomised || cache)
        workers = 1;
    workers = std::min(workers, height);
    // The working picture: the source's colours, to which the error of the
    // stitches converted is added. Only the rows in work and the two below
    // each are kept, in a ring: each row, as it starts, loads the row two
    // below it into the place of a row that is finished.
    const int32_t ringRows = workers + 3;
    std::vector<int32_t> ring(static_cast<size_t>(ringRows) * width);
    auto workingRow = [&](int32_t y) {
        return y < height ? ring.data() + static_cast<size_t>(y % ringRows) * width : nullptr;
    };
    auto startRow = [&](int32_t y) {
        if (y + 2 < height)
            source.Load(y + 2, workingRow(y + 2));
    };
    for (int32_t y = 0; y < std::min(height, 2); ++y)
        source.Load(y, workingRow(y));
    // Converts the stitches x0..x1 - 1 of row y.
    auto convertStitches = [&](Worker& worker, int32_t y, int32_t x0, int32_t x1) {
        // Copies of what every stitch reads: the stores to the picture's rows
        // might otherwise, for all the compiler knows, change them.
        const int32_t fabricColour = fabric, pictureWidth = width;
        const bool dithering = in.Dithering, fillOutside = in.FillOutside;
        KeyCache* const keys = cache ? &*cache : nullptr;
        int32_t* const rows[3] = {workingRow(y), workingRow(y + 1), workingRow(y + 2)};
        int32_t* row = rows[0];
        QRgb* out = outRows[y];
        const uint8_t* insideRow = inside.empty() ? nullptr : inside.data() + static_cast<size_t>(y) * width;
        for (int32_t x = x0; x < x1; ++x) {
            const int32_t c = row[x];
            const int32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
            int32_t sr = r, sg = g, sb = b, key = c;
            int32_t unremembered = NoEntry;
            int32_t* entry = &worker.FabricEntry;
            if (c != fabricColour) {
                sr = quantiser.Quantise(r);
                sg = quantiser.Quantise(g);
                sb = quantiser.Quantise(b);
                key = sr + 256 * sg + 65536 * sb;
                entry = keys ? &keys->Entry(quantiser.Level(r), quantiser.Level(g), quantiser.Level(b), key)
                             : &unremembered;
            }
            int32_t thread = *entry;
            if (thread == NoEntry) {
                if (key == fabricColour && in.UserSelectsFabricColour) {
                    thread = fabricColour;   // the chosen fabric stays fabric, even when no thread has its colour
                } else {
                    const int32_t chosen = matcher.Choose(sr, sg, sb);
                    thread = matcher.Colour(chosen);
                    markUsed(worker.Used, chosen);
                }
                *entry = thread;
            }
            if (insideRow == nullptr || insideRow[x] != 0)
                out[x] = platform::toQRgb(thread);
            else if (fillOutside)
                out[x] = fill;
            if (dithering)
                diffuser.Diffuse(rows, pictureWidth, x, fabricColour, r - (thread & 0xFF), g - ((thread >> 8) & 0xFF),
                                 b - ((thread >> 16) & 0xFF));
        }
    };

    std::vector<Worker> shares(static_cast<size_t>(workers), Worker{std::vector<uint8_t>(threadCount, 0)});
    if (workers == 1) {
        for (int32_t y = 0; y < height; ++y) {
            startRow(y);
            convertStitches(shares[0], y, 0, width);
        }
    } else {
        std::vector<RowProgress> progress(static_cast<size_t>(height));
        // The candidates of every block of the colour cube are found first,
        // shared out, so that no search waits on another's finding.
        std::atomic<int32_t> nextPart{0};
        std::latch blocksFound(workers);
        auto convertRows = [&](int32_t first) {
            for (int32_t part = nextPart++; part < matcher.BlockParts(); part = nextPart++)
                matcher.PrepareBlocks(part);
            blocksFound.arrive_and_wait();
            for (int32_t y = first; y < height; y += workers) {
                // Every row above y - workers is finished (each row began
                // after the row above it), the one whose place row y + 2 takes among them.
                startRow(y);
                for (int32_t x0 = 0; x0 < width; x0 += ProgressStep) {
                    const int32_t x1 = std::min(x0 + ProgressStep, width);
                    if (y > 0)
                        progress[y - 1].Await(std::min(x1 + RowLead, width));
                    convertStitches(shares[first], y, x0, x1);
                    progress[y].Report(x1);
                }
            }
        };
        std::vector<std::thread> helpers;
        for (int32_t w = 1; w < workers; ++w)
            helpers.emplace_back(convertRows, w);
        convertRows(0);
        for (std::thread& helper : helpers)
            helper.join();
    }
    std::vector<uint8_t> used(threadCount, 0);
    for (const Worker& share : shares)
        for (int32_t t = 0; t < threadCount; ++t)
            used[t] |= share.Used[t];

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
                markUsed(used, it->second);
        }
    }
    result.ThreadsInUse = static_cast<int32_t>(std::count(used.begin(), used.end(), 1));
    result.Converted = true;
    return result;
}
