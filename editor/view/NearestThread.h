#pragma once
// The image editor's nearest thread: each channel is quantised to the
// editor's colour divisions, then the least sum of squared channel
// differences wins; the first candidate wins a tie.
#include "common/Stitchstructures.h"
#include <cstdint>
#include <vector>

// A channel (0..255) on one of D + 1 levels: the nearest level of c * D / 255,
// taken back to 0..255 and truncated.
int32_t QuantiseChannel(int32_t channel, int32_t divisions);

struct NearestResult {
    int Index = -1;          // position in its list; -1 when both lists are empty
    bool InFirst = false;    // the winner lies in `first`
    int32_t Colour = 0;
};

// The nearest entry of `first` followed by `second`, so that `first` wins ties.
NearestResult NearestThread(const std::vector<DMCColourData>& first, const std::vector<DMCColourData>& second,
                            int32_t colour, int32_t divisions);

// The same answers, remembered per quantised colour: for the commands that
// look up many colours against palettes that do not change meanwhile.
class NearestThreadCache {
public:
    NearestThreadCache(const std::vector<DMCColourData>& first, const std::vector<DMCColourData>& second,
                       int32_t divisions);
    NearestResult Find(int32_t colour);

private:
    const std::vector<DMCColourData>& first_;
    const std::vector<DMCColourData>& second_;
    std::vector<int32_t> levels_;             // channel -> quantised value
    std::vector<NearestResult> answers_;      // by quantised red, green and blue level
    std::vector<bool> known_;
    std::vector<int32_t> levelIndex_;         // quantised value -> its level number
    size_t levelCount_ = 0;
};
