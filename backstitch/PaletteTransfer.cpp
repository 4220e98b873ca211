#include "backstitch/PaletteTransfer.h"
#include <unordered_map>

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
            unknown.push_back(i);
            continue;
        }
        entry.Number = found->second->Number;
        entry.AnchorNumber = found->second->AnchorNumber;
    }
    return unknown;
}
