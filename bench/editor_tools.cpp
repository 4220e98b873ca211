// Auto-outline of a colour area: one press traces the whole area at once.
#include "editor/tools/ColourAreaTrace.h"
#include <benchmark/benchmark.h>

namespace {

// A picture of `side` by `side` stitches in one colour, with a ring of holes
// of another colour every 10 stitches, so the area has many borders.
platform::Bitmap Picture(int side)
{
    platform::Bitmap picture(side, side);
    for (int y = 5; y < side; y += 10)
        for (int x = 5; x < side; x += 10)
            picture.SetPixel(x, y, 0);
    return picture;
}

void BM_TraceColourArea(benchmark::State& state)
{
    const platform::Bitmap picture = Picture(int(state.range(0)));
    size_t segments = 0;
    for (auto _ : state) {
        const std::vector<BackStitchData> found = TraceColourArea(picture, QPoint(0, 0), state.range(1) != 0);
        segments = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["segments"] = double(segments);
}

} // namespace

BENCHMARK(BM_TraceColourArea)->Args({1000, 0})->Args({1000, 1})->Args({2000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
