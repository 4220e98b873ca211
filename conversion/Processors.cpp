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

int32_t FreeProcessors()
{
    const int32_t mine = Processors();
#ifdef __linux__
    long long running = 0;
    if (std::FILE* stat = std::fopen("/proc/stat", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, stat))
            if (std::sscanf(line, "procs_running %lld", &running) == 1)
                break;
        std::fclose(stat);
    }
    const int64_t online = sysconf(_SC_NPROCESSORS_ONLN);
    if (running < 1 || online < 1)
        return mine;
    return static_cast<int32_t>(std::clamp<int64_t>(online - (int64_t(running) - 1), 1, mine));
#else
    return mine;
#endif
}

} // namespace conversion
