#pragma once
// The bounds on numbers that project and settings files hold. A value
// outside them cannot be drawn (or would overflow the arithmetic that uses
// it), so each reader checks it before anything else sees it; the checks
// give the problem as a text, empty when the values are good.
#include "common/ChartRecords.h"
#include "common/DocumentRecords.h"
#include "common/PageSizeRecords.h"
#include "common/Stitchstructures.h"
#include <cmath>
#include <string>

// Page margins, mm: wider margins leave no room for a chart on any usual paper.
inline constexpr double LargestMarginMm = 100;
// Font sizes, points.
inline constexpr int32_t SmallestFontSize = 1;
inline constexpr int32_t LargestFontSize = 500;
// PDF page resolution, dots per inch.
inline constexpr int32_t SmallestDpi = 72;
inline constexpr int32_t LargestDpi = 2400;
// Back-stitch ends, stitch units, and the strands of a back stitch.
inline constexpr double LargestStitchCoordinate = 100000;
inline constexpr int32_t LargestBackStitchThreads = 64;
// The stitches of one key entry.
inline constexpr int32_t LargestStitchCount = 1000000000;
// The high-resolution picture's pixels per stitch.
inline constexpr double LargestScaleFactor = 1000;
// Stitches per inch of the fabric, and printer pixels per chart cell.
inline constexpr int32_t LargestFabricCount = 1000;
inline constexpr int32_t LargestCellSize = 10000;
// Paper sizes, mm.
inline constexpr double LargestPaperSideMm = 10000;

namespace file_bounds {

inline std::string OutOfRange(const std::string& what, double value, double low, double high)
{
    const auto text = [](double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        return s;
    };
    return what + " " + (std::isfinite(value) ? text(value) : std::string("(no number)")) + " is outside " +
           text(low) + " to " + text(high);
}

inline bool Within(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

} // namespace file_bounds

inline std::string MarginsProblem(double top, double bottom, double left, double right)
{
    for (double m : {top, bottom, left, right})
        if (!file_bounds::Within(m, 0, LargestMarginMm))
            return file_bounds::OutOfRange("the page margin (mm)", m, 0, LargestMarginMm);
    return {};
}

inline std::string FontSizeProblem(int32_t size)
{
    if (size < SmallestFontSize || size > LargestFontSize)
        return file_bounds::OutOfRange("the font size", size, SmallestFontSize, LargestFontSize);
    return {};
}

inline std::string PrintoutProblem(const printout& p)
{
    for (int32_t size : {p.TitleSize, p.ImageFontSize, p.ChartCopyrightFontSize, p.ChartFontSize})
        if (std::string problem = FontSizeProblem(size); !problem.empty())
            return problem;
    return MarginsProblem(p.TopMargin, p.BottomMargin, p.LeftMargin, p.RightMargin);
}

inline std::string DpiProblem(int32_t dpi)
{
    if (dpi < SmallestDpi || dpi > LargestDpi)
        return file_bounds::OutOfRange("the page resolution (dpi)", dpi, SmallestDpi, LargestDpi);
    return {};
}

inline std::string PageProblem(const pagesizedata& page)
{
    if (!file_bounds::Within(page.Width, 1, LargestPaperSideMm))
        return file_bounds::OutOfRange("the page width (mm)", page.Width, 1, LargestPaperSideMm);
    if (!file_bounds::Within(page.Height, 1, LargestPaperSideMm))
        return file_bounds::OutOfRange("the page height (mm)", page.Height, 1, LargestPaperSideMm);
    return DpiProblem(page.Dpi);
}

inline std::string BackStitchProblem(const BackStitchData& b)
{
    for (float v : {b.StartX, b.StartY, b.EndX, b.EndY})
        if (!file_bounds::Within(v, -LargestStitchCoordinate, LargestStitchCoordinate))
            return file_bounds::OutOfRange("a back-stitch end", v, -LargestStitchCoordinate, LargestStitchCoordinate);
    if (b.NumberOfThreads < 0 || b.NumberOfThreads > LargestBackStitchThreads)
        return file_bounds::OutOfRange("the strands of a back stitch", b.NumberOfThreads, 0, LargestBackStitchThreads);
    return {};
}

inline std::string StitchCountProblem(int32_t count)
{
    if (count < 0 || count > LargestStitchCount)
        return file_bounds::OutOfRange("the stitch count of a thread", count, 0, LargestStitchCount);
    return {};
}
