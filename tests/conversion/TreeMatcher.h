#pragma once
// The thread search the conversion used before its grid: k-d trees over the
// threads and the blends, and lists of the threads that may be nearest to
// each block of 8 levels a side. Kept as the reference the grid must agree
// with, stitch for stitch.
#include "tests/conversion/ColourTree.h"
#include "conversion/ConversionWeights.h"
#include "common/Stitchstructures.h"
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The candidate search of a conversion: the threads first, then (in blend
// mode) the blends, each searched with the weighted colour distance; the first
// candidate of least distance wins, and a blend is taken only when it is
// strictly nearer than every thread and the preference for single threads
// times its distance does not exceed the best thread's distance.
class TreeMatcher {
public:
    // `weights` are used as given (the reset rule already applied). The blends'
    // pairs must name threads of `threads` (the engine checks this).
    // `searches` is about how many searches will be asked for: many pay for
    // finding the candidates of each part of the colour cube once.
    TreeMatcher(std::span<const DMCColourData> threads, std::span<const TweedColourData> blends,
                  const ConversionWeights& weights, int32_t blendPreference, int64_t searches = 0);

    // The candidate chosen for the search components (r, g, b): an index below
    // ThreadCount() names a thread, one above a blend (index - ThreadCount()).
    int32_t Choose(int32_t r, int32_t g, int32_t b) const;

    int32_t ThreadCount() const { return threads_; }
    int32_t CandidateCount() const { return static_cast<int32_t>(colour_.size()); }
    int32_t Colour(int32_t candidate) const { return colour_[candidate]; }
    // The threads a candidate uses: a thread itself (second -1), or a blend's first pair.
    int32_t FirstThread(int32_t candidate) const { return firstThread_[candidate]; }
    int32_t SecondThread(int32_t candidate) const { return secondThread_[candidate]; }

    // The distance of one candidate, as the search computes it.
    int64_t Distance(int32_t candidate, int32_t r, int32_t g, int32_t b) const;

    // A search costs a few candidates' distances, little enough to run once
    // for every stitch rather than remember answers in a large table.
    bool QuickSearch() const { return useBlocks_; }

    // Searches that look up blocks of the colour cube find each block's
    // candidates on its first search, one block at a time. Threads that are
    // to share many searches may find them ahead, each calling PrepareBlocks
    // for its share of the parts 0..BlockParts() - 1, before any searches.
    int32_t BlockParts() const;
    void PrepareBlocks(int32_t part) const;

    // Choose may be called from several threads at once.
    TreeMatcher(TreeMatcher&&) noexcept;
    ~TreeMatcher();

private:
    struct PixelHSV {
        double Hue, Saturation, Value;
    };
    int64_t distance(int32_t m, int32_t r, int32_t g, int32_t b, const PixelHSV& hsv) const;
    int32_t chooseLinear(int32_t r, int32_t g, int32_t b) const;
    int32_t chooseTree(int32_t r, int32_t g, int32_t b) const;
    int32_t nearestThread(int32_t r, int32_t g, int32_t b, int64_t& rank) const;
    void blockCandidates(int32_t r, int32_t g, int32_t b, int32_t shift, const std::vector<int32_t>& from,
                         std::vector<int32_t>& candidates, std::vector<int64_t>& nearest) const;
    const int32_t* fineBlock(int32_t r, int32_t g, int32_t b, uint32_t& count) const;
    void fineCandidates(int32_t r, int32_t g, int32_t b, std::vector<int32_t>& candidates,
                        std::vector<int64_t>& ranks) const;
    void publishFineBlock(size_t at, const int32_t* candidates, size_t n, int32_t* run) const;
    int32_t preferThread(int32_t thread, int64_t threadDistance, int32_t best, int64_t bestDistance) const;

    int32_t threads_ = 0;
    int64_t preference_ = 1;
    int64_t wRed_, wGreen_, wBlue_, wOverall_;
    bool hsbOn_;
    double wHue_, wSaturation_, wBrightness_, wHSB_;
    bool useTrees_ = false;
    bool useBlocks_ = false;
    ColourTree threadTree_, blendTree_;
    // The colour cube in blocks: for each block the threads that may be
    // nearest to some colour of it, in thread order, found when a colour of
    // the block is first searched (most pictures meet few blocks). Blocks of
    // 8 levels a side take theirs from the block of 16 around them, which
    // takes its own from the block of 32.
    struct Blocks;
    std::unique_ptr<Blocks> blocks_;
    // Whether a squared distance times the channel weights fits 32 bits.
    bool narrow_ = false;

    // The candidates, component by component.
    std::vector<int32_t> red_, green_, blue_, colour_, firstThread_, secondThread_;
    std::vector<double> hue_, saturation_, value_;
};
