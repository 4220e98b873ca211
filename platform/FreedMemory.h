#pragma once
// After a command that built and freed a great deal (a PDF written, a
// document printed or previewed), the allocator may keep the freed memory
// for itself; given back, the next such command starts from what the chart
// holds, not from the last one's high-water mark.
#include <cstdint>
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

// What the process holds on its heap now, in bytes, once the freed memory is
// given back: the blocks in use and those mapped apart (the pictures' pixels).
inline int64_t HeapHeld()
{
#if defined(__GLIBC__)
    ReturnFreedMemory();
    const struct mallinfo2 heap = mallinfo2();
    return int64_t(heap.uordblks) + int64_t(heap.hblkhd);
#else
    return 0;
#endif
}

} // namespace platform
