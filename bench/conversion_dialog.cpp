// The conversion dialog's path from a changed setting to the redrawn
// converted picture, for a 300 x 300 photograph-like picture and the DMC range
// with updating on every change: a click on another dither method runs the
// undo step, the settings record, the conversion, the colour count and the
// relayout, as the user's click does. Target: under 100 ms per change.
#include "bench/BenchPictures.h"
#include "bench/BenchRange.h"
#include "conversion/ThreadConversion.h"
#include "platform/Application.h"
#include "threads/PictureView.h"
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

// state.range(0): blends on (1) or off (0).
void settingChange(benchmark::State& state)
{
    TThreadConversionForm form(nullptr, nullptr);
    form.RangeThreads = benchrange::Dmc().Threads;
    form.RangeBlends = benchrange::Dmc().Blends;
    form.Settings.Width = form.Settings.Height = 300;
    form.Settings.AutoUpdate = true;
    form.BlendCheckBox->setChecked(state.range(0) != 0);
    form.OriginalPicture->Picture = benchpictures::Photograph(300);
    form.SetupConversionDialog();
    int method = 0;
    for (auto _ : state) {
        form.DitherButtons->button(method)->click();
        method = (method + 1) % 6;
    }
    state.counters["undo steps"] = double(form.UndoSteps.size());
}

} // namespace

BENCHMARK(settingChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The grids the conversions keep go to a folder of the run's own.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    platform::Application app(argc, argv);
    std::printf("range: %zu threads, %zu blends\n", benchrange::Dmc().Threads.size(), benchrange::Dmc().Blends.size());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
