// The used-thread key of a 1000 x 1000 chart with 200 colours, with single
// threads and in blend mode, and the whole road from opening a picture in
// thread colours to its page layout.
#include "bench/WindowBench.h"
#include "app/StitchForm.h"
#include "app/UsedThreadKey.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// An application folder with the shipped ranges and, for blend mode, a settings file.
struct Folder {
    explicit Folder(bool blends)
    {
        const QDir res(CHART_RESOURCES);
        for (const QString& f : res.entryList({"*.csv"}, QDir::Files))
            QFile::copy(res.filePath(f), dir.filePath(f));
        if (blends) {
            QFile ini(dir.filePath("ChartCreator.ini"));
            ini.open(QIODevice::WriteOnly);
            ini.write("[ConversionSettings]\r\nblend=1\r\n");
        }
        platform::SetApplicationFolder(dir.path());
    }
    ~Folder() { platform::SetApplicationFolder(QString()); }
    QTemporaryDir dir;
};

// 1000 x 1000 stitches in patches of 200 colours: 100 threads and, in blend
// mode, 100 blends of the range; every patch 10 x 5 stitches.
platform::Bitmap Chart(const TPlanForm& form, bool blends)
{
    std::vector<int32_t> colours;
    const auto& threads = form.Catalogue.RangeThreads;
    const auto& mixes = form.Catalogue.RangeBlends;
    for (size_t i = 0; colours.size() < (blends ? 100u : 200u) && i < threads.size(); i += 2)
        colours.push_back(threads[i].Colour);
    for (size_t i = 0; blends && colours.size() < 200 && i < mixes.size(); i += 7)
        colours.push_back(mixes[i].Blend.Colour);
    platform::Bitmap b(1000, 1000);
    uint32_t state = 12345;
    for (int y = 0; y < 1000; y += 5)
        for (int x = 0; x < 1000; x += 10) {
            state = state * 1664525u + 1013904223u;
            const int32_t c = colours[(state >> 8) % colours.size()];
            for (int dy = 0; dy < 5; ++dy)
                for (int dx = 0; dx < 10; ++dx)
                    b.SetPixel(x + dx, y + dy, c);
        }
    return b;
}

void BM_BuildKey(benchmark::State& state)
{
    const bool blends = state.range(0) != 0;
    Folder folder(blends);
    TPlanForm form;
    form.ChartPicture() = Chart(form, blends);
    for (auto _ : state) {
        form.BuildUsedThreadList();
        form.AddBackStitchLengths();
        ::NumberKeyEntries(form.UsedThreads);
        benchmark::DoNotOptimize(form.UsedThreads.data());
    }
    state.counters["entries"] = double(form.UsedThreads.size());
    state.SetLabel(blends ? "blend mode" : "single threads");
}
BENCHMARK(BM_BuildKey)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenToLayout(benchmark::State& state)
{
    Folder folder(false);
    TPlanForm form;
    const QString path = folder.dir.filePath("chart.bmp");
    Chart(form, false).SaveToFile(path);
    form.OpenChartImageFileName = path;
    for (auto _ : state) {
        form.OpenChartImage();
        benchmark::DoNotOptimize(form.UsedThreads.data());
    }
    state.counters["entries"] = double(form.UsedThreads.size());
}
BENCHMARK(BM_OpenToLayout)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return windowbench::Run(argc, argv);
}
