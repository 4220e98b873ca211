/*
 * Turns the key, its cross-reference and the 10 x 10 square figures into lines of report text. The
 * two section functions each fill a fresh vector from their input and keep nothing between calls,
 * so either can be called first or alone. In blend mode the thread section also runs
 * BlendThreadTally, whose sorted records lead back to the range's threads through RangeIndex. Tabs
 * separate the columns, so a table's header and its lines must keep the same column order.
 */
#include "app/ImageReport.h"
#include "platform/Ansi.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"
#include "threads/ColourMaths.h"
#include "threads/TextHelpers.h"
#include <algorithm>

namespace {

std::string Str(int64_t n)
{
    return std::to_string(n);
}

// The file name with its extension (the last "." of the name part) left off.
std::string ChartNameWithoutExtension(const std::string& fileName)
{
    const size_t dot = fileName.find_last_of('.');
    const size_t slash = fileName.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: "dir.v2/chart" comes back whole, while
    // "dir/a.b.c" gives "dir/a.b".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return fileName;
    return fileName.substr(0, dot);
}

// A title in the form a data file stores it (StoredPath): a title beyond
// 1252 makes the whole header line that form, so that it is shown whole.
std::string TableHeader(const std::string& title)
{
    // The title is decoded first and the finished line encoded once, so that one line never mixes
    // two encodings.
    const QString t = platform::TextFromStored(title);
    return platform::StoredText("Ref #\t" + t + "#\t" + t + " Name & Number of stitches");
}

// A thread's name beyond 1252 makes the whole line the form StoredText gives
// it, as TableHeader does, so that it is shown whole.
std::string TableLine(int n, const std::string& number, const std::string& name, int32_t count)
{
    return platform::StoredText(QString::number(n) + "\t" + platform::TextFromStored(number) + "\t" +
                                platform::TextFromStored(name) + ", " + QString::number(count) + " Stitches");
}

// Any value outside 1 to 3, zero and negatives included, reads as low complexity.
std::string ComplexityLine(int32_t complexity)
{
    switch (complexity) {
    case 1:
        return "The image is of 'Medium Complexity'.";
    case 2:
        return "The image is 'Highly Complex'.";
    case 3:
        return "The image is 'Extremely Complex, and it may be unstitchable'.";
    default:
        return "The image is of 'Low Complexity'.";
    }
}

// Used is set even for a count of zero, so such a thread is still listed, with 0 stitches.
void Credit(usedcolour& record, int32_t stitches)
{
    record.Used = true;
    record.Count += stitches;
}

} // namespace

// usedThreads and keyXRef run in parallel: entry k of both describes the same line of the key.
// Until the final sort, a record's position in the tally equals its thread's position in the
// range, which lets the loop credit by plain index.
std::vector<usedcolour> BlendThreadTally(const std::vector<DMCColourData>& usedThreads,
                                         const std::vector<BlendXRef>& keyXRef,
                                         const std::vector<DMCColourData>& rangeThreads,
                                         const std::vector<TweedColourData>& rangeBlends,
                                         bool stitchBackground)
{
    std::vector<usedcolour> tally(rangeThreads.size());
    for (size_t i = 0; i < tally.size(); ++i)
        tally[i].RangeIndex = int32_t(i);
    // Compared as signed 64-bit, so a negative index is turned away instead of becoming a huge
    // unsigned one.
    auto inList = [&](int64_t index) { return index >= 0 && index < int64_t(tally.size()); };
    // The cross-reference may be shorter than the key; entries past it credit nothing.
    const size_t entries = std::min(usedThreads.size(), keyXRef.size());
    // Without background stitching the first entry is fabric left bare: it
    // takes no thread, even where the fabric's colour is a thread's.
    for (size_t k = stitchBackground ? 0 : 1; k < entries; ++k) {
        const BlendXRef& ref = keyXRef[k];
        const int32_t count = usedThreads[k].Count;
        if (ref.Kind == BlendXRef::RangeThread && inList(ref.Index)) {
            Credit(tally[ref.Index], count);
            // Set only by a thread's own key entry; a thread met only in blends does not get one
            // here.
            tally[ref.Index].UsedIndex = int32_t(k);
        } else if (ref.Kind == BlendXRef::Blend && ref.Index >= 0 && ref.Index < int64_t(rangeBlends.size()) &&
                   !rangeBlends[ref.Index].Pairs.empty()) {
            // Only the blend's first pair counts. Both its threads get the same amount, and a pair
            // naming one thread twice credits it twice.
            const QPoint pair = rangeBlends[ref.Index].Pairs[0];
            for (const int thread : {pair.x(), pair.y()})
                if (inList(thread))
                    Credit(tally[thread], BlendHalf(count));
        }
    }
    // Sorting has to come last, as it breaks the match between position and range index. Numbers
    // "310", "5" and "Ecru" come out as Ecru (read as 1), 5, 310.
    std::stable_sort(tally.begin(), tally.end(), [&](const usedcolour& a, const usedcolour& b) {
        return platform::StrToIntDef(rangeThreads[a.RangeIndex].Number, 1) <
               platform::StrToIntDef(rangeThreads[b.RangeIndex].Number, 1);
    });
    return tally;
}

QString ImageDetailsTitle(const std::string& chartFileName)
{
    return "Image Details for '" + platform::QPath(ChartNameWithoutExtension(chartFileName)) + "'";
}

std::vector<std::string> ImageThreadSection(const ImageReportInput& in)
{
    std::vector<std::string> lines;
    lines.push_back(" ");
    lines.push_back("Image is " + Str(in.Width) + " Stitches Wide and " + Str(in.Height) + " Stitches High.");
    lines.push_back(" ");
    const bool any = !in.UsedThreads.empty();
    lines.push_back("There are " + Str(int64_t(in.UsedThreads.size())) + " Colours in the image." +
                    (any ? " The thread colours used are:" : ""));
    if (any) {
        lines.push_back(TableHeader(in.UseAnchor ? std::string("Anchor") : in.RangeTitle));
        // Without background stitching the first entry is the unstitched fabric.
        const size_t first = in.StitchBackground ? 0 : 1;
        const size_t listed = std::min(in.UsedThreads.size(), first + ImageDetailsListedColours);
        for (size_t k = first; k < listed; ++k) {
            const DMCColourData& t = in.UsedThreads[k];
            lines.push_back(TableLine(int(k - first + 1), in.UseAnchor ? t.AnchorNumber : t.Number, t.Name, t.Count));
        }
        if (listed < in.UsedThreads.size())
            lines.push_back("The other " + Str(int64_t(in.UsedThreads.size() - listed)) +
                            " colours are not listed here: the key list of the main window shows every colour.");
        if (in.UseBlends) {
            const std::vector<usedcolour> tally =
                BlendThreadTally(in.UsedThreads, in.KeyXRef, in.RangeThreads, in.RangeBlends, in.StitchBackground);
            const auto used = std::count_if(tally.begin(), tally.end(), [](const usedcolour& u) { return u.Used; });
            lines.push_back(" ");
            lines.push_back("There are " + Str(used) + " thread colours used in the blends, and they are as below.");
            lines.push_back(TableHeader(in.RangeTitle));
            int n = 0;
            for (const usedcolour& u : tally)
                if (u.Used) {
                    // The tally is in number order by now, so the thread must be looked up by
                    // RangeIndex, not by the loop's position.
                    const DMCColourData& t = in.RangeThreads[u.RangeIndex];
                    lines.push_back(TableLine(++n, t.Number, t.Name, u.Count));
                }
        }
    }
    lines.push_back(" ");
    lines.push_back(ComplexityLine(in.Complexity));
    return lines;
}

std::vector<std::string> ImageSquareSection(const SquareScan& scan)
{
    const complexityresult& r = scan.Result;
    std::vector<std::string> lines;
    lines.push_back("");
    lines.push_back("Max. No. colours in 10 x 10 square: " + Str(r.MaxColours) + " at X = " + Str(r.MaxX) +
                    " Y = " + Str(r.MaxY));
    lines.push_back("Ave. No. colours in 10 x 10 square: " + FloatToFixed(1, r.AverageColours));
    if (scan.CountedSquares > 0)
        lines.push_back("Min. No. colours in 10 x 10 square: " + Str(r.MinColours) + " at X = " + Str(r.MinX) +
                        " Y = " + Str(r.MinY));
    lines.push_back("");
    // Also keeps the percentage below from dividing by zero.
    if (scan.Squares > 0) {
        lines.push_back("Breakdown of number of colours in a 10x10 square (rounded to nearest %):");
        // Marks drawn per percent, by whole-number division: a maximum of 25 colours gives 4, so
        // 12% draws 48 marks after the fixed one.
        const int32_t scale = r.MaxColours / 10 + 2;
        // A square of 100 stitches cannot hold more than 100 colours. Histogram[0] is not shown
        // though its squares are in the divisor, so the percentages may add up to less than 100.
        for (int c = 1; c <= 100; ++c) {
            const auto percent =
                int64_t(RoundToDigits(0, double(scan.Histogram[c]) * 100.0 / double(scan.Squares)));
            lines.push_back(Str(c) + "\t>" + std::string(size_t(percent * scale), '>') + "   " + Str(percent) + "%");
        }
    }
    return lines;
}
