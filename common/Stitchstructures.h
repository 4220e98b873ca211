#pragma once
// The records shared across the program. Each group is declared here by the
// part of the program that defines it.
#include <QPoint>
#include <cstdint>
#include <string>
#include <vector>

// ---- Thread catalogue ------------------------------------------------------

// The longest thread number and thread or fabric colour name a chart keeps: the binary project holds each in a field of 80 bytes that ends
// with a zero byte. The dialogs take no longer text.
inline constexpr int ThreadTextLength = 79;

// One thread colour: a thread of a floss range, a blend's colour, a fabric
// colour or an entry of the used-thread key. Texts are 8-bit Windows-1252.
struct DMCColourData {
    std::string Number;
    std::string Name;         // in any script, as platform::StoredText stores it (1252 where it fits)
    std::string AnchorNumber;
    int32_t Colour = 0;       // R + 256*G + 65536*B
    bool Dark = false;        // red, green and blue all at most 100: symbols drawn white
    int32_t Count = 0;
    int32_t AnchorGroup = 0;
    int32_t AnchorCount = 0;
    int32_t RefNumber = 0;
    int32_t Red = 0;
    int32_t Green = 0;
    int32_t Blue = 0;
    double Hue = 0;
    double Saturation = 0;
    double Value = 0;

    bool operator==(const DMCColourData&) const = default;
};

// One blend: two threads of the range in one needle.
struct TweedColourData {
    DMCColourData Blend;
    std::vector<QPoint> Pairs;   // X, Y: indexes of the two threads in the range's thread list

    bool operator==(const TweedColourData&) const = default;
};

// How a floss range is counted and sold.
struct skeindata {
    bool CountIndividually = false;
    int32_t SkeinLengthmm = 8000;
    int32_t NumberOfStrandsInSkein = 6;
    double ThreadWidthmm = 0.4535714;
    bool CanBeBlended = true;
    int32_t SmallestFabricCount = 56;
    int32_t DefaultDisplayStyle = 2;
    std::string SkeinName = "Skein";
    std::string StitchName = "Stitch";
    bool FixedSize = false;
    double StitchSize = 2.54;
};

// ---- Records of the other parts of the program -------------------------------
#include "common/ConversionRecords.h"   // threadconvsettings
#include "common/SymbolRecords.h"       // symboltoglyphxref
#include "common/DocumentRecords.h"     // printout
#include "common/PageSizeRecords.h"     // pagesizedata
#include "common/ChartRecords.h"        // stitchingdata, originalimagefile, BackStitchData, ...
