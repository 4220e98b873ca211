// Rendering the full-size mock-up of a 1000 x 1000 chart of 60 colours at
// 14 count on a 96 pixels-per-inch screen (6000 x 6000 pixels), for each
// display style, on Aida and on evenweave, with 2000 back stitches.
#include "bench/BenchMain.h"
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

MockupRender Renderer(int style, int fabric)
{
    static const platform::Bitmap chart = MakeChart();
    MockupRender r;
    r.ChartPicture = chart;
    r.PixelsPerInch = 96;
    r.Stitching.FabricCount = 14;
    r.Stitching.FabricType = fabric;
    r.Stitching.DisplayStyle = style;
    r.Stitching.StitchBackground = false;
    for (int i = 0; i < 2000; ++i) {
        const float x = float(i % 997), y = float(i * 7 % 991);
        r.BackStitches.push_back({x, y, x + 2, y + 1, 0, 0x202020, 1 + i % 3, 0});
    }
    r.PrepareSettings();
    return r;
}

// A settings change in the open window: the picture of the same size is painted again.
void BM_MockupAgain(benchmark::State& state)
{
    MockupRender r = Renderer(int(state.range(0)), int(state.range(1)));
    r.RenderMockup();
    for (auto _ : state) {
        r.RenderMockup();
        benchmark::DoNotOptimize(r.MockupPicture.Image().constBits());
    }
}
// Display styles 0 to 4 on Aida (fabric 1); the stitch style also on evenweave (2) and plain fabric (0).
BENCHMARK(BM_MockupAgain)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Args({4, 1})
    ->Args({2, 2})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Opening the window: the 6000 x 6000 picture (144 MB) is made anew.
void BM_MockupFirst(benchmark::State& state)
{
    MockupRender r = Renderer(2, 1);
    for (auto _ : state) {
        state.PauseTiming();
        r.MockupPicture = platform::Bitmap();
        state.ResumeTiming();
        r.RenderMockup();
        benchmark::DoNotOptimize(r.MockupPicture.Image().constBits());
    }
}
BENCHMARK(BM_MockupFirst)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::Run<QGuiApplication>(argc, argv);
}
