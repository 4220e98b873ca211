// The range editor's area average at its cap of 5,000,000 counted pixels, on
// a picture wider than it is high (column order reads across the rows).
#include "platform/Bitmap.h"
#include "platform/Colour.h"
#include "threads/AreaAverage.h"
#include <benchmark/benchmark.h>

namespace {

void BM_AverageOfArea(benchmark::State& state)
{
    platform::Bitmap picture(4000, 1500);
    for (int y = 0; y < picture.Height(); ++y) {
        QRgb* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x)
            row[x] = platform::toQRgb((x * 7 + y * 3) & 0xFFFFFF);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(AverageOfArea(picture, 0, 0, picture.Width() - 1, picture.Height() - 1));
}
BENCHMARK(BM_AverageOfArea)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
