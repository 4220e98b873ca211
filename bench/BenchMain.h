#pragma once
// The main function of a benchmark program: the benchmarks run under an
// application of type App, on an offscreen screen unless one is chosen, with
// the program's font substitutes, with a cache folder of its own; `setUp`
// runs once the application exists.
#include "platform/Fonts.h"
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

namespace benchmain {

template <class App>
int Run(int argc, char** argv, const std::function<void()>& setUp = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the program keeps in the user's cache (the grids of the colour
    // cube) goes to a folder of the run's own: every run starts as a first
    // session, and the user's cache is left alone.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    App app(argc, argv);
    platform::InstallFontSubstitutes();
    if (setUp)
        setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchmain
