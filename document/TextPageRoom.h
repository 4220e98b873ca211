#pragma once
// How small the document sets its texts where it fits them to a page, and the
// least room within the margins that the pages of text need to hold their
// texts at that size: the front sheet's title and copyright lines, the
// contents list, the detailed key's columns, the stitch information tables,
// the fabric details, the mock-up page's title and the chart sheets' footers.
#include "common/DocumentRecords.h"
#include <QString>
#include <algorithm>
#include <functional>
#include <string>

// The least size, in points, at which the pages set a text they make smaller
// to fit: nobody reads smaller print. A size the user chose below it stands.
inline constexpr int LeastFittedTextSize = 6;

// The least size a text of chosen size `chosen` is made smaller to.
inline int LeastFittedSize(int chosen)
{
    return std::min(chosen, LeastFittedTextSize);
}

// What the least room is measured with, in the unit of the page: `SetFont`
// gives the measuring canvas or writer a font and size, `Width` the width of
// a text and `LineHeight` the height of one line in that font.
struct TextPageMeasure {
    std::function<void(const std::string& font, int points)> SetFont;
    std::function<double(const QString& text)> Width;
    std::function<double()> LineHeight;
};

struct TextPageRoom {
    double Width = 0, Height = 0;
};

// The room within the margins the sections that `definition` prints need for
// their texts at the least fitted size (or the sizes chosen below it);
// nothing for a definition that prints none of them. The key's columns are
// those of `key` (its range title and blend mode), its symbols as wide as
// two chart cells of side `Cell`; the sheets' footers count the pages of a
// chart of `ChartWidth` x `ChartHeight` stitches cut into the smallest pages.
struct TextPageKey {
    QString RangeTitle = "DMC";
    bool Blends = false;
    double Cell = 1;
    int ChartWidth = 0, ChartHeight = 0;
};
TextPageRoom LeastTextPageRoom(const printout& definition, const TextPageKey& key, const TextPageMeasure& measure);
