// The merge dialog's operations on a 1000 x 1000 chart of 64 thread colours:
// a merge and its undo (one recolouring pass over the rows plus the undo
// picture), and the closest-blend list that every keystroke in the colour
// edits rebuilds over the DMC range's blends.
#include "bench/BenchRange.h"
#include "conversion/MergeOperations.h"
#include <benchmark/benchmark.h>

namespace {

constexpr int Colours = 64;

MergeOperations& session()
{
    // Made in place: the operations hold a place on the memory account and are not moved.
    static MergeOperations s;
    static const bool made = [] {
        for (int i = 0; i < Colours; ++i) {
            DMCColourData t;
            t.Number = std::to_string(i);
            t.Red = i * 4;
            t.Green = 255 - i * 4;
            t.Blue = (i * 37) % 256;
            t.Colour = t.Red + 256 * t.Green + 65536 * t.Blue;
            s.UsedThreads.push_back(t);
        }
        s.ModifiedPicture = platform::Bitmap(1000, 1000);
        for (int y = 0; y < 1000; ++y) {
            QRgb* row = s.ModifiedPicture.ScanLine(y);
            for (int x = 0; x < 1000; ++x) {
                const DMCColourData& t = s.UsedThreads[size_t((x / 16 + y / 16) % Colours)];
                row[x] = qRgb(t.Red, t.Green, t.Blue);
            }
        }
        return true;
    }();
    (void)made;
    return s;
}

void MergeAndUndo(benchmark::State& state)
{
    MergeOperations& m = session();
    for (auto _ : state) {
        m.Merge(3, 40, 40);
        m.Undo();
        benchmark::DoNotOptimize(m.ModifiedPicture.Image().constBits());
    }
}
BENCHMARK(MergeAndUndo)->Unit(benchmark::kMillisecond);

void ClosestBlends(benchmark::State& state)
{
    MergeOperations m;
    m.RangeThreads = benchrange::Dmc().Threads;
    m.RangeBlends = benchrange::Dmc().Blends;
    state.counters["blends"] = double(m.RangeBlends.size());
    int i = 0;
    for (auto _ : state) {
        m.EnterColour(i % 256, 128, 255 - i % 256);
        ++i;
        benchmark::DoNotOptimize(m.ClosestBlends.data());
    }
}
BENCHMARK(ClosestBlends)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
