#pragma once
// The start of a benchmark program that drives the main window: the
// application as the program starts it (off screen, with its title, its font
// substitutes and "." as the decimal separator), then the benchmarks.
#include "bench/BenchMain.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include <functional>

namespace windowbench {

// `started` runs once the application stands, before the benchmarks.
inline int Run(int argc, char** argv, const std::function<void()>& started = {})
{
    return benchmain::Run<platform::Application>(argc, argv, [&started] {
        platform::SetApplicationTitle("Ostravellinor Chart Creator with Thread Blending");
        platform::SetDecimalSeparator('.');
        if (started)
            started();
    });
}

} // namespace windowbench
