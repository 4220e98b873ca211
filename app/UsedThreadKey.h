#pragma once
// The used-thread key, built from the chart picture: every distinct colour of
// the picture as a range thread, a blend (blend mode), the chosen fabric or an
// unknown colour, with its stitch count. The main window holds the key and
// calls these functions from its refresh chain.
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

// One distinct colour of a picture: its stitch count and the position of its
// first pixel in a column-by-column scan (x outer, y inner): x * height + y.
struct ColourTally {
    int32_t Colour = 0;
    int64_t FirstIndex = 0;
    int32_t Count = 0;
};

// The distinct colours of the picture in the order a column-by-column scan
// first meets them. One pass over the rows.
std::vector<ColourTally> TallyColoursByColumn(const platform::Bitmap& picture);

// Gives every pixel of the colour `from` the colour `to` (the cells of a
// fabric taking the fabric chosen after it). Returns how many it changed.
int64_t ReplaceColour(platform::Bitmap& picture, int32_t from, int32_t to);

// Does the key count the picture, as a key built from it does: each colour's
// stitches in its entry, the entries' counts (without the lengths of the back
// stitches the key adds to them) the picture's own, no entry counting a
// stitch the picture lacks? A key stored with a chart that was changed
// elsewhere does not.
bool KeyCountsPicture(const platform::Bitmap& picture, const std::vector<DMCColourData>& key,
                      const std::vector<BackStitchData>& backStitches);

// The range test: do the picture's colours (in scan order) all belong to the
// range (or, when `blends` is given, to its blends), so no conversion is needed?
// Without blends the test passes early once as many colours were accepted as
// the range has threads, and fails when more were.
bool RangeTestPasses(const std::vector<ColourTally>& tally, const std::vector<DMCColourData>& threads,
                     const std::vector<TweedColourData>* blends, bool userSelectsFabric, int32_t fabricColour);

// A pixel that the blend build could not place; shown as a message by the caller.
struct KeyBuildError {
    std::string Text;
    std::string Caption;
    unsigned Flags = 0;
};

// Builds the key without blends. Returns true when unknown colours were found.
bool BuildSolidKey(const std::vector<ColourTally>& tally, const std::vector<DMCColourData>& threads,
                   bool userSelectsFabric, const DMCColourData& selectedFabric,
                   std::vector<DMCColourData>& usedThreads);

// Builds the key with blends and its cross-reference. Blends without a thread
// pair, or whose pair points outside the range, are reported in `errors` and
// their pixels are counted nowhere. Returns true when unknown colours were found.
bool BuildBlendKey(const std::vector<ColourTally>& tally, int pictureHeight,
                   const std::vector<DMCColourData>& threads, const std::vector<TweedColourData>& blends,
                   bool userSelectsFabric, const DMCColourData& selectedFabric,
                   std::vector<DMCColourData>& usedThreads, std::vector<BlendXRef>& keyXRef,
                   std::vector<KeyBuildError>& errors);

// Ties each back stitch to the key entry of its colour, appending a range
// thread (count 0) that only back stitches use. A colour neither the key nor
// the range has (another range's) keeps its colour in an "Unknown" entry of
// its own, as a chart colour the range lacks does. `keyXRef` is kept parallel
// when given. Returns true when some back stitch's colour is unknown.
bool ReconcileBackStitchColours(std::vector<DMCColourData>& usedThreads, std::vector<BlendXRef>* keyXRef,
                                const std::vector<DMCColourData>& threads,
                                std::vector<BackStitchData>& backStitches);

// A conversion accepted into `threads`: each back stitch of a colour the
// range lacks takes the range's nearest thread (the first of equals). An
// empty range changes nothing.
void BackStitchesToRange(const std::vector<DMCColourData>& threads, std::vector<BackStitchData>& backStitches);

// Adds each back stitch's thread length (rounded half up, times its strands)
// to the count of its key entry. Stitches pointing outside the key add nothing.
void AddBackStitchLengths(std::vector<DMCColourData>& usedThreads, const std::vector<BackStitchData>& backStitches);

// Groups the entries by equivalent thread number and numbers the groups.
void NumberKeyEntries(std::vector<DMCColourData>& usedThreads);

// The key listing, one line per entry, the range's short title in any script.
QStringList KeyListLines(const std::vector<DMCColourData>& usedThreads, const QString& rangeTitle, bool fabricInKey);
// Entry i's line of the listing, and its length in characters.
QString KeyListLine(const std::vector<DMCColourData>& usedThreads, size_t i, const QString& rangeTitle,
                    bool fabricInKey);
size_t KeyListLineLength(const std::vector<DMCColourData>& usedThreads, size_t i, const QString& rangeTitle,
                         bool fabricInKey);

// The finished size of `stitches` on a fabric of `fabricCount` stitches per
// inch: inches with the inch sign, then centimetres ("10\",   25.4cm").
std::string FinishedSizeText(int stitches, int fabricCount, bool holeSkipped);

// Removes back stitches that start where they end, keeping the order of the others.
void RemoveZeroLengthBackStitches(std::vector<BackStitchData>& backStitches);

// The messages of the key build.
namespace keymessages {
inline const char* UnknownSolid = "Unknown colours found, ones that are not in the colour list";
inline const char* UnknownBlend = "Unknown colours found, ones that are neither blends nor unblended colours";
inline const char* UnknownBackStitch =
    "Back Stitches:\n\nUnknown colours found, i.e. ones that are not in the list of solid colours.\n\nPlease edit the Back Stitch colours.";
} // namespace keymessages
