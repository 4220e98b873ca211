#include "conversion/Processors.h"
#include <algorithm>
#include <cstdio>
#include <thread>
#ifdef __linux__
#include <sched.h>
#include <unistd.h>
#endif

namespace conversion {

int32_t Processors()
{
    int32_t count = std::max(1, static_cast<int32_t>(std::thread::hardware_concurrency()));
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        count = std::max(1, CPU_COUNT(&set));
#endif
    return count;
}

namespace {

// The kernel's count of threads ready to run now, the one asking among them;
// 0 where it is not known.
long long RunningThreads()
{
    long long running = 0;
#ifdef __linux__
    if (std::FILE* stat = std::fopen("/proc/stat", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, stat))
            if (std::sscanf(line, "procs_running %lld", &running) == 1)
                break;
        std::fclose(stat);
    }
#endif
    return running;
}

}   // namespace

int32_t FreeProcessors()
{
    const int32_t mine = Processors();
#ifdef __linux__
    const long long running = RunningThreads();
    const int64_t online = sysconf(_SC_NPROCESSORS_ONLN);
    if (running < 1 || online < 1)
        return mine;
    return static_cast<int32_t>(std::clamp<int64_t>(online - (int64_t(running) - 1), 1, mine));
#else
    return mine;
#endif
}

double ProcessorShareOf(int64_t online, double othersRunnable)
{
    if (online < 1 || !(othersRunnable > 0))
        return 1;
    return std::min(1.0, double(online) / (othersRunnable + 1));
}

double ProcessorShare()
{
#ifdef __linux__
    const int64_t online = sysconf(_SC_NPROCESSORS_ONLN);
    // A moment's count swings with every build step another program starts;
    // the minute's average alone lags behind a load that just began.
    double others = double(std::max(RunningThreads() - 1, 0LL));
    double minute = 0;
    if (std::FILE* load = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(load, "%lf", &minute) == 1)
            others = std::max(others, minute);
        std::fclose(load);
    }
    return ProcessorShareOf(online, others);
#else
    return 1;
#endif
}

} // namespace conversion
