#pragma once
// The fabric's thread in the document's tables: a chart whose fabric has a
// twin thread of its colour, and the range's threads the key shows nowhere.
#include "document/DocumentSource.h"
#include "platform/Ansi.h"
#include <QPoint>
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

// The chart's fabric (its first key entry) is the thread "White" of the key
// while the range holds B5200 of the fabric's very colour and White of another:
// the key shows White, and so must every table. (The entry's name stays long:
// the tables' columns are measured with the key's long names.)
template <class Chart>
void GiveFabricATwinColour(Chart& chart)
{
    constexpr int32_t FabricWhite = 0xFFFFFF;
    chart.UsedThreads.front().Number = "White";
    chart.UsedThreads.front().Colour = FabricWhite;
    chart.Picture.SetPixel(0, 0, FabricWhite);
    chart.KeyXRef.front() = {BlendXRef::Fabric, chart.UsedThreads.front().Name, "White", 0};
    DMCColourData twin, white;
    twin.Number = "B5200";
    twin.Name = "Snow White";
    twin.Colour = FabricWhite;
    white.Number = white.Name = "White";
    white.Colour = 0xF8FBFC;
    chart.RangeThreads.push_back(twin);
    chart.RangeThreads.push_back(white);
}

// The numbers of the range's threads that the key shows nowhere: neither as
// an entry's number nor as a thread of a blend entry. The document's tables
// may name no others.
inline std::vector<QString> NumbersNotInKey(const DocumentSource& s)
{
    std::vector<std::string> shown;
    for (size_t e = 0; e < s.UsedThreads.size(); ++e) {
        shown.push_back(s.UsedThreads[e].Number);
        const BlendXRef& x = s.KeyXRef[e];
        if (x.Kind == BlendXRef::Blend && !s.RangeBlends[size_t(x.Index)].Pairs.empty()) {
            const QPoint pair = s.RangeBlends[size_t(x.Index)].Pairs.front();
            shown.push_back(s.RangeThreads[size_t(pair.x())].Number);
            shown.push_back(s.RangeThreads[size_t(pair.y())].Number);
        }
    }
    std::vector<QString> hidden;
    for (const DMCColourData& t : s.RangeThreads)
        if (std::find(shown.begin(), shown.end(), t.Number) == shown.end())
            hidden.push_back(platform::FromAnsi(t.Number));
    return hidden;
}
