#pragma once
// What a chart's documents are drawn from, held together: the chart's picture,
// its key and the range's threads.
#include "document/DocumentSource.h"
#include "platform/Bitmap.h"
#include <string>
#include <vector>

struct ChartData {
    platform::Bitmap Picture;
    std::vector<DMCColourData> UsedThreads;
    std::vector<symboltoglyphxref> SymbolMap;
    std::vector<BackStitchData> BackStitches;
    std::vector<BlendXRef> KeyXRef;
    std::vector<DMCColourData> RangeThreads;
    std::vector<TweedColourData> RangeBlends;
    printout Definition;

    // The chart's document source in DMC threads, the fabric (the key's first
    // entry) in the key, each stitch a cell of `cellSize` pixels.
    DocumentSource Source(int cellSize) const
    {
        DocumentSource s{Picture, UsedThreads, SymbolMap, BackStitches, KeyXRef, RangeThreads, RangeBlends, Definition};
        s.RangeTitle = "DMC";
        s.FabricInKey = true;
        s.CellSize = cellSize;
        s.StitchTotal = std::to_string(Picture.Width() * Picture.Height() - UsedThreads[0].Count);
        return s;
    }
};
