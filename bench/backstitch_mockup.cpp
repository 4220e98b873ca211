// Rendering the full-size mock-up of a 1000 x 1000 chart of 60 colours at
// 14 count on a 96 pixels-per-inch screen (6000 x 6000 pixels), for each
// display style, on Aida and on evenweave, with 2000 back stitches.
#include "backstitch/MockupRender.h"
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

constexpr int ChartSide = 1000;
constexpr int Colours = 60;

platform::Bitmap MakeChart()
{
    platform::Bitmap chart(ChartSide, ChartSide);
    uint64_t state = 1;
    int32_t colour = 0;
    for (int y = 0; y < ChartSide; ++y) {
        QRgb* row = chart.ScanLine(y);
        for (int x = 0; x < ChartSide; ++x) {
            // Patches of colour, as a converted picture has them.
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            if ((state >> 60) < 6 || x == 0) {
                const int i = int((state >> 33) % Colours);
                colour = qRgb(i * 37 % 256, i * 91 % 256, i * 53 % 256);
            }
            row[x] = QRgb(colour);
        }
    }
    return chart;
}

void BM_Mockup(benchmark::State& state)
{
    static const platform::Bitmap chart = MakeChart();
    MockupRender r;
    r.ChartPicture = chart;
    r.PixelsPerInch = 96;
    r.Stitching.FabricCount = 14;
    r.Stitching.FabricType = int32_t(state.range(1));
    r.Stitching.DisplayStyle = int32_t(state.range(0));
    r.Stitching.StitchBackground = false;
    for (int i = 0; i < 2000; ++i) {
        const float x = float(i % 997), y = float(i * 7 % 991);
        r.BackStitches.push_back({x, y, x + 2, y + 1, 0, 0x202020, 1 + i % 3, 0});
    }
    r.PrepareSettings();
    for (auto _ : state) {
        r.RenderMockup();
        benchmark::DoNotOptimize(r.MockupPicture.Image().constBits());
    }
    state.counters["stitches"] =
        benchmark::Counter(double(ChartSide) * ChartSide * double(state.iterations()), benchmark::Counter::kIsRate);
}
// Display styles 0 to 4 on Aida (fabric 1); the stitch style also on evenweave (fabric 2).
BENCHMARK(BM_Mockup)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Args({4, 1})
    ->Args({2, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
