#pragma once
// The one table of limits on the numbers of a chart's settings. The dialogs
// refuse what is typed outside them, the settings file and both project
// readers check what a file holds against them, so whatever a dialog accepts
// is written and read back, and a value that cannot be drawn (or would
// overflow the arithmetic that uses it) never reaches the chart. The checks
// give the problem as a text, empty when the value is good.
#include "common/ChartRecords.h"
#include "common/ConversionRecords.h"
#include "common/DocumentRecords.h"
#include "common/PageSizeRecords.h"
#include "common/Stitchstructures.h"
#include "platform/Numbers.h"
#include "platform/TextLines.h"
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

// One setting: its name as messages give it and the values it may take.
template <typename T>
struct Bound {
    const char* Name;
    T Low;
    T High;
    bool Holds(double value) const { return std::isfinite(value) && value >= double(Low) && value <= double(High); }
};
using IntBound = Bound<int32_t>;
using RealBound = Bound<double>;

// The longest side of the largest paper the program offers (ISO B0, 1000 x
// 1414 mm): no page, and so no margin, is longer.
inline constexpr double LargestPaperSideMm = 1414;
// The longest list of symbols a chart keeps.
inline constexpr int LargestSymbolMapLength = 1 << 20;
// Back-stitch ends, stitch units.
inline constexpr double LargestStitchCoordinate = 100000;
// The high-resolution picture's pixels per stitch.
inline constexpr double LargestScaleFactor = 1000;
// Stitches per inch of the fabric and of the printed chart.
inline constexpr int32_t LargestFabricCount = 1000;
// Positions and angles of the image editor's objects: far beyond any
// chart, yet the sum or difference of two stays a whole number.
inline constexpr int32_t LargestEditorNumber = 1'000'000'000;

namespace bounds {

inline constexpr IntBound WholeNumber{"the number", std::numeric_limits<int32_t>::min(),
                                      std::numeric_limits<int32_t>::max()};
inline constexpr IntBound Flag{"the flag", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
inline constexpr IntBound Colour{"the colour", 0, 0xFFFFFF};

// The document definition and its paper.
inline constexpr RealBound Margin{"the page margin (mm)", 0, LargestPaperSideMm};
inline constexpr IntBound DisplayUnits{"the margin units (0 cm, 1 inches)", 0, 1};
inline constexpr IntBound FontSize{"the font size", 1, 500};
inline constexpr IntBound Dpi{"the page resolution (dpi)", 72, 2400};
inline constexpr IntBound PaperSize{"the paper size", 0, 27};
inline constexpr IntBound Orientation{"the paper orientation (0 portrait, 1 landscape)", 0, 1};
inline constexpr RealBound PaperSide{"the paper side (mm)", 1, LargestPaperSideMm};

// The main window's choices.
inline constexpr IntBound SortMethod{"the thread sort method", 0, 3};
inline constexpr IntBound FabricCount{"the fabric count", 1, LargestFabricCount};
inline constexpr IntBound ChartCount{"the chart count", 1, LargestFabricCount};
inline constexpr IntBound StrandIndex{"the strands choice (0 = 1 strand to 5 = 6 strands)", 0, 5};
inline constexpr IntBound Strands{"the strands", 1, 6};
inline constexpr IntBound HolesSkipped{"the holes skipped", 0, 1};
inline constexpr IntBound FabricTypeIndex{"the fabric type", 0, 3};
// The mock-up adds 4, its fabric picture.
inline constexpr IntBound FabricType{"the fabric type", 0, 4};
inline constexpr IntBound StitchType{"the stitch type", 0, 1};
inline constexpr IntBound DisplayStyle{"the display style", 0, 4};
inline constexpr IntBound Complexity{"the complexity", 0, 3};

// The chart.
inline constexpr IntBound NumberofSymbols{"the number of symbols", 0, LargestSymbolMapLength};
inline constexpr IntBound SymbolPosition{"the symbol position", 0, LargestSymbolMapLength - 1};
inline constexpr IntBound SymbolGlyph{"the symbol's shape or character", 0, LargestSymbolMapLength - 1};
inline constexpr IntBound SymbolKind{"the symbol kind", 0, 1};
inline constexpr RealBound StitchEnd{"a back-stitch end", -LargestStitchCoordinate, LargestStitchCoordinate};
inline constexpr IntBound BackStitchThreads{"the strands of a back stitch", 0, 64};
inline constexpr IntBound StitchCount{"the stitch count of a thread", 0, 1000000000};
inline constexpr IntBound ColourComponent{"a colour component", 0, 255};
// Hue as the colour maths gives it (from 300 for greys up to 720), saturation
// and value as fractions.
inline constexpr RealBound Hue{"the hue", 0, 720};
inline constexpr RealBound Saturation{"the saturation", 0, 1};
inline constexpr RealBound ColourValue{"the value (brightness)", 0, 1};
// A key entry is a range thread, a blend, a colour of no thread or the fabric.
inline constexpr IntBound KeyEntryKind{"the kind of a key entry (0 thread, 1 blend, 2 unknown, 3 fabric)", 0, 3};
inline constexpr RealBound ScaleFactor{"the scale of the high-resolution picture", 0, LargestScaleFactor};
inline constexpr RealBound ThreadWidth{"the thread width (inches)", 0, 1};
inline constexpr IntBound CellSize{"the chart cell size", 0, 10000};
// Columns and rows cropped off the chart since it was opened.
inline constexpr IntBound CropOffset{"the crop offset", 0, 150'000'000};

// The conversion dialog's settings.
inline constexpr IntBound ColourSpace{"the colour-space divisions", 1, 255};
inline constexpr IntBound ConvertedSide{"the converted picture's side (stitches)", 0, 150'000'000};
inline constexpr IntBound DitherSetting{"the dithering technique", 0, 8};
inline constexpr IntBound MergeColourNumber{"the merge threshold (stitches)", 2, 25};
inline constexpr IntBound BlendPreference{"the blend preference for solids", 1, 4};
inline constexpr RealBound Weight{"a colour weighting (%)", -std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::max()};

// The binary project format.
inline constexpr IntBound BinaryVersion{"the project format version", 1, 3};

// The image editor's objects.
inline constexpr IntBound ItemNumber{"the object number", 0, LargestItemNumber};
inline constexpr IntBound LinkedBlock{"the linked block's number", -1, LargestItemNumber};
inline constexpr IntBound DisplayType{"the display type", 0, 12};
inline constexpr IntBound Position{"a position (stitches)", -LargestEditorNumber, LargestEditorNumber};
inline constexpr IntBound Angle{"the angle (tenths of a degree)", -LargestEditorNumber, LargestEditorNumber};
inline constexpr IntBound LineWidth{"the line width (stitches)", 0, 1000};
inline constexpr IntBound TextHeight{"the text height", -10000, 10000};
inline constexpr IntBound Shape{"the shape", 0, 255};
inline constexpr IntBound MirrorAxis{"the mirror axis (0 horizontal, 1 vertical, 2 none)", 0, 2};

} // namespace bounds

// The text files of each kind, as large as the program writes them, with room
// to spare: the supplied ranges hold some 500 threads and 13,000 blends, the
// fabric file a few dozen colours. The settings file's own bound is
// platform::SettingsFileBound.
namespace text_bounds {

// Threads of a range, its header lines included.
inline constexpr platform::TextBound FlossRange{"floss range file", qint64(4) << 20, 20'000, 4096};
// Blends of a range: each pair of threads gives at most one.
inline constexpr platform::TextBound Blends{"blend file", qint64(32) << 20, 500'000, 65'536};
inline constexpr platform::TextBound FabricColours{"fabric colour file", qint64(1) << 20, 10'000, 4096};
inline constexpr platform::TextBound SymbolMap{"symbol map file", qint64(64) << 20, LargestSymbolMapLength + 100, 4096};
// A text project: a line for every back stitch, and lines of the image
// editor's objects, which may hold a million stitches each.
inline constexpr platform::TextBound Project{"project file", qint64(128) << 20, 4'000'000, qsizetype(64) << 20};

} // namespace text_bounds

namespace file_bounds {

// A number as a person reads it: up to 15 significant digits, a large or
// small one with an exponent ("1E300").
inline std::string NumberText(double value)
{
    if (!std::isfinite(value))
        return "(no number)";
    return platform::FloatToStr(value);
}

inline std::string OutOfRange(const std::string& what, double value, double low, double high)
{
    return what + " " + NumberText(value) + " is outside " + NumberText(low) + " to " + NumberText(high);
}

} // namespace file_bounds

// The problem of a value outside its bound, empty when it holds it.
template <typename T>
std::string BoundProblem(const Bound<T>& bound, double value)
{
    if (bound.Holds(value))
        return {};
    return file_bounds::OutOfRange(bound.Name, value, double(bound.Low), double(bound.High));
}

// The same, for a value whose highest allowed value is known only at run time.
inline std::string BoundProblem(const char* name, double value, double low, double high)
{
    return BoundProblem(Bound<double>{name, low, high}, value);
}

inline std::string MarginsProblem(double top, double bottom, double left, double right)
{
    for (double m : {top, bottom, left, right})
        if (std::string problem = BoundProblem(bounds::Margin, m); !problem.empty())
            return problem;
    return {};
}

inline std::string FontSizeProblem(int32_t size)
{
    return BoundProblem(bounds::FontSize, size);
}

inline std::string PrintoutProblem(const printout& p)
{
    for (int32_t size : {p.TitleSize, p.ImageFontSize, p.ChartCopyrightFontSize, p.ChartFontSize})
        if (std::string problem = FontSizeProblem(size); !problem.empty())
            return problem;
    if (std::string problem = BoundProblem(bounds::DisplayUnits, p.DisplayUnits); !problem.empty())
        return problem;
    return MarginsProblem(p.TopMargin, p.BottomMargin, p.LeftMargin, p.RightMargin);
}

inline std::string DpiProblem(int32_t dpi)
{
    return BoundProblem(bounds::Dpi, dpi);
}

inline std::string PageProblem(const pagesizedata& page)
{
    for (const std::string& problem :
         {BoundProblem(bounds::PaperSize, page.PaperSize), BoundProblem(bounds::Orientation, page.Orientation),
          BoundProblem(bounds::PaperSide, page.Width), BoundProblem(bounds::PaperSide, page.Height)})
        if (!problem.empty())
            return problem;
    return DpiProblem(page.Dpi);
}

inline std::string BackStitchProblem(const BackStitchData& b)
{
    for (float v : {b.StartX, b.StartY, b.EndX, b.EndY})
        if (std::string problem = BoundProblem(bounds::StitchEnd, v); !problem.empty())
            return problem;
    if (std::string problem = BoundProblem(bounds::Colour, b.Colour); !problem.empty())
        return problem;
    return BoundProblem(bounds::BackStitchThreads, b.NumberOfThreads);
}

inline std::string ConversionProblem(const threadconvsettings& c)
{
    for (const std::string& problem :
         {BoundProblem(bounds::ColourSpace, c.ColourSpace), BoundProblem(bounds::ConvertedSide, c.Width),
          BoundProblem(bounds::ConvertedSide, c.Height), BoundProblem(bounds::DitherSetting, c.DitherSetting),
          BoundProblem(bounds::MergeColourNumber, c.MergeColourNumber),
          BoundProblem(bounds::BlendPreference, c.BlendPreferenceForSolids)})
        if (!problem.empty())
            return problem;
    for (double weight : {c.RGBWeight, c.RedWeight, c.GreenWeight, c.BlueWeight, c.HSBWeight, c.HueWeight,
                          c.SaturationWeight, c.BrightnessWeight})
        if (std::string problem = BoundProblem(bounds::Weight, weight); !problem.empty())
            return problem;
    return {};
}

inline std::string StitchCountProblem(int32_t count)
{
    return BoundProblem(bounds::StitchCount, count);
}

// The fabric and stitch settings the window and the mock-up give a chart.
inline std::string StitchingProblem(const stitchingdata& s)
{
    for (const std::string& problem :
         {BoundProblem(bounds::Colour, s.FabricColour), BoundProblem(bounds::FabricCount, s.FabricCount),
          BoundProblem(bounds::Strands, s.Strands), BoundProblem(bounds::HolesSkipped, s.HolesSkipped),
          BoundProblem(bounds::StitchType, s.StitchType), BoundProblem(bounds::DisplayStyle, s.DisplayStyle),
          BoundProblem(bounds::FabricType, s.FabricType), BoundProblem(bounds::ThreadWidth, s.ThreadWidth)})
        if (!problem.empty())
            return problem;
    return {};
}
