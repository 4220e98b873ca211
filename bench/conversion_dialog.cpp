// The conversion dialog's path from a changed setting to the redrawn
// converted picture, for a 300 x 300 photograph-like picture and the DMC range
// with updating on every change: a click on another dither method runs the
// undo step, the settings record, the conversion, the colour count and the
// relayout, as the user's click does. Target: under 100 ms per change.
#include "bench/BenchRange.h"
#include "conversion/ThreadConversion.h"
#include "platform/Application.h"
#include "threads/PictureView.h"
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// Smooth gradients in each channel plus noise, from a fixed seed.
platform::Bitmap photograph(int size)
{
    platform::Bitmap b(size, size);
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> noise(-14, 14);
    auto channel = [](double v) { return v < 0 ? 0 : (v > 255 ? 255 : int(v)); };
    for (int y = 0; y < size; ++y) {
        QRgb* row = b.ScanLine(y);
        for (int x = 0; x < size; ++x) {
            const int r = channel(128 + 110 * std::sin(x / 48.0 + y / 111.0) + noise(rng));
            const int g = channel(120 + 100 * std::cos(y / 63.0 - x / 150.0) + noise(rng));
            const int bl = channel(110 + 90 * std::sin((x + y) / 78.0 + 1.3) + noise(rng));
            row[x] = qRgb(r, g, bl);
        }
    }
    return b;
}

// state.range(0): blends on (1) or off (0).
void settingChange(benchmark::State& state)
{
    TThreadConversionForm form(nullptr, nullptr);
    form.RangeThreads = benchrange::Dmc().Threads;
    form.RangeBlends = benchrange::Dmc().Blends;
    form.Settings.Width = form.Settings.Height = 300;
    form.Settings.AutoUpdate = true;
    form.BlendCheckBox->setChecked(state.range(0) != 0);
    form.OriginalPicture->Picture = photograph(300);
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
    platform::Application app(argc, argv);
    std::printf("range: %zu threads, %zu blends\n", benchrange::Dmc().Threads.size(), benchrange::Dmc().Blends.size());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
