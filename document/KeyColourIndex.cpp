#include "document/KeyColourIndex.h"
#include "platform/Colour.h"

KeyColourIndex::KeyColourIndex(const std::vector<DMCColourData>& usedThreads)
{
    first_.reserve(usedThreads.size() * 2);
    for (size_t i = 0; i < usedThreads.size(); ++i)
        first_.emplace(usedThreads[i].Colour, int(i));   // keeps the first entry of a colour
}

int KeyColourIndex::Find(int32_t colour) const
{
    if (colour == lastColour_)
        return lastIndex_;
    const auto found = first_.find(colour);
    lastColour_ = colour;
    lastIndex_ = found == first_.end() ? -1 : found->second;
    return lastIndex_;
}

void KeyColourIndex::FindRow(const platform::Bitmap& picture, int x, int y, int width, int* out) const
{
    const QRgb* row = picture.ScanLine(y) + x;
    for (int i = 0; i < width; ++i)
        out[i] = Find(platform::toColourValue(row[i]));
}
