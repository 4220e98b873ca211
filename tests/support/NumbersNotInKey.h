#pragma once
// The numbers of the range's threads that the key shows nowhere: neither as
// an entry's number nor as a thread of a blend entry. The document's tables
// may name no others.
#include "document/DocumentSource.h"
#include "platform/Ansi.h"
#include <QPoint>
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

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
