#pragma once
// The order of the used-thread key: by stitch count, by floss number with the
// blends apart or mixed in, or by hue; then the fabric to the front.
#include "common/Stitchstructures.h"
#include <vector>

// The sort methods, numbered as the "Thread Sort Method" group lists them.
enum KeySortMethod : int { SortByCount = 0, SortByNumberBlendsSeparated = 1, SortByNumberBlendsMixed = 2, SortByHue = 3 };

struct KeySortContext {
    int SortMethod = SortByCount;
    bool UseBlends = false;
    bool UserSelectsFabricColour = false;   // the chosen fabric's entry stays first
    const std::vector<DMCColourData>* RangeThreads = nullptr;
    const std::vector<TweedColourData>* RangeBlends = nullptr;
};

// Stable sort of the key (and, in blend mode, of its cross-reference with it);
// then every back stitch points at the first entry of its colour, or at 0.
void SortUsedThreads(std::vector<DMCColourData>& usedThreads, std::vector<BlendXRef>& keyXRef,
                     std::vector<BackStitchData>& backStitches, const KeySortContext& context);

// Puts the fabric at the head of the key and says whether the first entry is
// the fabric. Without a chosen fabric and with the background not stitched the
// most used key colour that is a fabric colour moves to the front; the back
// stitches given then point at the first entry of their colour, as the sort
// points them.
bool MoveFabricToFront(std::vector<DMCColourData>& usedThreads, std::vector<BlendXRef>& keyXRef, bool useBlends,
                       bool userSelectsFabricColour, int32_t selectedFabricColour, bool stitchBackground,
                       const std::vector<DMCColourData>& fabricColours,
                       std::vector<BackStitchData>* backStitches = nullptr);
