#pragma once
// The texts of the image information reports: the thread section (sizes, the
// key's threads and, in blend mode, the threads the blends use) and the square
// section (the 10 x 10 square figures with a text histogram). Lines are 8-bit
// model text, the range's title in them as a data file stores it (a line
// holding a title beyond 1252 is UTF-8 after its mark); the thread section's
// title, shown bold above it, names the chart whole.
#include "app/ComplexityAnalysis.h"
#include "common/Stitchstructures.h"
#include <QString>
#include <string>
#include <vector>

struct ImageReportInput {
    const std::string& ChartFileName;
    int32_t Width;
    int32_t Height;
    const std::vector<DMCColourData>& UsedThreads;
    const std::vector<BlendXRef>& KeyXRef;
    const std::vector<DMCColourData>& RangeThreads;
    const std::vector<TweedColourData>& RangeBlends;
    const std::string& RangeTitle;
    bool StitchBackground;   // "Stitch Background": the fabric entry is listed too
    bool UseAnchor;          // equivalent numbers in place of the range's
    bool UseBlends;
    int32_t Complexity;
};

// The key's lines the thread section lists at most: a chart kept whole of
// noise has a million colours, and a rich-text box of a line each would hold
// gigabytes and take minutes to lay out. The colours past them are named by
// their number in one line; the main window's key list shows every one.
inline constexpr size_t ImageDetailsListedColours = 10000;

QString ImageDetailsTitle(const std::string& chartFileName);
std::vector<std::string> ImageThreadSection(const ImageReportInput& input);

// One record per range thread with its stitch total over the key: its own
// entry's count plus half of each blend entry holding it (rounded down) plus
// one; ordered by thread number read as an integer (other numbers count as 1),
// range order kept among equals. The fabric entry credits no thread, nor
// does the first entry (the bare fabric) without `stitchBackground`.
std::vector<usedcolour> BlendThreadTally(const std::vector<DMCColourData>& usedThreads,
                                         const std::vector<BlendXRef>& keyXRef,
                                         const std::vector<DMCColourData>& rangeThreads,
                                         const std::vector<TweedColourData>& rangeBlends, bool stitchBackground);

// `scan` counts every square, empty ones included.
std::vector<std::string> ImageSquareSection(const SquareScan& scan);
