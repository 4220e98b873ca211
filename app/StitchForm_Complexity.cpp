// The main window's complexity analysis, its graph window and the list dump.
#include "app/BackStitchList.h"
#include "app/BlendList.h"
#include "app/ComplexityAnalysis.h"
#include "app/DMCList.h"
#include "app/GraphDetails.h"
#include "app/PaletteList.h"
#include "app/StitchForm.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "threads/TextHelpers.h"
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

// True when the key carries the fabric and the Background box is unticked, so the fabric's colour
// is to be left out of the count. The test for an empty key matters to both callers: they read
// UsedThreads[0] on the strength of a true result alone.
bool SkipFabric(const TPlanForm& form)
{
    return form.FabricInKey && !form.UsedThreads.empty() && !form.Background->isChecked();
}

QString Real(double value)
{
    return platform::FromAnsi(platform::FloatToStr(value));
}

} // namespace

// Scans the chart in squares and returns the result, leaving the histogram and the number of
// counted squares in members as a side effect. The fabric's colour is taken from the key's first
// entry; without skipping, 0 is passed and the key, which may be empty, is not indexed.
complexityresult TPlanForm::AnalyseComplexity()
{
    const bool skip = SkipFabric(*this);
    const SquareScan scan = ScanSquares(ChartPicture(), skip, skip ? UsedThreads[0].Colour : 0);
    ComplexityHistogram.assign(scan.Histogram.begin(), scan.Histogram.end());
    // Slot 0 is emptied after the copy, so the kept histogram holds counts from one colour
    // upwards, the same slots the graph draws.
    ComplexityHistogram[0] = 0;
    ComplexitySamples = scan.CountedSquares;
    return scan.Result;
}

void TPlanForm::StitchingComplexityMenuPopup()
{
    // The ticks are worked out from Complexity each time, so they also follow a level that was set
    // somewhere other than this menu.
    for (QAction* item : {LowComplexity1, MediumComplexity1, HighlyComplex1, AlmostImpossiblyComplex1})
        item->setChecked(item->property("Tag").toInt() == Complexity);
}

void TPlanForm::StitchingComplexityClick(QAction* item)
{
    // An item without a Tag property would give 0 here, so each item's Tag has to hold its level.
    Complexity = item->property("Tag").toInt();
    OverrideComplexity = true;
}

// Makes its own scan instead of reading ComplexityHistogram, so the graph shows the chart as it
// stands now and the stored analysis is left alone.
void TPlanForm::ColourCountGraphClick()
{
    const bool skip = SkipFabric(*this);
    const SquareScan scan = ScanSquares(ChartPicture(), skip, skip ? UsedThreads[0].Colour : 0);
    const complexityresult& r = scan.Result;

    TGraphDetailsForm window(this);
    QStringList lines{QString(), QString("Max. No. colours in 10 x 10 square: %1 at X = %2 Y = %3")
                                     .arg(r.MaxColours)
                                     .arg(r.MaxX)
                                     .arg(r.MaxY),
                      "Ave. No. colours in 10 x 10 square: " + platform::FromAnsi(FloatToFixed(1, r.AverageColours))};
    // With no square counted there is no minimum to report, so the line is left out.
    if (scan.CountedSquares > 0)
        lines << QString("Min. No. colours in 10 x 10 square: %1 at X = %2 Y = %3")
                     .arg(r.MinColours)
                     .arg(r.MinX)
                     .arg(r.MinY);
    lines << QString();
    window.AddLines(lines);

    // The total covers slots 1 to 100 only, as 10 x 10 stitches hold at most 100 colours. It is
    // the divisor below, hence the test that it is above zero.
    int64_t total = 0;
    for (int c = 1; c <= 100; ++c)
        total += scan.Histogram[c];
    if (scan.Squares > 0 && total > 0) {
        std::vector<std::pair<double, double>> points;
        // Each share is a percentage cut, not rounded, to one decimal: 2 squares of 3 give 2000 /
        // 3 = 666, then 66.6. The shares can therefore add up to slightly less than 100. The count
        // is widened to 64 bits before it is multiplied.
        for (int c = 1; c <= 100; ++c)
            points.emplace_back(c, double(int64_t(scan.Histogram[c]) * 1000 / total) / 10);
        window.ShowGraph(points, true);   // a graph without a scale shows what it drew
    }
    platform::ShowModal(window);
}

void TPlanForm::DebugLists1Click()
{
    // All four list windows must exist before anything is written, so a dump is never left half
    // done for want of one.
    if (!dmcList_ || !blendList_ || !paletteList_ || !backStitchList_)
        return;
    const auto& threads = Catalogue.RangeThreads;
    for (size_t n = 0; n < threads.size(); ++n)
        dmcList_->AddLine(platform::FromAnsi(std::to_string(n) + " Number=") +
                          platform::TextFromStored(threads[n].Number) +
                          " Name=" + platform::TextFromStored(threads[n].Name));
    dmcList_->show();

    const auto& blends = Catalogue.RangeBlends;
    for (size_t n = 0; n < blends.size(); ++n) {
        std::string pair;
        // Only a blend's first pair is listed; a blend without pairs ends in a bare "Pair=".
        if (!blends[n].Pairs.empty())
            pair = std::to_string(blends[n].Pairs[0].x()) + "," + std::to_string(blends[n].Pairs[0].y());
        blendList_->AddLine(
            platform::FromAnsi(std::to_string(n) + " Number=") + platform::TextFromStored(blends[n].Blend.Number) +
            " Name=" + platform::TextFromStored(blends[n].Blend.Name) + " Pair=" + platform::FromAnsi(pair));
    }
    blendList_->show();

    for (size_t n = 0; n < UsedThreads.size(); ++n) {
        std::string line = std::to_string(n) + " Number=" + UsedThreads[n].Number + " Name=" + UsedThreads[n].Name +
                           " BlendRef=";
        // The cross-reference is rebuilt only in blend mode and may be shorter than the key.
        if (n < KeyXRef.size())
            line += std::to_string(KeyXRef[n].Kind) + "," + KeyXRef[n].Name + "," + KeyXRef[n].Number + "," +
                    std::to_string(KeyXRef[n].Index);
        else
            line += "Empty";
        paletteList_->AddLine(platform::FromAnsi(line));
    }
    paletteList_->show();

    for (size_t n = 0; n < BackStitches.size(); ++n) {
        const BackStitchData& b = BackStitches[n];
        // The colour is written as the stored index, without looking it up in the key, so an index
        // outside the key can still be listed.
        backStitchList_->AddLine(QString::number(n) + " From " + Real(b.StartX) + "," + Real(b.StartY) +
                                                " To " + Real(b.EndX) + "," + Real(b.EndY) + "  Colour Ref = " +
                                                QString::number(b.ThreadIndex) + "   Width = " +
                                                QString::number(b.NumberOfThreads) + " threads");
    }
    backStitchList_->show();
}
