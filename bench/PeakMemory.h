#pragma once
// The peak resident memory of the benchmark process, for benchmarks that
// state a memory figure next to a time. Linux only: the kernel's high-water
// mark is read from /proc/self/status and started afresh through
// /proc/self/clear_refs.
#include <fstream>
#include <string>

namespace benchmem {

// Resident memory figures of this process in MB (2^20 bytes), by their
// /proc/self/status field: "VmHWM" (peak) or "VmRSS" (now).
inline double StatusMB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size())) / 1024.0;   // the kernel gives kB
    return 0;
}

inline double PeakMB()
{
    return StatusMB("VmHWM");
}

inline double ResidentMB()
{
    return StatusMB("VmRSS");
}

// Starts a new peak: the high-water mark falls back to what is resident now.
inline void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace benchmem
