/*
 * Maps a colour to the first key entry that has it, so a chart can be looked up stitch by stitch.
 * The constructor fills one of two stores by the key's size, a hash map or a table of all 24-bit
 * colour values; Find reads whichever was filled and remembers its last answer, which serves runs
 * of equal stitches.
 */
#include "document/KeyColourIndex.h"
#include "platform/Colour.h"

namespace {

constexpr int64_t ColourValues = int64_t(1) << 24;
// A hashed entry: its node and its share of the buckets (two per entry).
constexpr int64_t HashedEntryBytes = 48;

bool IndexesEveryColour(size_t entries)
{
    // The table takes 67,108,864 bytes, so it is chosen from 1,398,102 entries on, at 48 bytes
    // reckoned for each.
    return int64_t(entries) * HashedEntryBytes > ColourValues * int64_t(sizeof(int32_t));
}

} // namespace

int64_t KeyColourIndex::Bytes(size_t entries)
{
    return IndexesEveryColour(entries) ? ColourValues * int64_t(sizeof(int32_t)) : int64_t(entries) * HashedEntryBytes;
}

KeyColourIndex::KeyColourIndex(const std::vector<DMCColourData>& usedThreads)
{
    if (IndexesEveryColour(usedThreads.size())) {
        everyColour_.assign(size_t(ColourValues), -1);
        for (size_t i = usedThreads.size(); i-- > 0;)   // the first entry of a colour is written last
            if (usedThreads[i].Colour >= 0 && usedThreads[i].Colour < ColourValues)
                everyColour_[size_t(usedThreads[i].Colour)] = int32_t(i);
        return;
    }
    first_.reserve(usedThreads.size() * 2);
    for (size_t i = 0; i < usedThreads.size(); ++i)
        first_.emplace(usedThreads[i].Colour, int(i));   // keeps the first entry of a colour
}

int KeyColourIndex::Find(int32_t colour) const
{
    // Find writes this one-entry cache although it is const, so threads sharing an index need a
    // lock around it.
    if (colour == lastColour_)
        return lastIndex_;
    lastColour_ = colour;
    if (!everyColour_.empty()) {
        lastIndex_ = colour >= 0 && colour < ColourValues ? everyColour_[size_t(colour)] : -1;
        return lastIndex_;
    }
    const auto found = first_.find(colour);
    lastIndex_ = found == first_.end() ? -1 : found->second;
    return lastIndex_;
}

void KeyColourIndex::FindRow(const platform::Bitmap& picture, int x, int y, int width, int* out) const
{
    const QRgb* row = picture.ScanLine(y) + x;
    for (int i = 0; i < width; ++i)
        out[i] = Find(platform::toColourValue(row[i]));
}
