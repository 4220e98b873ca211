/*
 * Turns a thread key into the plain palette a colour list works on, and writes an edited palette
 * back over the key, looking the thread numbers up by name. The byte counts tell what such a
 * palette holds in memory, either one already built or one still to be copied from threads.
 */
#include "backstitch/PaletteTransfer.h"
#include <string>
#include <unordered_map>

namespace {

// The bytes a name takes beyond its entry: none while it fits the string's own room.
int64_t NameBytes(size_t capacity)
{
    // The extra byte is the terminating zero: where a string has room for 15, capacity 15 costs 0
    // and 16 costs 17.
    return capacity > std::string().capacity() ? int64_t(capacity) + 1 : 0;
}

}   // namespace

int64_t PaletteBytes(const std::vector<ColourData>& palette)
{
    int64_t bytes = int64_t(palette.capacity() * sizeof(ColourData));
    for (const ColourData& entry : palette)
        bytes += NameBytes(entry.Name.capacity());
    return bytes;
}

// Sizes MakePalette's result before it exists, hence ColourData entries rather than DMCColourData.
int64_t PaletteBytes(const std::vector<DMCColourData>& threads)
{
    int64_t bytes = int64_t(threads.size() * sizeof(ColourData));
    for (const DMCColourData& thread : threads)
        bytes += NameBytes(thread.Name.size());   // a copy is made as long as its text
    return bytes;
}

std::vector<ColourData> MakePalette(const std::vector<DMCColourData>& threads)
{
    std::vector<ColourData> palette;
    palette.reserve(threads.size());
    for (const DMCColourData& t : threads)
        palette.push_back({t.Name, t.Colour, t.Dark, t.Count});
    return palette;
}

std::vector<size_t> RebuildKeyFromPalette(std::vector<DMCColourData>& key, const std::vector<ColourData>& palette,
                                          const std::vector<DMCColourData>& rangeThreads)
{
    // Points into rangeThreads, so key must be a different vector: the resize below could move or
    // drop its entries.
    std::unordered_map<std::string, const DMCColourData*> byName;
    for (auto t = rangeThreads.rbegin(); t != rangeThreads.rend(); ++t)
        byName[t->Name] = &*t;   // walked backwards, so the first of a name stays
    key.resize(palette.size());
    std::vector<size_t> unknown;
    for (size_t i = 0; i < palette.size(); ++i) {
        DMCColourData& entry = key[i];
        entry.Name = palette[i].Name;
        entry.Colour = palette[i].Colour;
        entry.Dark = palette[i].Dark;
        entry.Count = palette[i].Count;
        const auto found = byName.find(entry.Name);
        if (found == byName.end()) {
            // Number and AnchorNumber stay as they stood at this index, so the caller gets the
            // index, in ascending order.
            unknown.push_back(i);
            continue;
        }
        entry.Number = found->second->Number;
        entry.AnchorNumber = found->second->AnchorNumber;
    }
    return unknown;
}
