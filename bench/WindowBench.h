#pragma once
// The start of a benchmark program that drives the main window: the
// application as the program starts it (off screen, with its title, its font
// substitutes and "." as the decimal separator), then the benchmarks.
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Numbers.h"
#include <benchmark/benchmark.h>
#include <functional>

namespace windowbench {

// `started` runs once the application stands, before the benchmarks.
inline int Run(int argc, char** argv, const std::function<void()>& started = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Application app(argc, argv);
    platform::SetApplicationTitle("Ostravellinor Chart Creator with Thread Blending");
    platform::InstallFontSubstitutes();
    platform::SetDecimalSeparator('.');
    if (started)
        started();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace windowbench
