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
// The kernel's count of runnable threads now, from /proc/loadavg (its
// fourth field: runnable/all); 0 when it cannot be read.
int64_t runnable()
{
    int fd = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[128];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0)
        return 0;
    text[got] = '\0';
    long long running = 0, all = 0;
    double one = 0, five = 0, fifteen = 0;
    if (std::sscanf(text, "%lf %lf %lf %lld/%lld", &one, &five, &fifteen, &running, &all) != 5)
        return 0;
    return running;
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
    int64_t running = 0;
    for (int reading = 0; reading < 3; ++reading) {
        const int64_t now = runnable();
        if (now >= 1)
            running = running == 0 ? now : std::min(running, now);
    }
    const int64_t online = sysconf(_SC_NPROCESSORS_ONLN);
    if (running < 1 || online < 1)
        return mine;
    const int64_t others = running - 1 - behind.load(std::memory_order_relaxed);
    return static_cast<int32_t>(std::clamp<int64_t>(online - std::max<int64_t>(others, 0), 1, mine));
#else
    return mine;
#endif
}

} // namespace conversion
