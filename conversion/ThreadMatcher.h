#pragma once
// The search for the thread or blend nearest a colour during a conversion.
#include "conversion/ColourGrid.h"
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
class ThreadMatcher {
public:
    // `weights` are used as given (the reset rule already applied). The blends'
    // pairs must name threads of `threads` (the engine checks this).
    // With `keptGridsOnly` the grids are those shared already or kept by a
    // session before, none found: such a matcher only reads them ahead of
    // the conversion that will ask for them, and searches for nothing.
    ThreadMatcher(std::span<const DMCColourData> threads, std::span<const TweedColourData> blends,
                  const ConversionWeights& weights, int32_t blendPreference, bool keptGridsOnly = false);

    // The candidate chosen for the search components (r, g, b), each 0..255:
    // an index below ThreadCount() names a thread, one above a blend (index -
    // ThreadCount()). May be called from several threads at once.
    int32_t Choose(int32_t r, int32_t g, int32_t b) const
    {
        if (nearest_)
            return nearest_->Nearest(r, g, b);
        return chooseOther(r, g, b);
    }

    // Asks for the memory a search near (r, g, b) reads, ahead of the search.
    void Prefetch(int32_t r, int32_t g, int32_t b) const
    {
        if (nearest_)
            nearest_->Prefetch(r, g, b);
    }

    // The grid whose answer is Choose's, when there is one (else null):
    // a loop of searches takes its Finder once.
    const ColourGrid* NearestGrid() const { return nearest_; }

    int32_t ThreadCount() const { return threads_; }
    int32_t CandidateCount() const { return static_cast<int32_t>(colour_.size()); }
    int32_t Colour(int32_t candidate) const { return colour_[candidate]; }
    // The components of a candidate's colour (red, green, blue, 0) and the colour as 0xffRRGGBB.
    const int32_t* Components(int32_t candidate) const { return components_.data() + 4 * size_t(candidate); }
    uint32_t Argb(int32_t candidate) const { return argb_[candidate]; }
    // The same for every candidate, in candidate order: Components four to a candidate, Argb one.
    const int32_t* AllComponents() const { return components_.data(); }
    const uint32_t* AllArgb() const { return argb_.data(); }
    // The threads a candidate uses: a thread itself (second -1), or a blend's first pair.
    int32_t FirstThread(int32_t candidate) const { return firstThread_[candidate]; }
    int32_t SecondThread(int32_t candidate) const { return secondThread_[candidate]; }

    // The distance of one candidate, as the search computes it.
    int64_t Distance(int32_t candidate, int32_t r, int32_t g, int32_t b) const;

    // A search costs about as much as reading a remembered answer: the
    // conversion searches for every stitch rather than keep a large table.
    bool QuickSearch() const { return threadGrid_ != nullptr; }

private:
    struct PixelHSV {
        double Hue, Saturation, Value;
    };
    int64_t distance(int32_t m, int32_t r, int32_t g, int32_t b, const PixelHSV& hsv) const;
    int32_t chooseOther(int32_t r, int32_t g, int32_t b) const;
    int32_t chooseLinear(int32_t r, int32_t g, int32_t b) const;
    int32_t preferThread(int32_t thread, int64_t threadDistance, int32_t best, int64_t bestDistance) const;

    int32_t threads_ = 0;
    int64_t preference_ = 1;
    int64_t wRed_, wGreen_, wBlue_, wOverall_;
    bool hsbOn_;
    double wHue_, wSaturation_, wBrightness_, wHSB_;
    // Without the hue term every distance is 0 when the overall weight is:
    // the first thread is the answer.
    bool allEqual_ = false;
    // The grids of the threads and of every candidate (blend mode), where
    // distances grow with the weighted squared difference; `nearest_` is the
    // one whose answer is the choice, when there is one.
    std::shared_ptr<const ColourGrid> threadGrid_, candidateGrid_;
    const ColourGrid* nearest_ = nullptr;

    // The candidates, component by component.
    std::vector<int32_t> red_, green_, blue_, colour_, firstThread_, secondThread_, components_;
    std::vector<uint32_t> argb_;
    std::vector<double> hue_, saturation_, value_;
};
