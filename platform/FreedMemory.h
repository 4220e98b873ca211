#pragma once
// After a command that built and freed a great deal (a PDF written, a
// document printed or previewed), the allocator may keep the freed memory
// for itself; given back, the next such command starts from what the chart
// holds, not from the last one's high-water mark.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

inline void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace platform
