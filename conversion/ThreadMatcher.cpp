/*
 * Finds the thread or blend nearest a colour by weighted distance. The constructor lays the
 * threads and then the blends out in parallel arrays under one index, and asks for shared colour
 * grids where the weights allow them. Choose answers from one grid when that settles the matter;
 * otherwise chooseOther consults both grids or falls back to the linear scan, and preferThread
 * weighs the best thread against a nearer blend. The methods after construction only read this
 * state.
 */
#include "conversion/ThreadMatcher.h"
#include "threads/ColourMaths.h"
#include <algorithm>
#include <cmath>

ThreadMatcher::ThreadMatcher(std::span<const DMCColourData> threads, std::span<const TweedColourData> blends,
                             const ConversionWeights& weights, int32_t blendPreference, bool keptGridsOnly)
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
    // Each call appends one candidate to every array, so one index reads them all.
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
        // The colour's components, which the error of a stitch is taken from.
        components_.insert(components_.end(), {c.Colour & 0xFF, (c.Colour >> 8) & 0xFF, (c.Colour >> 16) & 0xFF, 0});
        // Colour holds red in its low byte, so red and blue change places: 0x112233 becomes
        // 0xFF332211.
        argb_.push_back(0xFF000000u | uint32_t(c.Colour & 0xFF) << 16 | uint32_t(c.Colour & 0xFF00)
                        | uint32_t((c.Colour >> 16) & 0xFF));
    };
    for (int32_t i = 0; i < threads_; ++i)
        add(threads[i], i, -1);
    // Blends must follow the threads, as the searches split the candidates at threads_. Only a
    // blend's first pair is recorded.
    for (const TweedColourData& blend : blends)
        add(blend.Blend, blend.Pairs.at(0).x(), blend.Pairs.at(0).y());

    allEqual_ = !hsbOn_ && wOverall_ == 0;
    // Without the hue term, and with weights that never make a distance
    // shrink as colours part, the distance grows with the weighted squared
    // difference and the grids give the linear search's answer. Components
    // outside 0..255 and weights whose distances pass 62 bits are left to it.
    bool inCube = true;
    for (int32_t i = 0; i < CandidateCount(); ++i)
        inCube = inCube && std::min({red_[i], green_[i], blue_[i]}) >= 0 && std::max({red_[i], green_[i], blue_[i]}) <= 255;
    const bool growing = !hsbOn_ && wRed_ >= 0 && wGreen_ >= 0 && wBlue_ >= 0 && wOverall_ > 0;
    // Leaving here keeps the grid pointers null, which sends Choose to the linear scan.
    if (!growing || !inCube || threads_ == 0)
        return;
    // 65025 is 255 squared, the largest squared difference of one component. The product is taken
    // in double so that the test itself cannot overflow.
    const double largest = 65025.0 * double(wRed_ + wGreen_ + wBlue_) * double(wOverall_);
    if (largest >= 0x1p62)
        return;
    const ColourGrid::Weights w{wRed_, wGreen_, wBlue_, wOverall_};
    const std::vector<int32_t> red(red_.begin(), red_.begin() + threads_), green(green_.begin(), green_.begin() + threads_),
        blue(blue_.begin(), blue_.begin() + threads_);
    threadGrid_ = ColourGrid::Shared(red, green, blue, w, keptGridsOnly);
    nearest_ = threadGrid_.get();
    if (!blends.empty()) {
        // The first candidate of least distance among all is the best thread
        // or a blend strictly nearer than every thread.
        candidateGrid_ = ColourGrid::Shared(red_, green_, blue_, w, keptGridsOnly);
        // With a preference of 1 a strictly nearer blend always wins, so the candidate grid's
        // answer is final. Other values need the best thread's distance too, which chooseOther
        // works out.
        nearest_ = preference_ == 1 ? candidateGrid_.get() : nullptr;
    }
}

int64_t ThreadMatcher::Distance(int32_t candidate, int32_t r, int32_t g, int32_t b) const
{
    const hsvvalues h = RGBToHSV(r, g, b);
    return distance(candidate, r, g, b, {h.Hue, h.Saturation, h.Value});
}

int64_t ThreadMatcher::distance(int32_t m, int32_t r, int32_t g, int32_t b, const PixelHSV& hsv) const
{
    // 64-bit products: the same results as 32-bit ones for weights up to 100,
    // and no overflow above.
    const int64_t dr = r - red_[m], dg = g - green_[m], db = b - blue_[m];
    const int64_t s = dr * dr * wRed_ + dg * dg * wGreen_ + db * db * wBlue_;
    // The division drops fractions, so near colours can tie: a red difference of 1 with weights 50
    // and 100 gives 5000 / 10000 = 0, the same as an exact match.
    int64_t d = s * wOverall_ / 10000;
    if (hsbOn_) {
        double dh = hsv.Hue > hue_[m] ? hsv.Hue - hue_[m] : hue_[m] - hsv.Hue;
        // Hue is a circle in degrees: 350 and 10 differ by 20, not 340.
        if (dh > 180)
            dh = 360 - dh;
        const double ds = hsv.Saturation - saturation_[m];
        const double dv = hsv.Value - value_[m];
        const double e = ds * ds * wSaturation_ + (dh / 180) * (dh / 180) * wHue_ + dv * dv * wBrightness_;
        // With the hue and HSB weights at 100, a hue difference of 90 alone adds 0.25 * 65536 =
        // 16384.
        d += static_cast<int64_t>(std::trunc(e * wHSB_ * 65536));
    }
    return d;
}

int32_t ThreadMatcher::preferThread(int32_t thread, int64_t threadDistance, int32_t best, int64_t bestDistance) const
{
    // With preference 3 and a thread at distance 100, a blend at 40 loses (120 > 100) and one at
    // 30 wins (90). Equality goes to the blend.
    if (best == thread || preference_ * bestDistance > threadDistance)
        return thread;
    return best;
}

int32_t ThreadMatcher::chooseOther(int32_t r, int32_t g, int32_t b) const
{
    if (allEqual_)
        return 0;
    if (!candidateGrid_)
        return chooseLinear(r, g, b);
    const int32_t best = candidateGrid_->Nearest(r, g, b);
    // Ties go to the lower index, so a thread here means no blend is strictly nearer.
    if (best < threads_)
        return best;
    const int32_t thread = threadGrid_->Nearest(r, g, b);
    // Grids exist only with the hue term off, so distance never reads these zeros.
    const PixelHSV none{0, 0, 0};
    return preferThread(thread, distance(thread, r, g, b, none), best, distance(best, r, g, b, none));
}

int32_t ThreadMatcher::chooseLinear(int32_t r, int32_t g, int32_t b) const
{
    PixelHSV hsv{0, 0, 0};
    if (hsbOn_) {
        const hsvvalues h = RGBToHSV(r, g, b);
        hsv = {h.Hue, h.Saturation, h.Value};
    }
    int32_t best = 0;
    // Candidate 0 is read before the loop, so the candidate list must not be empty.
    int64_t bestDistance = distance(0, r, g, b, hsv);
    for (int32_t m = 1; m < threads_; ++m) {
        const int64_t d = distance(m, r, g, b, hsv);
        if (d < bestDistance) {
            bestDistance = d;
            best = m;
        }
    }
    // The best thread is kept before the blends are scanned, since preferThread needs both
    // distances.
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
