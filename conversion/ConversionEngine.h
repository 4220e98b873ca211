#pragma once
// The conversion of a picture into thread colours: what it reads, what it gives back and
// the engine that runs it without widgets.
#include "conversion/ConversionWeights.h"
#include "conversion/ErrorDiffusion.h"
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Everything one conversion reads. The conversion dialog fills it from its
// members and controls.
struct ConversionInput {
    platform::Bitmap Source;            // the picture to convert, without selection outlines
    // The requested size of the converted picture, as the size edits read as
    // whole numbers (the source's size where a text is not one). Each is held
    // to 1..the source's size; a height equal to the source's converts the
    // source at its own size.
    int32_t RequestedWidth = 0;
    int32_t RequestedHeight = 0;
    // The most stitches the converted picture may have: what the memory left
    // beside the chart allows it and the chart picture it becomes.
    int64_t LargestStitches = platform::LargestFullSizeChartPixels;

    int32_t SelectionMethod = 0;        // 0 full picture, 1 rectangle, 2 lasso
    std::vector<QPoint> SelectionPolygon;   // corners in pixels of the source picture
    bool FillOutside = false;           // "Fill Outside Selected Area"
    int32_t FillIndex = 0;              // the fill colour's position in `Threads`

    std::span<const DMCColourData> Threads;
    std::span<const TweedColourData> Blends;
    bool BlendMode = false;             // "Blend Thread Colours"
    int32_t FabricColour = 0xFFFFFF;
    bool UserSelectsFabricColour = false;

    int32_t Divisions = 11;             // colour-space divisions, held to 1..255
    ConversionWeights Weights;
    int32_t BlendPreference = 1;        // 1 none .. 4 strong, held to 1..4

    bool Dithering = true;
    int32_t DitherMethod = 5;           // 0..8; outside counts as 0
    std::array<int32_t, 13> CustomDither = DefaultCustomDither;

    bool MergeColours = false;
    int32_t MergeThreshold = 3;         // held to 2..25

    // Threads that share the pass: 0 lets the engine choose from the
    // processors it may run on that other work leaves free just then (one
    // for small pictures, or on a machine busy to its last processor), 1
    // runs it alone; a larger number (benchmarks compare them) is held to
    // the processors the process may run on. The program's windows always
    // let the engine choose: more threads than free processors only wait
    // for one another.
    // The picture is the same whatever the number, and a thread that gets
    // no processor holds up no other.
    int32_t Workers = 0;
};

// What a conversion hands back besides the converted picture.
struct ConversionResult {
    bool Converted = false;
    QString Refusal;                    // why nothing was converted (Converted false)

    int32_t Divisions = 0;              // the divisions used, held to 1..255
    ConversionWeights Weights;          // the weights used, after the reset rule
    ConversionWeights::Reset WeightsReset;
    // The area was unusable (too few corners for its method) and the full
    // picture was converted: the dialog resets its polygon to the picture's
    // corners, its method to 0 and removes the outline.
    bool AreaFellBack = false;

    int32_t ColourCount = 0;            // distinct colours of the converted picture
    int32_t ThreadsInUse = 0;           // range threads that the conversion used
    int32_t Workers = 0;                // the threads that shared the conversion (1: it ran alone)

    // "Actual # of Thread Colours   n", or in blend mode
    // "Actual # of Blend Colours   n, from t thread colours".
    QString CountText(bool blendMode) const;
};

// Turns a picture into one whose every pixel is a thread colour or, in blend
// mode, a blend colour. Each pixel's colour is quantised, looked up in a cache
// by its quantised colour and, on a miss, matched against the candidates; the
// colour error is diffused to the stitches not converted yet; rare colours are
// optionally merged. Headless: no cursor, no dialog, no undo.
class ConversionEngine {
public:
    // `converted` holds the previous conversion on entry: it takes the new
    // size (keeping the overlap, new area white), stitches inside the area
    // take their colours, stitches outside keep theirs unless the fill is on.
    // Inputs the conversion cannot work with (no picture, no threads, a fill
    // colour or a blend naming no thread) are refused before anything is
    // changed.
    // A size past the input's largest is refused, naming the largest that fits.
    static ConversionResult Convert(const ConversionInput& input, platform::Bitmap& converted);
    // Reads the grids of the colour cube that a conversion of `input` (its
    // threads, blends and weights) searches, where a session before kept
    // them, so that the conversion finds them shared; finds none that is
    // not kept. Meant for a thread of its own ahead of the conversion.
    static void ReadKeptGrids(const ConversionInput& input);

    // What a conversion holds a stitch besides the converted picture: the
    // area's mask.
    static constexpr int64_t WorkingBytesPerStitch = 1;
    // What a pass shared among threads holds a stitch besides: its error and
    // its choice. A pass is shared only where the stitches with these bytes
    // fit in the memory that `LargestStitches` stitches would have used.
    static constexpr int64_t SharedPassBytesPerStitch = 8;
    // The size a conversion of the input makes.
    static QSize TargetSize(const ConversionInput& input);
    // The largest size of the source's proportions, as the size edits make
    // it, of at most `stitches` stitches and no larger than the source.
    static QSize LargestSize(QSize source, int64_t stitches);
    // The refusal of a converted picture of `size` past `stitches` stitches
    // (empty when it fits).
    static QString SizeRefusal(QSize size, QSize source, int64_t stitches);
};
