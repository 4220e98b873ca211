// Writing the whole PDF chart document of a 1000 x 1000 stitch chart in 60
// colours with 500 back stitches: every section, on A4 at 10 stitches per inch.
// And a photograph left unconverted, a key entry for each of its 156,250
// colours: the contents page with one chart page, and every section (5 GB of
// symbol pictures, which the program asks about first).
#include "bench/BenchMain.h"
#include "bench/PeakMemory.h"
#include "pdf/PDFDocument.h"
#include "tests/support/ChartData.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Shell.h"
#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

constexpr int Side = 1000;
constexpr int Colours = 60;

struct LargeChart : ChartData {
    LargeChart()
    {
        Picture = platform::Bitmap(Side, Side);
        for (int i = 0; i < Colours; ++i) {
            DMCColourData t;
            t.Number = std::to_string(100 + i);
            t.Name = "Thread colour number " + std::to_string(i);
            t.Colour = i == 0 ? 0xFFFFFF : ((i * 53) & 255) | (((i * 97) & 255) << 8) | (((i * 151) & 255) << 16);
            t.Dark = i % 3 == 0;
            UsedThreads.push_back(t);
        }
        // Patches of 7 x 5 stitches in turn, so every page holds many colours.
        for (int y = 0; y < Side; ++y) {
            QRgb* row = Picture.ScanLine(y);
            for (int x = 0; x < Side; ++x) {
                const int32_t c = UsedThreads[size_t((x / 7 + 3 * (y / 5)) % Colours)].Colour;
                row[x] = qRgb(c & 255, (c >> 8) & 255, (c >> 16) & 255);
            }
        }
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x)
                ++UsedThreads[size_t((x / 7 + 3 * (y / 5)) % Colours)].Count;
        for (int i = 0; i < 500; ++i) {
            const float x = float((i * 37) % Side), y = float((i * 91) % Side);
            BackStitches.push_back({x, y, x + 9, y + 4, 1 + i % (Colours - 1), 0, 1 + i % 2, i + 1});
        }
        Settings.PrintCountText = "10";
        Settings.Stitching.FabricCount = 14;
        // The mock-up at screen resolution: six pixels per stitch at 14 count.
        Settings.MockupPicture = platform::Bitmap(Side * 6, Side * 6);
    }
    DocumentSource Source() const { return ChartData::Source(60); }
    PDFDocumentSettings Settings;
};

// Writes the chart's document once an iteration and counts the file's size,
// and how long the size question says writing takes against how long it took
// (AskedPerTook: 1 when the time asked is right).
void WriteEachIteration(benchmark::State& state, LargeChart& chart)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("document.pdf");
    double asked = 0, took = 0;
    for (auto _ : state) {
        const DocumentSource source = chart.Source();
        asked = PDFDocumentWritingSeconds(chart.Definition, source, chart.Settings,
                                          ForecastPDFPicture(chart.Settings.MockupPicture).Seconds);
        const auto start = std::chrono::steady_clock::now();
        if (!WritePDFDocument(file, chart.Definition, source, chart.Settings).Written)
            state.SkipWithError("the document was not written");
        took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["MB"] = double(QFileInfo(file).size()) / 1e6;
    state.counters["AskedS"] = asked;
    state.counters["AskedPerTook"] = took > 0 ? asked / took : 0;
}

void BM_WholeDocument(benchmark::State& state)
{
    LargeChart chart;
    WriteEachIteration(state, chart);
}
BENCHMARK(BM_WholeDocument)->Unit(benchmark::kSecond)->Iterations(1);

// The same document without the mock-up page, whose picture dominates the file.
void BM_WithoutMockup(benchmark::State& state)
{
    LargeChart chart;
    chart.Definition.Mockup = false;
    WriteEachIteration(state, chart);
}
BENCHMARK(BM_WithoutMockup)->Unit(benchmark::kSecond)->Iterations(1);

// 1000 x 625 stitches in blocks of 2 x 2, each block a colour of its own.
struct UnconvertedPhotograph : LargeChart {
    UnconvertedPhotograph()
    {
        constexpr int Width = 1000, Height = 625;
        Picture = platform::Bitmap(Width, Height);
        UsedThreads.clear();
        BackStitches.clear();
        for (int y = 0; y < Height; ++y) {
            QRgb* row = Picture.ScanLine(y);
            for (int x = 0; x < Width; ++x) {
                const int32_t c = ((x / 2) + (y / 2) * (Width / 2)) * 97;
                row[x] = qRgb(c & 255, (c >> 8) & 255, (c >> 16) & 255);
            }
        }
        for (int i = 0; i < (Width / 2) * (Height / 2); ++i) {
            DMCColourData t;
            t.Colour = i * 97;
            t.Number = std::to_string(t.Colour);
            t.Count = 4;
            UsedThreads.push_back(t);
        }
        Settings.MockupPicture = platform::Bitmap();
    }
};

void BM_PhotographOnePage(benchmark::State& state)
{
    UnconvertedPhotograph chart;
    printout& d = chart.Definition;
    d.FrontSheet = d.MonochromeChart = d.BackStitches = d.DetailedKey = d.StitchInfo = d.FabricDetails = d.Mockup =
        false;
    d.ContentsPage = d.ColourChart = true;
    chart.Settings.SelectedPage = 1;
    benchmem::ResetPeak();
    WriteEachIteration(state, chart);
    state.counters["PeakMB"] = benchmem::PeakMB();
}
BENCHMARK(BM_PhotographOnePage)->Unit(benchmark::kSecond)->Iterations(1);

// Every section of the photograph's document (the mock-up aside): the
// figure docs/limits.md gives for a photograph left unconverted, on the
// machine it names.
void BM_PhotographEverySection(benchmark::State& state)
{
    // The size question is answered Yes, as the user who wants every page does.
    struct AnswerYes : platform::UnattendedResponder {
        int MessageBox(const QString&, const QString&, unsigned) override { return platform::IDYES; }
        int ShowModal(QDialog&) override { return platform::mrCancel; }
    } yes;
    platform::SetDialogResponder(&yes);
    UnconvertedPhotograph chart;
    printout& d = chart.Definition;
    d.FrontSheet = d.ContentsPage = d.ColourChart = d.MonochromeChart = d.BackStitches = d.DetailedKey = d.StitchInfo =
        d.FabricDetails = true;
    d.Mockup = false;
    benchmem::ResetPeak();
    WriteEachIteration(state, chart);
    state.counters["PeakMB"] = benchmem::PeakMB();
    platform::SetDialogResponder(nullptr);
}
BENCHMARK(BM_PhotographEverySection)->Unit(benchmark::kSecond)->Iterations(1);

// The detailed key of the photograph alone: thousands of pages, each laid out
// for the widest number and name of the whole key. Its symbols at 100 dots
// per inch keep the file small.
void BM_PhotographKey(benchmark::State& state)
{
    UnconvertedPhotograph chart;
    printout& d = chart.Definition;
    d.FrontSheet = d.ContentsPage = d.ColourChart = d.MonochromeChart = d.BackStitches = d.StitchInfo =
        d.FabricDetails = d.Mockup = false;
    d.DetailedKey = true;
    chart.Settings.PDFPage.Dpi = 100;
    WriteEachIteration(state, chart);
}
BENCHMARK(BM_PhotographKey)->Unit(benchmark::kSecond)->Iterations(1);

}   // namespace

int main(int argc, char** argv)
{
    return benchmain::Run<QApplication>(argc, argv,
                                        [] { platform::SetOpenDocumentHook([](const QString&) { return true; }); });
}
