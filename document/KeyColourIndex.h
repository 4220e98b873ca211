#pragma once
// The key entry of a chart colour: the first entry of the used-thread key
// whose colour equals it, found without walking the key for every stitch.
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include <cstdint>
#include <unordered_map>
#include <vector>

class KeyColourIndex {
public:
    // What the index takes for a key of this many entries: a hashed node and
    // its buckets per entry, or for a key of millions of colours one entry
    // for every colour value, which costs less.
    static int64_t Bytes(size_t entries);

    explicit KeyColourIndex(const std::vector<DMCColourData>& usedThreads);

    // The first entry with this colour; -1 when no entry has it.
    int Find(int32_t colour) const;
    // The entries of `width` stitches of row y from column x, into `out`
    // (-1 for a colour outside the key). The columns must lie inside the picture.
    void FindRow(const platform::Bitmap& picture, int x, int y, int width, int* out) const;

private:
    std::unordered_map<int32_t, int> first_;
    std::vector<int32_t> everyColour_;   // by colour value; used instead of first_ for a large key
    mutable int32_t lastColour_ = -1;
    mutable int lastIndex_ = -1;
};
