#include "tests/conversion/TreeMatcher.h"
#include "threads/ColourMaths.h"
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <mutex>
#include <numeric>

namespace {
// Blocks of 32 and of 16 levels of each component, each taking its
// candidates from the block around it; the searches use blocks of 8.
constexpr int32_t OuterShifts[2] = {5, 4};
constexpr int32_t FineShift = 3;
// About where searching blocks begins to pay.
constexpr int64_t BlockSearches = 30000;

// Candidate lists are kept in stores of this many values, never moved once written.
constexpr size_t StoreSize = size_t(1) << 16;

// The least weighted squared difference of (r, g, b) from n colours given
// component by component, in 32 bits; a loop the compiler spreads over vector
// lanes, the widest the processor has.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
int32_t leastDifference(const int32_t* red, const int32_t* green, const int32_t* blue, uint32_t n, int32_t r,
                        int32_t g, int32_t b, int32_t wr, int32_t wg, int32_t wb)
{
    int32_t least = INT32_MAX;
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t dr = r - red[i], dg = g - green[i], db = b - blue[i];
        least = std::min(least, dr * dr * wr + dg * dg * wg + db * db * wb);
    }
    return least;
}

size_t blockIndex(int32_t r, int32_t g, int32_t b, int32_t shift)
{
    const size_t side = size_t(256 >> shift);
    return (size_t(r >> shift) * side + size_t(g >> shift)) * side + size_t(b >> shift);
}
} // namespace

// The candidates of the blocks met so far. A fine block's list, once
// published, stays where it is, so searches read it without a lock; finding a
// new block's list takes the lock.
struct TreeMatcher::Blocks {
    std::vector<int32_t> allThreads;
    std::mutex finding;   // guards all below except the loads of `fine`'s runs
    std::vector<std::vector<int32_t>> outer[2];
    std::vector<int32_t> scratch;
    std::vector<int64_t> ranks;
    // For each fine block, null until found: its candidates' red values, then
    // their green, their blue and their thread positions, `Count` of each.
    struct Fine {
        std::atomic<const int32_t*> Run{nullptr};
        uint32_t Count = 0;
    };
    std::vector<Fine> fine;
    std::vector<std::unique_ptr<int32_t[]>> stores;
    int32_t* free = nullptr;
    size_t left = 0;
    // The lists found ahead of the searches, one store for each block of 32.
    std::vector<std::vector<int32_t>> partStores;
};

TreeMatcher::TreeMatcher(TreeMatcher&&) noexcept = default;
TreeMatcher::~TreeMatcher() = default;

TreeMatcher::TreeMatcher(std::span<const DMCColourData> threads, std::span<const TweedColourData> blends,
                             const ConversionWeights& weights, int32_t blendPreference, int64_t searches)
    : threads_(static_cast<int32_t>(threads.size())),
      preference_(blendPreference),
      wRed_(weights.Red), wGreen_(weights.Green), wBlue_(weights.Blue), wOverall_(weights.RGB),
      hsbOn_(weights.HSBTermOn()),
      wHue_(weights.Hue / 100), wSaturation_(weights.Saturation / 100), wBrightness_(weights.Brightness / 100),
      wHSB_(weights.HSB / 100)
{
    const size_t count = threads.size() + blends.size();
    for (auto* v : {&red_, &green_, &blue_, &colour_, &firstThread_, &secondThread_})
        v->reserve(count);
    for (auto* v : {&hue_, &saturation_, &value_})
        v->reserve(count);
    auto add = [this](const DMCColourData& c, int32_t first, int32_t second) {
        red_.push_back(c.Red);
        green_.push_back(c.Green);
        blue_.push_back(c.Blue);
        colour_.push_back(c.Colour);
        hue_.push_back(c.Hue);
        saturation_.push_back(c.Saturation);
        value_.push_back(c.Value);
        firstThread_.push_back(first);
        secondThread_.push_back(second);
    };
    for (int32_t i = 0; i < threads_; ++i)
        add(threads[i], i, -1);
    for (const TweedColourData& blend : blends)
        add(blend.Blend, blend.Pairs.at(0).x(), blend.Pairs.at(0).y());

    // Without the hue term, and with weights that never make a distance
    // shrink as colours part, the distance grows with the weighted squared
    // difference and the trees give the linear search's answer.
    useTrees_ = !hsbOn_ && wRed_ >= 0 && wGreen_ >= 0 && wBlue_ >= 0 && wOverall_ >= 0;
    if (useTrees_) {
        std::vector<ColourTree::Point> t, b;
        for (int32_t i = 0; i < CandidateCount(); ++i)
            (i < threads_ ? t : b).push_back({red_[i], green_[i], blue_[i], i});
        blendTree_ = ColourTree(std::move(b));
        // The blocks' candidates cost some thousand searches of the tree to
        // find, and then a search costs a fifth of a tree search.
        useBlocks_ = searches >= BlockSearches;
        if (useBlocks_) {
            blocks_ = std::make_unique<Blocks>();
            blocks_->allThreads.resize(size_t(threads_));
            std::iota(blocks_->allThreads.begin(), blocks_->allThreads.end(), 0);
            for (int level = 0; level < 2; ++level)
                blocks_->outer[level].resize(size_t(1) << (3 * (8 - OuterShifts[level])));
            const size_t fine = size_t(1) << (3 * (8 - FineShift));
            blocks_->fine = std::vector<Blocks::Fine>(fine);
            blocks_->partStores.resize(size_t(BlockParts()));
            narrow_ = 65025 * (wRed_ + wGreen_ + wBlue_) <= INT32_MAX;
        } else {
            threadTree_ = ColourTree(std::move(t));
        }
    }
}

int64_t TreeMatcher::Distance(int32_t candidate, int32_t r, int32_t g, int32_t b) const
{
    const hsvvalues h = RGBToHSV(r, g, b);
    return distance(candidate, r, g, b, {h.Hue, h.Saturation, h.Value});
}

int64_t TreeMatcher::distance(int32_t m, int32_t r, int32_t g, int32_t b, const PixelHSV& hsv) const
{
    // 64-bit products: the same results as 32-bit ones for weights up to 100,
    // and no overflow above.
    const int64_t dr = r - red_[m], dg = g - green_[m], db = b - blue_[m];
    const int64_t s = dr * dr * wRed_ + dg * dg * wGreen_ + db * db * wBlue_;
    int64_t d = s * wOverall_ / 10000;
    if (hsbOn_) {
        double dh = hsv.Hue > hue_[m] ? hsv.Hue - hue_[m] : hue_[m] - hsv.Hue;
        if (dh > 180)
            dh = 360 - dh;
        const double ds = hsv.Saturation - saturation_[m];
        const double dv = hsv.Value - value_[m];
        const double e = ds * ds * wSaturation_ + (dh / 180) * (dh / 180) * wHue_ + dv * dv * wBrightness_;
        d += static_cast<int64_t>(std::trunc(e * wHSB_ * 65536));
    }
    return d;
}

int32_t TreeMatcher::preferThread(int32_t thread, int64_t threadDistance, int32_t best, int64_t bestDistance) const
{
    if (best == thread || preference_ * bestDistance > threadDistance)
        return thread;
    return best;
}

int32_t TreeMatcher::Choose(int32_t r, int32_t g, int32_t b) const
{
    return useTrees_ ? chooseTree(r, g, b) : chooseLinear(r, g, b);
}

int32_t TreeMatcher::chooseLinear(int32_t r, int32_t g, int32_t b) const
{
    PixelHSV hsv{0, 0, 0};
    if (hsbOn_) {
        const hsvvalues h = RGBToHSV(r, g, b);
        hsv = {h.Hue, h.Saturation, h.Value};
    }
    int32_t best = 0;
    int64_t bestDistance = distance(0, r, g, b, hsv);
    for (int32_t m = 1; m < threads_; ++m) {
        const int64_t d = distance(m, r, g, b, hsv);
        if (d < bestDistance) {
            bestDistance = d;
            best = m;
        }
    }
    const int32_t thread = best;
    const int64_t threadDistance = bestDistance;
    for (int32_t m = threads_; m < CandidateCount(); ++m) {
        const int64_t d = distance(m, r, g, b, hsv);
        if (d < bestDistance) {
            bestDistance = d;
            best = m;
        }
    }
    return preferThread(thread, threadDistance, best, bestDistance);
}

// A thread nearest to some colour of a block is, at the block's point
// nearest to it, no farther than the farthest point of the block is from some
// other thread: those are the block's candidates. Ranks grow with distances,
// so the candidates keep every thread of equal rank too. `from` holds the
// threads to choose from (in thread order), which must hold every thread that
// may be nearest to a colour of the block.
void TreeMatcher::blockCandidates(int32_t r, int32_t g, int32_t b, int32_t shift, const std::vector<int32_t>& from,
                                    std::vector<int32_t>& candidates, std::vector<int64_t>& nearest) const
{
    const int32_t lo[3] = {r >> shift << shift, g >> shift << shift, b >> shift << shift};
    const int32_t side = 1 << shift;
    const int64_t w[3] = {wRed_, wGreen_, wBlue_};
    nearest.clear();
    int64_t bound = ColourTree::NoRank;
    for (const int32_t m : from) {
        const int32_t c[3] = {red_[m], green_[m], blue_[m]};
        int64_t near = 0, far = 0;
        for (int k = 0; k < 3; ++k) {
            const int64_t hi = lo[k] + side - 1;
            const int64_t gap = c[k] < lo[k] ? lo[k] - c[k] : (c[k] > hi ? c[k] - hi : 0);
            const int64_t reach = std::max<int64_t>(c[k] - lo[k], hi - c[k]);
            near += w[k] * gap * gap;
            far += w[k] * reach * reach;
        }
        nearest.push_back(near);
        bound = std::min(bound, far);
    }
    // The largest distance whose rank is no more than the bound's.
    if (wOverall_ > 0)
        bound = ((bound * wOverall_ / 10000 + 1) * 10000 - 1) / wOverall_;
    else
        bound = ColourTree::NoRank;   // every distance ranks 0
    candidates.clear();
    for (size_t i = 0; i < from.size(); ++i)
        if (nearest[i] <= bound)
            candidates.push_back(from[i]);
}

// The candidates of the fine block of (r, g, b) into `candidates`, and those
// of the blocks around it where they are not found yet.
void TreeMatcher::fineCandidates(int32_t r, int32_t g, int32_t b, std::vector<int32_t>& candidates,
                                   std::vector<int64_t>& ranks) const
{
    Blocks& k = *blocks_;
    const std::vector<int32_t>* from = &k.allThreads;
    for (int level = 0; level < 2; ++level) {
        std::vector<int32_t>& outer = k.outer[level][blockIndex(r, g, b, OuterShifts[level])];
        if (outer.empty())
            blockCandidates(r, g, b, OuterShifts[level], *from, outer, ranks);
        from = &outer;
    }
    blockCandidates(r, g, b, FineShift, *from, candidates, ranks);
}

// Writes the candidates' red values, then their green, blue and positions, and publishes them.
void TreeMatcher::publishFineBlock(size_t at, const int32_t* candidates, size_t n, int32_t* run) const
{
    for (size_t i = 0; i < n; ++i) {
        const int32_t m = candidates[i];
        run[i] = red_[m];
        run[n + i] = green_[m];
        run[2 * n + i] = blue_[m];
        run[3 * n + i] = m;
    }
    blocks_->fine[at].Count = static_cast<uint32_t>(n);
    blocks_->fine[at].Run.store(run, std::memory_order_release);
}

int32_t TreeMatcher::BlockParts() const
{
    return useBlocks_ ? int32_t(1) << (3 * (8 - OuterShifts[0])) : 0;
}

void TreeMatcher::PrepareBlocks(int32_t part) const
{
    Blocks& k = *blocks_;
    const int32_t side = 256 >> OuterShifts[0];
    const int32_t r0 = part / (side * side) << OuterShifts[0], g0 = part / side % side << OuterShifts[0],
                  b0 = part % side << OuterShifts[0];
    std::vector<int32_t> lists, candidates;
    std::vector<int64_t> ranks;
    std::vector<std::pair<size_t, size_t>> blocks;   // fine block, candidates in `lists`
    for (int32_t r = r0; r < r0 + (1 << OuterShifts[0]); r += 1 << FineShift)
        for (int32_t g = g0; g < g0 + (1 << OuterShifts[0]); g += 1 << FineShift)
            for (int32_t b = b0; b < b0 + (1 << OuterShifts[0]); b += 1 << FineShift) {
                fineCandidates(r, g, b, candidates, ranks);
                blocks.emplace_back(blockIndex(r, g, b, FineShift), candidates.size());
                lists.insert(lists.end(), candidates.begin(), candidates.end());
            }
    std::vector<int32_t>& store = k.partStores[size_t(part)];
    store.resize(4 * lists.size());
    size_t first = 0;
    for (const auto& [at, n] : blocks) {
        publishFineBlock(at, lists.data() + first, n, store.data() + 4 * first);
        first += n;
    }
}

// The candidates of the fine block of (r, g, b), found on its first search.
const int32_t* TreeMatcher::fineBlock(int32_t r, int32_t g, int32_t b, uint32_t& count) const
{
    Blocks& k = *blocks_;
    Blocks::Fine& block = k.fine[blockIndex(r, g, b, FineShift)];
    const int32_t* found = block.Run.load(std::memory_order_acquire);
    if (found == nullptr) {
        const std::lock_guard<std::mutex> lock(k.finding);
        found = block.Run.load(std::memory_order_relaxed);
        if (found == nullptr) {
            fineCandidates(r, g, b, k.scratch, k.ranks);
            const size_t n = k.scratch.size();
            if (k.left < 4 * n) {
                k.left = std::max(StoreSize, 4 * n);
                k.stores.push_back(std::make_unique<int32_t[]>(k.left));
                k.free = k.stores.back().get();
            }
            int32_t* run = k.free;
            k.free += 4 * n;
            k.left -= 4 * n;
            publishFineBlock(blockIndex(r, g, b, FineShift), k.scratch.data(), n, run);
            found = run;
        }
    }
    count = block.Count;
    return found;
}

// The first thread of least distance, as the linear search finds it.
int32_t TreeMatcher::nearestThread(int32_t r, int32_t g, int32_t b, int64_t& rank) const
{
    uint32_t n = 0;
    const int32_t* red = fineBlock(r, g, b, n);
    const int32_t *green = red + n, *blue = green + n, *index = blue + n;
    if (narrow_) {
        // The least weighted squared difference first, in a loop without
        // branches or divisions; then the first candidate of the same rank,
        // whose difference is at most the largest of that rank.
        const int32_t wr = static_cast<int32_t>(wRed_), wg = static_cast<int32_t>(wGreen_),
                      wb = static_cast<int32_t>(wBlue_);
        auto difference = [&](uint32_t i) {
            const int32_t dr = r - red[i], dg = g - green[i], db = b - blue[i];
            return dr * dr * wr + dg * dg * wg + db * db * wb;
        };
        const int32_t least = leastDifference(red, green, blue, n, r, g, b, wr, wg, wb);
        rank = int64_t(least) * wOverall_ / 10000;
        const int64_t bound = wOverall_ > 0 ? ((rank + 1) * 10000 - 1) / wOverall_ : INT64_MAX;
        for (uint32_t i = 0;; ++i)
            if (difference(i) <= bound)
                return index[i];
    }
    int32_t best = 0;
    rank = ColourTree::NoRank;
    for (uint32_t i = 0; i < n; ++i) {
        const int64_t dr = r - red[i], dg = g - green[i], db = b - blue[i];
        const int64_t k = (dr * dr * wRed_ + dg * dg * wGreen_ + db * db * wBlue_) * wOverall_ / 10000;
        if (k < rank) {
            rank = k;
            best = index[i];
        }
    }
    return best;
}

int32_t TreeMatcher::chooseTree(int32_t r, int32_t g, int32_t b) const
{
    const ColourTree::Weights w{wRed_, wGreen_, wBlue_};
    const int64_t overall = wOverall_;
    auto rank = [overall](int64_t s) { return s * overall / 10000; };
    int64_t bestDistance = ColourTree::NoRank;
    int32_t best = ColourTree::NoIndex;
    if (useBlocks_)
        best = nearestThread(r, g, b, bestDistance);
    else
        threadTree_.Nearest(r, g, b, w, rank, bestDistance, best);
    const int32_t thread = best;
    const int64_t threadDistance = bestDistance;
    // Blends come after every thread, so one replaces the thread only when strictly nearer.
    blendTree_.Nearest(r, g, b, w, rank, bestDistance, best);
    return preferThread(thread, threadDistance, best, bestDistance);
}
