// Drawing a 1000 x 1000 chart at printer resolution: 10^6 symbol cells of
// 60 dots through DrawChartSymbol, page by page into page bitmaps of 40 x 40
// cells, with grid edges, 60 thread colours and the default symbols.
#include "bench/BenchMain.h"
#include "bench/BenchPictures.h"
#include "symbols/SymbolCellCache.h"
#include "symbols/SymbolCells.h"
#include "symbols/SymbolMapFile.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

constexpr int ChartSide = 1000;   // stitches each way
constexpr int CellSide = 60;      // dots per printed stitch
constexpr int PageCells = 40;     // cells each way on a page
constexpr int Colours = 60;

struct Chart {
    std::vector<DMCColourData> key;
    std::vector<symboltoglyphxref> map = DefaultSymbolMap(602);
    std::vector<uint8_t> stitches;   // key position of every stitch, row by row

    Chart() : key(benchpictures::SpreadKey(Colours)), stitches(size_t(ChartSide) * ChartSide)
    {
        benchpictures::ColourPatches(ChartSide, ChartSide, Colours, [this](int x, int y, int entry) {
            stitches[size_t(y) * ChartSide + size_t(x)] = uint8_t(entry);
        });
    }
};

void drawChart(benchmark::State& state, bool cached)
{
    static const Chart chart;
    platform::Bitmap page(PageCells * CellSide, PageCells * CellSide);
    const ChartSymbolSource source{chart.key, chart.map, true, false};
    SymbolCellCache::Instance().SetEnabled(cached);
    const int pages = cached ? ChartSide / PageCells : 1;   // uncached: one page row, scaled below
    int64_t cells = 0;
    for (auto _ : state) {
        for (int py = 0; py < pages; ++py)
            for (int px = 0; px < ChartSide / PageCells; ++px) {
                platform::Canvas canvas(page);
                for (int cy = 0; cy < PageCells; ++cy)
                    for (int cx = 0; cx < PageCells; ++cx) {
                        const int x = px * PageCells + cx, y = py * PageCells + cy;
                        DrawChartSymbol(canvas, cx * CellSide, cy * CellSide, CellSide,
                                        chart.stitches[size_t(y) * ChartSide + size_t(x)], true, source);
                    }
                cells += PageCells * PageCells;
                benchmark::DoNotOptimize(page.Image().constBits());
            }
    }
    SymbolCellCache::Instance().SetEnabled(true);
    state.counters["cells"] = benchmark::Counter(double(cells), benchmark::Counter::kIsRate);
}

// The whole chart, 10^6 cells, copied from the cache of rendered cells.
void BM_ChartCellsCached(benchmark::State& state)
{
    drawChart(state, true);
}
BENCHMARK(BM_ChartCellsCached)->Unit(benchmark::kMillisecond)->Iterations(3);

// One row of pages (40 000 cells) drawn shape by shape, for comparison.
void BM_ChartCellsDrawn(benchmark::State& state)
{
    drawChart(state, false);
}
BENCHMARK(BM_ChartCellsDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::Run<QGuiApplication>(argc, argv);
}
