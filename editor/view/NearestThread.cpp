/*
 * Finds the listed thread colour closest to a given colour, after rounding the colour's channels
 * to a limited number of levels. NearestThread does one lookup; NearestThreadCache does the same
 * search but keeps each answer in a table addressed by the three levels, so a repeated colour
 * costs no new search. Both go through SearchQuantised and so agree.
 */
#include "editor/view/NearestThread.h"
#include <algorithm>
#include <climits>

int32_t QuantiseChannel(int32_t channel, int32_t divisions)
{
    const int64_t d = std::clamp(divisions, 1, 100000);
    // Adding 255 before dividing by 510 rounds to the nearest level. Channel 100 with 4 divisions
    // gives (800 + 255) / 510 = 2, and then 2 * 255 / 4 = 127.
    const int64_t level = (2 * int64_t(channel) * d + 255) / 510;
    return int32_t(level * 255 / d);
}

namespace {

void Search(const std::vector<DMCColourData>& list, int32_t r, int32_t g, int32_t b, int64_t& best, int& index)
{
    for (size_t i = 0; i < list.size(); ++i) {
        const int64_t dr = r - list[i].Red, dg = g - list[i].Green, db = b - list[i].Blue;
        const int64_t distance = dr * dr + dg * dg + db * db;
        if (distance < best) {
            best = distance;
            index = int(i);
        }
    }
}

NearestResult SearchQuantised(const std::vector<DMCColourData>& first, const std::vector<DMCColourData>& second,
                              int32_t r, int32_t g, int32_t b)
{
    int64_t best = INT64_MAX;
    int inFirst = -1, inSecond = -1;
    Search(first, r, g, b, best, inFirst);
    const int64_t bestFirst = best;
    // The best distance of the first list is carried in, so inSecond is set only by an entry that
    // is strictly nearer.
    Search(second, r, g, b, best, inSecond);
    NearestResult result;
    if (inSecond >= 0 && best < bestFirst) {
        result.Index = inSecond;
        result.Colour = second[size_t(inSecond)].Colour;
    } else if (inFirst >= 0) {
        result.Index = inFirst;
        result.InFirst = true;
        result.Colour = first[size_t(inFirst)].Colour;
    }
    return result;
}

} // namespace

NearestResult NearestThread(const std::vector<DMCColourData>& first, const std::vector<DMCColourData>& second,
                            int32_t colour, int32_t divisions)
{
    return SearchQuantised(first, second, QuantiseChannel(colour & 0xFF, divisions),
                           QuantiseChannel((colour >> 8) & 0xFF, divisions),
                           QuantiseChannel((colour >> 16) & 0xFF, divisions));
}

// Both lists are kept by reference and must outlive the cache.
NearestThreadCache::NearestThreadCache(const std::vector<DMCColourData>& first,
                                       const std::vector<DMCColourData>& second, int32_t divisions)
    : first_(first), second_(second), levels_(256), levelIndex_(256, 0)
{
    std::vector<int32_t> values;
    for (int c = 0; c < 256; ++c) {
        levels_[size_t(c)] = QuantiseChannel(c, divisions);
        // Quantised values never fall as c rises, so equal ones are neighbours and a look at the
        // last is enough. Four divisions leave 0, 63, 127, 191 and 255, hence 5 * 5 * 5 = 125
        // answers.
        if (values.empty() || values.back() != levels_[size_t(c)])
            values.push_back(levels_[size_t(c)]);
    }
    for (size_t i = 0; i < values.size(); ++i)
        levelIndex_[size_t(values[i])] = int32_t(i);
    const size_t n = values.size();
    levelCount_ = n;
    answers_.resize(n * n * n);
    known_.assign(n * n * n, false);
}

NearestResult NearestThreadCache::Find(int32_t colour)
{
    const int32_t r = levels_[size_t(colour & 0xFF)], g = levels_[size_t((colour >> 8) & 0xFF)],
                  b = levels_[size_t((colour >> 16) & 0xFF)];
    const size_t n = levelCount_;
    const size_t key = (size_t(levelIndex_[size_t(r)]) * n + size_t(levelIndex_[size_t(g)])) * n +
                       size_t(levelIndex_[size_t(b)]);
    if (!known_[key]) {
        answers_[key] = SearchQuantised(first_, second_, r, g, b);
        known_[key] = true;
    }
    return answers_[key];
}
