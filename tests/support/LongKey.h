#pragma once
// A chart whose key makes every column of the document's tables as wide as a
// real key does: `entries` threads with long names and large counts, one
// stitch of each in a row; entries 1 to 3 are blends named after the first and
// the last thread, and every thread carries a labelled back stitch, the last
// one ending on the chart's right edge.
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include <QPoint>
#include <algorithm>
#include <string>
#include <vector>

struct LongKeyChart {
    explicit LongKeyChart(int entries) : Picture(entries, 1)
    {
        for (int i = 0; i < entries; ++i) {
            DMCColourData t;
            t.Number = std::to_string(3000 + i);
            t.Name = "Ultra Very Dark Antique Mauve Violet Grey " + std::to_string(i);
            t.Colour = i * 997 + 1;
            t.Count = 150000 + i * 731;
            Picture.SetPixel(i, 0, t.Colour);
            UsedThreads.push_back(t);
            RangeThreads.push_back(t);
            KeyXRef.push_back({BlendXRef::RangeThread, t.Name, t.Number, i});
            BackStitches.push_back({float(i), 0, float(i + 1), 1, i, t.Colour, 2, i + 1});
        }
        TweedColourData blend;
        blend.Pairs = {QPoint(0, entries - 1)};
        RangeBlends = {blend};
        for (int i = 1; i < std::min(entries, 4); ++i) {
            UsedThreads[size_t(i)].Number = "Blend " + std::to_string(i);
            UsedThreads[size_t(i)].Name = RangeThreads.front().Name + " + " + RangeThreads.back().Name;
            KeyXRef[size_t(i)] = {BlendXRef::Blend, "Blend", UsedThreads[size_t(i)].Number, 0};
        }
    }
    platform::Bitmap Picture;
    std::vector<DMCColourData> UsedThreads, RangeThreads;
    std::vector<BlendXRef> KeyXRef;
    std::vector<TweedColourData> RangeBlends;
    std::vector<BackStitchData> BackStitches;
};
