#pragma once
// The blend generator of the register dialog: every pair of threads of a
// range whose hue, saturation and value lie close together gives a blend in
// the pair's average colour, unless a thread already has that colour (within
// one step per channel); a pair whose colour is already a blend's joins that
// blend. Each blend's pairs are then ordered, the two most alike threads first.
//
//   BlendLimits limits = BlendLimitsFromTexts(edit1, edit2, edit3);
//   std::vector<TweedColourData> blends = CalculateBlends(threads, limits, showCount);
// The pair indexes are positions in `threads`, which must be in the order of
// the range file's data lines so that the blend file addresses the loaded range.
#include "common/Stitchstructures.h"
#include <functional>
#include <string>
#include <vector>

struct BlendLimits {
    double MaxHueAngle = 45;                 // degrees
    double MaxSaturationDifference = 0.26;
    double MaxBrightnessDifference = 0.26;   // compared with the threads' Value
};

// The limits as the dialog's edits give them; an empty or unreadable text
// gives 90, 0.5 and 0.5.
BlendLimits BlendLimitsFromTexts(const std::string& hue, const std::string& saturation, const std::string& brightness);

// `progress`, when given, is called with the count at every thousandth blend.
std::vector<TweedColourData> CalculateBlends(const std::vector<DMCColourData>& threads, const BlendLimits& limits,
                                             const std::function<void(int)>& progress = {});
