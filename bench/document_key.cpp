// The printed detailed key of a photograph left unconverted: a key entry for
// each of its 150,000 colours, text-only thread names of many widths, on A4
// at 600 dpi. One key page, a run of key pages (the whole key extrapolated
// from them), the count of key pages, the per-page stitch tables and the
// print preview's first key pages at screen scale.
//
// Measured on the shared build machine: a key page that measured every
// number and name of the key took 0.6 s, the whole key of 2,885 pages about
// 30 minutes, the preview's first three key pages 1.6 s. With the widest
// texts kept for the print run: the first page 0.6 s, every page after it
// 0.04 s, the whole key about 2 minutes, the preview's three pages 0.5 s.
// The count of key pages (1 µs) and the stitch tables (0.6 s, once a print
// run) measure no page's texts.
#include "bench/BenchMain.h"
#include "document/DetailedKey.h"
#include "document/KeyTextsCache.h"
#include "document/PageTables.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "tests/support/ChartData.h"
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int Entries = 150000;
constexpr int Width = 500, Height = 300;   // a colour to each of 150,000 stitches
constexpr int PageWidth = 4960, PageHeight = 7016, Dpi = 600;
constexpr int PageRun = 10;

struct Photograph : ChartData {
    Photograph()
    {
        Picture = platform::Bitmap(Width, Height);
        static const char* const words[] = {"Very", "Dark", "Light", "Ultra", "Pale", "Medium", "Red", "Moss",
                                            "Green", "Grey", "Blue", "Violet", "Beige", "Brown", "Golden", "Pink"};
        for (int i = 0; i < Entries; ++i) {
            DMCColourData t;
            t.Colour = i * 97;
            t.Number = std::to_string(t.Colour);
            for (int w = 0; w < 1 + i % 6; ++w)
                t.Name += std::string(w ? " " : "") + words[(i / (w + 1) + w * 5) % 16];
            t.Count = 1;
            UsedThreads.push_back(t);
        }
        for (int y = 0; y < Height; ++y) {
            QRgb* row = Picture.ScanLine(y);
            for (int x = 0; x < Width; ++x) {
                const int32_t c = UsedThreads[size_t(y * Width + x)].Colour;
                row[x] = qRgb(c & 255, (c >> 8) & 255, (c >> 16) & 255);
            }
        }
        Definition.DetailedKey = true;
    }
    // The photograph's document source, every colour a thread of the key.
    DocumentSource Source(int cell) const
    {
        DocumentSource s = ChartData::Source(cell);
        s.FabricInKey = false;
        s.Background = true;
        s.StitchTotal.clear();
        return s;
    }
};

const Photograph& Chart()
{
    static const Photograph chart;
    return chart;
}

// The printer's cell at 10 stitches per inch.
constexpr int PrinterCell = Dpi / 10;

void BM_KeyOnePage(benchmark::State& state)
{
    const DocumentSource source = Chart().Source(PrinterCell);
    QImage page(PageWidth, PageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        platform::Canvas canvas(&page, Dpi);
        DrawDetailedKey(canvas, PageWidth, PageHeight, 0, 10, source);
    }
}
BENCHMARK(BM_KeyOnePage)->Unit(benchmark::kSecond)->Iterations(1);

// Pages drawn one after another on the printer's canvas, as a print job
// draws them, the key's widest texts kept between them: the first page
// measures them, `s a page` is each page after it and `whole key s`
// extrapolates to every page of the key.
void BM_KeyPageRun(benchmark::State& state)
{
    const DocumentSource source = Chart().Source(PrinterCell);
    QImage page(PageWidth, PageHeight, QImage::Format_RGB32);
    platform::Canvas canvas(&page, Dpi);
    const int pages = CountKeyPages(canvas, PageHeight, source);
    double first = 0, rest = 0;
    for (auto _ : state) {
        KeyTextsCache widest;
        const auto start = std::chrono::steady_clock::now();
        DrawDetailedKey(canvas, PageWidth, PageHeight, 0, 10, source, {}, &widest);
        const auto second = std::chrono::steady_clock::now();
        for (int j = 1; j < PageRun; ++j)
            DrawDetailedKey(canvas, PageWidth, PageHeight, j, 10, source, {}, &widest);
        first = std::chrono::duration<double>(second - start).count();
        rest = std::chrono::duration<double>(std::chrono::steady_clock::now() - second).count() / (PageRun - 1);
    }
    state.counters["key pages"] = pages;
    state.counters["first page s"] = first;
    state.counters["s a page"] = rest;
    state.counters["whole key s"] = first + rest * (pages - 1);
}
BENCHMARK(BM_KeyPageRun)->Unit(benchmark::kSecond)->Iterations(1);

void BM_CountKeyPages(benchmark::State& state)
{
    const DocumentSource source = Chart().Source(PrinterCell);
    QImage surface(16, 16, QImage::Format_RGB32);
    platform::Canvas measure(&surface, Dpi, platform::CanvasUse::MeasureOnly);
    for (auto _ : state)
        benchmark::DoNotOptimize(CountKeyPages(measure, PageHeight, source));
}
BENCHMARK(BM_CountKeyPages)->Unit(benchmark::kMillisecond);

void BM_BuildPageTables(benchmark::State& state)
{
    const DocumentSource source = Chart().Source(PrinterCell);
    QImage surface(16, 16, QImage::Format_RGB32);
    platform::Canvas measure(&surface, Dpi, platform::CanvasUse::MeasureOnly);
    pagegrid grid;
    grid.StitchesAcross = 60;
    grid.StitchesDown = 90;
    grid.PagesAcross = PagesFor(Width, grid.StitchesAcross);
    grid.PagesDown = PagesFor(Height, grid.StitchesDown);
    for (auto _ : state) {
        const PageTables tables = BuildPageTables(measure, PageWidth, PageHeight, grid, source);
        benchmark::DoNotOptimize(tables.KeyLayout.PageCount);
    }
}
BENCHMARK(BM_BuildPageTables)->Unit(benchmark::kSecond)->Iterations(1);

// The preview's first three key pages at 96 pixels an inch, each on a bitmap
// of its own, with the printer's rows a page, as the user turns to them.
void BM_PreviewKeyPages(benchmark::State& state)
{
    constexpr int ScreenDpi = 96;
    const int w = PageWidth * ScreenDpi / Dpi, h = PageHeight * ScreenDpi / Dpi;
    const DocumentSource printed = Chart().Source(PrinterCell);
    QImage surface(16, 16, QImage::Format_RGB32);
    platform::Canvas measure(&surface, Dpi, platform::CanvasUse::MeasureOnly);
    const KeyPageStyle style{DetailedKeyRowsPerPage(measure, PageHeight, 10, printed), false};
    const DocumentSource source = Chart().Source(PrinterCell * ScreenDpi / Dpi);
    for (auto _ : state) {
        KeyTextsCache widest;
        for (int j = 0; j < 3; ++j) {
            platform::Bitmap bitmap(w, h);
            platform::Canvas canvas(bitmap);
            DrawDetailedKey(canvas, w, h, j, 2, source, style, &widest);
        }
    }
}
BENCHMARK(BM_PreviewKeyPages)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::Run<QGuiApplication>(argc, argv);
}
