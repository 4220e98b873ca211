#pragma once
// A converted picture's patches of colour in a spread key, with what the
// document's pages read beside the chart: the symbol map, no back stitches,
// no blends and the definition.
#include "bench/BenchPictures.h"
#include "document/DocumentSource.h"
#include "platform/Colour.h"
#include "symbols/SymbolMapFile.h"
#include <vector>

namespace benchchart {

struct PatchChart {
    PatchChart(int width, int height, int colours) : picture(width, height), key(benchpictures::SpreadKey(colours))
    {
        QRgb* row = nullptr;
        benchpictures::ColourPatches(width, height, colours, [&](int x, int y, int entry) {
            if (x == 0)
                row = picture.ScanLine(y);
            row[x] = platform::toQRgb(key[size_t(entry)].Colour);
        });
    }
    // The pages' view of the chart, drawn with `d`.
    DocumentSource Source(const printout& d) const
    {
        return DocumentSource(picture, key, map, backStitches, xref, range, blends, d);
    }

    platform::Bitmap picture;
    std::vector<DMCColourData> key;
    std::vector<symboltoglyphxref> map = DefaultSymbolMap(602);
    std::vector<BackStitchData> backStitches;
    std::vector<BlendXRef> xref;
    std::vector<DMCColourData> range;
    std::vector<TweedColourData> blends;
    printout definition;
};

} // namespace benchchart
