/*
 * Supplies fixed data for merge tests and comparisons for checking the outcome. Range is the base:
 * Key takes its first four threads, C looks colours up in it, and Chart is drawn through C, so
 * picture and key agree on colours. Fill loads all of it into a MergeOperations.
 */
#pragma once
// A small floss range, a four-colour key and a 4 x 2 chart in its colours for
// the merge tests.
#include "tests/conversion/ConversionFixtures.h"
#include "conversion/MergeOperations.h"
#include <string>
#include <vector>

namespace mergefixture {

inline std::vector<DMCColourData> Range()
{
    return {MakeThread("310", 0, 0, 0),      MakeThread("321", 200, 16, 46), MakeThread("3371", 30, 17, 10),
            MakeThread("Blanc", 255, 255, 255), MakeThread("666", 227, 29, 66), MakeThread("3865", 250, 246, 240),
            MakeThread("699", 5, 101, 23)};
}

// Key: 310 (100 stitches), 321 (40), 3371 (40), Blanc (20); each also has
// its own AnchorCount and RefNumber.
inline std::vector<DMCColourData> Key()
{
    const std::vector<DMCColourData> range = Range();
    std::vector<DMCColourData> key(range.begin(), range.begin() + 4);
    const int counts[4] = {100, 40, 40, 20};
    // AnchorCount runs from 7 to 10 and RefNumber from 11 to 14, so no value is shared and a field
    // copied from the wrong entry shows up.
    for (size_t i = 0; i < key.size(); ++i) {
        key[i].Count = counts[i];
        key[i].AnchorCount = int32_t(i) + 7;
        key[i].RefNumber = int32_t(i) + 11;
    }
    return key;
}

inline int32_t C(const std::string& number)
{
    for (const DMCColourData& t : Range())
        if (t.Number == number)
            return t.Colour;
    // No thread has this number; MakeColour values for components of 0 to 255 are not expected to
    // collide with -1.
    return -1;
}

// Row 0: 310 321 3371 Blanc; row 1: Blanc 3371 321 310.
inline platform::Bitmap Chart()
{
    return MakePicture({{C("310"), C("321"), C("3371"), C("Blanc")}, {C("Blanc"), C("3371"), C("321"), C("310")}});
}

// Fills a merge session with the fixture, as the main window does.
inline void Fill(MergeOperations& m)
{
    m.RangeThreads = Range();
    m.UsedThreads = Key();
    // RangeThreads must be set first, since blends are made from positions in it: 310+321, 321+666
    // and Blanc+3865.
    m.RangeBlends = {MakeBlend(m.RangeThreads, 0, 1), MakeBlend(m.RangeThreads, 1, 4), MakeBlend(m.RangeThreads, 3, 5)};
    m.RangeTitle = "DMC";
    m.InitialPicture = Chart();
    m.ModifiedPicture = Chart();
    m.NextItemNumber = 120;
}

inline std::vector<std::string> Numbers(const std::vector<DMCColourData>& key)
{
    std::vector<std::string> n;
    for (const DMCColourData& t : key)
        n.push_back(t.Number);
    return n;
}

inline bool SameEntry(const DMCColourData& a, const DMCColourData& b)
{
    return a.Number == b.Number && a.Name == b.Name && a.AnchorNumber == b.AnchorNumber && a.Colour == b.Colour &&
           a.Dark == b.Dark && a.Count == b.Count && a.AnchorGroup == b.AnchorGroup &&
           a.AnchorCount == b.AnchorCount && a.RefNumber == b.RefNumber && a.Red == b.Red && a.Green == b.Green &&
           a.Blue == b.Blue && a.Hue == b.Hue && a.Saturation == b.Saturation && a.Value == b.Value;
}

// Order matters: the same entries in another sequence do not match. The size check also keeps the
// loop from reading past the end of b.
inline bool SameKey(const std::vector<DMCColourData>& a, const std::vector<DMCColourData>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameEntry(a[i], b[i]))
            return false;
    return true;
}

} // namespace mergefixture
