// The back-stitch windows' heavy paths: rendering the editor's view of a
// 300 x 300 chart at zoom 7 (a full render: zoom, view and grid commands),
// composing a 4000 x 3000 high-resolution picture with the chart layer (every
// nudge, scale, transparency change and pixel edit), and the delete hit test
// over 5000 stitches (every delete click); and the part in sight of a chart
// too large to render whole at the zoom (every zoom, and a scroll past it).
#include "backstitch/BackStitchGeometry.h"
#include "backstitch/ChartViewRender.h"
#include "backstitch/TransparencyComposer.h"
#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

platform::Bitmap Chart(int width, int height)
{
    platform::Bitmap chart(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            chart.SetPixel(x, y, ((x / 7 + y / 5) % 3 == 0) ? 0xFFFFFF : int32_t(x * 977 + y * 131) & 0xFFFFFF);
    return chart;
}

void RenderView(benchmark::State& state)
{
    const platform::Bitmap chart = Chart(300, 300);
    ChartViewSettings s;
    s.Zoom = 7;
    s.ShowFabric = state.range(0) != 0;
    s.GridEvery5 = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderChartView(chart, {}, s));
}
BENCHMARK(RenderView)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A converted photograph's chart (1000 x 562) too large to render whole at
// the zoom: the part in sight of a 1130 x 700 view with its margin, at zoom
// 7 and at the largest zoom, 50 (each scroll past the part renders anew).
void RenderViewPart(benchmark::State& state)
{
    const platform::Bitmap chart = Chart(1000, 562);
    ChartViewSettings s;
    s.Zoom = int32_t(state.range(0));
    s.GridEvery5 = true;
    const int across = 1130 / s.Zoom + 2, down = 700 / s.Zoom + 2;
    const QRect part(400, 200, across + across / 2, down + down / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderChartView(chart, {}, s, part));
}
BENCHMARK(RenderViewPart)->Arg(7)->Arg(50)->Unit(benchmark::kMillisecond);

void ComposeHighRes(benchmark::State& state)
{
    const platform::Bitmap chart = Chart(400, 300);
    platform::Bitmap high(4000, 3000);
    high.Fill(0x808080);
    ChartLayer layer;
    layer.ChartScale = 10;
    layer.Opacity = 125;
    layer.ShowFabric = state.range(0) != 0;
    platform::Bitmap composite;
    for (auto _ : state) {
        ComposeTransparency(high, chart, layer, composite);
        benchmark::DoNotOptimize(composite.ScanLine(0));
    }
}
BENCHMARK(ComposeHighRes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void DeleteHitTest(benchmark::State& state)
{
    std::vector<BackStitchData> stitches(5000);
    for (size_t i = 0; i < stitches.size(); ++i) {
        stitches[i].StartX = float(i % 100);
        stitches[i].StartY = float(i / 100);
        stitches[i].EndX = stitches[i].StartX + 2;
        stitches[i].EndY = stitches[i].StartY + 1;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(NearestStitch(stitches, 50.3f, 25.6f));
}
BENCHMARK(DeleteHitTest)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
