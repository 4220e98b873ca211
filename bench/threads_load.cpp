// Loading the DMC range with its fabrics and blends, and generating its blends.
#include "threads/BlendGenerator.h"
#include "threads/FlossRangeFile.h"
#include "threads/ThreadCatalogue.h"
#include "platform/AppFolder.h"
#include <benchmark/benchmark.h>

// Times LoadThreadRange alone: the folder and the list of range files are set up once, before the
// loop. The same catalogue serves each pass, so a pass after the first loads over what the one
// before it left.
static void BM_LoadDMCRangeWithBlendsAndFabrics(benchmark::State& state)
{
    platform::SetApplicationFolder(CHART_RESOURCES);
    ThreadCatalogue catalogue;
    catalogue.RangeFiles = ThreadCatalogue::SuppliedRangeFiles();
    for (auto _ : state) {
        catalogue.LoadThreadRange();
        // Hands the result to the benchmark library, so that the optimiser can't drop work whose
        // result nobody reads.
        benchmark::DoNotOptimize(catalogue.RangeBlends.data());
    }
    // Read after the loop, so the counters show the sizes the last pass left.
    state.counters["threads"] = double(catalogue.RangeThreads.size());
    state.counters["blends"] = double(catalogue.RangeBlends.size());
    state.counters["fabrics"] = double(catalogue.FabricColours.size());
}
BENCHMARK(BM_LoadDMCRangeWithBlendsAndFabrics)->Unit(benchmark::kMillisecond);

static void BM_GenerateDMCBlends(benchmark::State& state)
{
    FlossRange range;
    // Read before the loop, so that reading the file stays out of the measured time.
    LoadFlossRangeFile(CHART_RESOURCES "/DMCCottonFloss.csv", range);
    size_t count = 0;
    for (auto _ : state) {
        // The vector lives for one pass only: its allocation and release are timed too, and its
        // size is carried out in count.
        const std::vector<TweedColourData> blends = CalculateBlends(range.Threads, BlendLimits());
        count = blends.size();
        benchmark::DoNotOptimize(blends.data());
    }
    state.counters["blends"] = double(count);
}
BENCHMARK(BM_GenerateDMCBlends)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
