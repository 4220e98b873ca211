// The chart sheets of a 1000 x 1000 chart at 600 dpi: every page of the
// printer grid (A4, 10 stitches per inch, simple key) drawn into one page
// bitmap, cells, grid, numbers and footers included; and the per-page stitch
// tables of the same chart.
#include "bench/BenchChart.h"
#include "bench/BenchMain.h"
#include "document/ChartSheet.h"
#include "document/PageGrid.h"
#include "document/PageTables.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

constexpr int ChartSide = 1000;
constexpr int Colours = 60;
// A4 in pixels at 600 dpi: 210 mm / 25.4 * 600 is about 4960 across, 297 mm / 25.4 * 600 about
// 7016 down. A change of Dpi needs new page sizes too.
constexpr int PageWidth = 4960, PageHeight = 7016, Dpi = 600;

struct Chart : benchchart::PatchChart {
    Chart() : PatchChart(ChartSide, ChartSide, Colours) {}
    DocumentSource Source(int cell) const
    {
        DocumentSource s = PatchChart::Source(definition);
        s.CellSize = cell;
        s.Background = true;
        // The total is passed as text and must match ChartSide squared: 1000 * 1000.
        s.StitchTotal = "1000000";
        return s;
    }
};

struct Layout {
    int cell = 1;
    pagegrid grid;
};

// The cell size is measured first because the grid request needs it. Measuring draws nothing, so a
// 16 x 16 surface is enough; the resolution comes from Dpi and the page size from the request.
Layout PrinterLayout(const Chart& chart)
{
    QImage surface(16, 16, QImage::Format_RGB32);
    platform::Canvas measure(&surface, Dpi, platform::CanvasUse::MeasureOnly);
    Layout l;
    l.cell = PrinterCellSize(measure, 10);
    PageGridRequest r;
    r.PageWidth = PageWidth;
    r.PageHeight = PageHeight;
    r.CellSize = l.cell;
    r.KeyEntries = int(chart.key.size());
    r.ChartWidth = r.ChartHeight = ChartSide;
    l.grid = ComputePageGrid(measure, r).Grid;
    return l;
}

void BM_AllChartSheets(benchmark::State& state)
{
    // Static, so the million-stitch chart is built once and stays outside the timed loop.
    static const Chart chart;
    const Layout layout = PrinterLayout(chart);
    const DocumentSource source = chart.Source(layout.cell);
    QImage page(PageWidth, PageHeight, QImage::Format_RGB32);
    int64_t pages = 0;
    for (auto _ : state) {
        platform::Canvas canvas(&page, Dpi);
        // The callback runs between pages. It ends the painter before the image under it is
        // filled, and counts the page just finished.
        PrintChartPages(canvas, PageWidth, PageHeight, layout.grid, 0, source, [&] {
            canvas.Painter().end();   // the page is done: start the next one blank
            page.fill(Qt::white);
            ++pages;
        });
        // Counts the last page, which no callback follows.
        ++pages;
        benchmark::DoNotOptimize(page.constBits());
    }
    // kIsRate divides the total by the measured time, giving pages per second; pages_per_run is
    // the plain size of the grid.
    state.counters["pages"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    state.counters["pages_per_run"] = double(layout.grid.PagesAcross * layout.grid.PagesDown);
    state.counters["cell_px"] = layout.cell;
}
BENCHMARK(BM_AllChartSheets)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PageTables(benchmark::State& state)
{
    static const Chart chart;
    const Layout layout = PrinterLayout(chart);
    const DocumentSource source = chart.Source(layout.cell);
    QImage surface(16, 16, QImage::Format_RGB32);
    platform::Canvas measure(&surface, Dpi, platform::CanvasUse::MeasureOnly);
    for (auto _ : state) {
        PageTables t = BuildPageTables(measure, PageWidth, PageHeight, layout.grid, source);
        benchmark::DoNotOptimize(t.PageStitchCounts.AllCounts().data());
    }
}
BENCHMARK(BM_PageTables)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::Run<QGuiApplication>(argc, argv);
}
