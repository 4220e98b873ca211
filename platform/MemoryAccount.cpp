#include "platform/MemoryAccount.h"
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

// The places taken, in a list threaded through them: taking and leaving a
// place costs no allocation, whatever number of pictures a step makes. (Both
// are set before any picture can be made and outlive every picture.)
std::mutex accountLock;
AccountEntry* firstEntry = nullptr;

}   // namespace

AccountEntry::AccountEntry(const QImage* image, std::function<int64_t()> measure)
    : image_(image), measure_(std::move(measure))
{
    const std::lock_guard<std::mutex> hold(accountLock);
    next_ = firstEntry;
    if (next_)
        next_->previous_ = this;
    firstEntry = this;
}

AccountEntry::~AccountEntry()
{
    const std::lock_guard<std::mutex> hold(accountLock);
    if (previous_)
        previous_->next_ = next_;
    else
        firstEntry = next_;
    if (next_)
        next_->previous_ = previous_;
}

int64_t MemoryHeld()
{
    // Copies of a picture share its pixels until one of them is drawn on:
    // the pixels are counted once, by where they lie.
    std::vector<std::pair<const uchar*, int64_t>> pixels;
    int64_t held = 0;
    {
        const std::lock_guard<std::mutex> hold(accountLock);
        for (const AccountEntry* entry = firstEntry; entry; entry = entry->next_) {
            if (entry->measure_)
                held += entry->measure_();
            else if (!entry->image_->isNull())
                pixels.emplace_back(entry->image_->constBits(), int64_t(entry->image_->sizeInBytes()));
        }
    }
    std::sort(pixels.begin(), pixels.end());
    const auto distinct = std::unique(pixels.begin(), pixels.end(),
                                      [](const auto& a, const auto& b) { return a.first == b.first; });
    for (auto p = pixels.begin(); p != distinct; ++p)
        held += p->second;
    return held;
}

namespace {

// The test's arranged refusals: announcements until the first, how many
// are refused from it (negative: all), and the announcements made.
std::atomic<int64_t> refusalIn{0};
std::atomic<int64_t> refusalsLeft{0};
std::atomic<int64_t> announced{0};

}   // namespace

void AnnounceAllocation(int64_t needed)
{
    ++announced;
    if (refusalIn.load() > 0 && --refusalIn > 0)
        return;
    if (refusalsLeft.load() == 0)
        return;
    if (refusalsLeft.load() > 0)
        --refusalsLeft;
    throw MemoryRefused(needed);
}

int64_t RefuseAllocationAfter(int64_t n, int64_t count)
{
    refusalsLeft = 0;
    refusalIn = std::max<int64_t>(n, 0);
    refusalsLeft = n > 0 ? count : 0;
    return announced.exchange(0);
}

int64_t AddressSpaceLeft()
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<int64_t>::max();
    // What the process holds of its address space now: the first figure of
    // /proc/self/statm, in pages.
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    const int64_t held = int64_t(pages) * ::sysconf(_SC_PAGESIZE);
    // A few helper threads' stacks and the allocator's arenas for them.
    constexpr int64_t beside = int64_t(160) << 20;
    return std::max<int64_t>(0, int64_t(limit.rlim_cur) - held - beside);
}

void EnsureAddressSpaceFor(int64_t needed)
{
    if (needed > 0)
        AnnounceAllocation(needed);
    if (needed > 0 && needed > AddressSpaceLeft())
        throw MemoryRefused(needed);
}

void MakePagesPresent(void* at, size_t bytes)
{
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;   // Linux 5.14
#endif
    // The whole pages within the block (the caller's writes make those at
    // its ends, which may hold other blocks).
    static const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(at) + page - 1) & ~(page - 1),
                    to = (reinterpret_cast<uintptr_t>(at) + bytes) & ~(page - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

}   // namespace platform
