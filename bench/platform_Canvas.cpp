// Drawing a chart's worth of small cells on a bitmap canvas.
#include "bench/BenchMain.h"
#include "platform/Canvas.h"
#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace platform;

namespace {

constexpr int kCells = 1000;   // 1000 x 1000 cells

void FillRectCells(benchmark::State& state)
{
    // The argument is the cell's side in pixels, so the bitmap is 2000 or 8000 pixels square while
    // the number of calls stays the same.
    const int size = int(state.range(0));
    Bitmap b(kCells * size, kCells * size);
    Canvas c(b);
    for (auto _ : state) {
        for (int y = 0; y < kCells; ++y)
            for (int x = 0; x < kCells; ++x) {
                // The largest product, 19980 * 0x10101, is about 1.31 * 10^9 and still fits an
                // int; a larger kCells or larger factors could overflow it.
                c.SetBrushColour((x * 7 + y * 13) * 0x10101);
                c.FillRect(x * size, y * size, x * size + size, y * size + size);
            }
        benchmark::DoNotOptimize(b.Pixel(0, 0));
    }
    // Counting cells rather than passes makes the reported rate cells per second, comparable
    // between cell sizes.
    state.SetItemsProcessed(state.iterations() * kCells * kCells);
}
BENCHMARK(FillRectCells)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);

void OutlinedRectangleCells(benchmark::State& state)
{
    const int size = 6;
    Bitmap b(kCells * size, kCells * size);
    Canvas c(b);
    c.pen.Colour = 0x808080;
    for (auto _ : state) {
        for (int y = 0; y < kCells; ++y)
            for (int x = 0; x < kCells; ++x) {
                c.SetBrushColour((x + y) & 1 ? 0x0000FF : 0xFF0000);
                // The extra pixel makes neighbours overlap on their shared border: cell 0 ends at
                // 7 while cell 1 starts at 6. In the last column the right edge is 6001, one past
                // the bitmap's width.
                c.Rectangle(x * size, y * size, x * size + size + 1, y * size + size + 1);
            }
        benchmark::DoNotOptimize(b.Pixel(0, 0));
    }
    state.SetItemsProcessed(state.iterations() * kCells * kCells);
}
BENCHMARK(OutlinedRectangleCells)->Unit(benchmark::kMillisecond);

void SymbolTextCells(benchmark::State& state)
{
    const int size = 12, cells = 300;   // 90 000 letters
    Bitmap b(cells * size, cells * size);
    Canvas c(b);
    c.font.Name = "Arial";
    c.font.Height = -10;
    c.brush.Style = BrushStyle::Clear;
    for (auto _ : state) {
        // Letters step along both axes and wrap after Z, so x + y = 27 draws B and neighbouring
        // cells always differ.
        for (int y = 0; y < cells; ++y)
            for (int x = 0; x < cells; ++x)
                c.TextOut(x * size + 1, y * size, QString(QChar('A' + (x + y) % 26)));
        benchmark::DoNotOptimize(b.Pixel(0, 0));
    }
    state.SetItemsProcessed(state.iterations() * cells * cells);
}
BENCHMARK(SymbolTextCells)->Unit(benchmark::kMillisecond);

void GridLines(benchmark::State& state)
{
    const int size = 4;
    Bitmap b(kCells * size, kCells * size);
    Canvas c(b);
    for (auto _ : state) {
        // The <= draws the closing line as well, 1001 each way; that last one lies at 4000, just
        // past the final pixel at 3999.
        for (int i = 0; i <= kCells; ++i) {
            // The width is set again for each i, so after a thick line at every tenth step the pen
            // returns to 1.
            c.pen.Width = i % 10 == 0 ? 2 : 1;
            c.MoveTo(i * size, 0);
            c.LineTo(i * size, kCells * size);
            c.MoveTo(0, i * size);
            c.LineTo(kCells * size, i * size);
        }
        benchmark::DoNotOptimize(b.Pixel(0, 0));
    }
}
BENCHMARK(GridLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::Run<QGuiApplication>(argc, argv);
}
