#include "conversion/Processors.h"
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#ifdef __linux__
#include <fcntl.h>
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
std::atomic<int32_t> behind{0};

#ifdef __linux__
struct LoadReading {
    int64_t running = 0;   // runnable threads now, the one asking among them; 0: unknown
};

// The kernel's /proc/loadavg: the count of runnable threads now (its fourth
// field: runnable/all).
LoadReading ReadLoad()
{
    LoadReading reading;
    int fd = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return reading;
    char text[128];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0)
        return reading;
    text[got] = '\0';
    long long running = 0, all = 0;
    double one = 0, five = 0, fifteen = 0;
    if (std::sscanf(text, "%lf %lf %lf %lld/%lld", &one, &five, &fifteen, &running, &all) != 5)
        return reading;
    reading.running = running;
    return reading;
}

// Other work's runnable threads: the least of a few readings, less the one
// asking and the program's own threads working behind; -1 when unknown.
LoadReading OthersRunnable()
{
    LoadReading least;
    for (int reading = 0; reading < 3; ++reading) {
        const LoadReading now = ReadLoad();
        if (now.running >= 1 && (least.running == 0 || now.running < least.running))
            least = now;
    }
    if (least.running < 1) {
        least.running = -1;
        return least;
    }
    least.running = std::max<int64_t>(least.running - 1 - behind.load(std::memory_order_relaxed), 0);
    return least;
}
#endif
} // namespace

BehindWork::BehindWork()
{
    behind.fetch_add(1, std::memory_order_relaxed);
}

BehindWork::~BehindWork()
{
    behind.fetch_sub(1, std::memory_order_relaxed);
}

int32_t FreeProcessors()
{
    const int32_t mine = Processors();
#ifdef __linux__
    const LoadReading others = OthersRunnable();
    const int64_t online = sysconf(_SC_NPROCESSORS_ONLN);
    if (others.running < 0 || online < 1)
        return mine;
    return static_cast<int32_t>(std::clamp<int64_t>(online - others.running, 1, mine));
#else
    return mine;
#endif
}

} // namespace conversion
