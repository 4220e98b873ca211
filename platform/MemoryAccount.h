#pragma once
// The live account of the memory that grows with the chart's picture. Every
// picture is on it while it exists (the pixels that copies of one picture
// share counted once), and so is every structure that grows with the picture
// and is not a picture (the key's entries), measured as it stands. What the
// account holds at any moment is what is alive then, wherever it lives: a
// window handing a chart to another is counted as it happens, and a step
// that would pass the picture budget is known before it is taken.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <utility>

namespace platform {

// What the pictures and the measured structures alive hold now, in bytes.
int64_t MemoryHeld();

// What the process holds on its heap beside what the account holds, at
// most: what it holds with no chart (Qt's and the program's own structures,
// the ranges and symbols read: about 5 MB) and what the windows and dialogs
// hold that does not grow with the picture (their widgets, Qt's caches of
// glyphs and pixmaps, a key's list lines as they are shown). A structure
// that grows with the picture belongs on the account.
inline constexpr int64_t ProgramHeapMargin = int64_t(64) << 20;

// Raised where the system refuses the memory of a structure that grows with
// the picture, the key or the document, though the account had room for it:
// the user's own limits, other programs and what the process holds beside
// the account are not the program's budget. Raised before the structure
// replaces anything, so the command stops with the chart and its files as
// they were, and the session goes on; the message says what it needed
// (ErrorText).
class MemoryRefused : public std::bad_alloc {
public:
    explicit MemoryRefused(int64_t needed) : needed_(needed) {}
    int64_t Needed() const { return needed_; }
    const char* what() const noexcept override { return "the system refused the memory a picture needs"; }

private:
    int64_t needed_;
};

// Throws MemoryRefused for `needed` bytes when the process's limit of
// address space (ulimit -v, a container's or a service's) would leave less
// beside them than the toolkit's own threads and buffers take: near that
// limit the system refuses a thread as well as a picture, and a drawing that
// waits on a helper thread that never started waits for good. Without such a
// limit it does nothing.
// Every allocation that grows with the picture, the key or the document is
// announced through it (Bitmap's pictures, Allocated, the key's build).
void EnsureAddressSpaceFor(int64_t needed);
// What the process's limit of address space leaves beside what it holds now
// and what the toolkit's own threads and buffers take (as EnsureAddressSpaceFor
// counts it): the most a structure made now may take. Without a limit, the
// largest number there is. A "largest that fits" answer offers no more than
// this lets through.
int64_t AddressSpaceLeft();

// Makes the pages of `bytes` at `at` that the process has not touched yet
// all in one call, where each would otherwise cost a fault at its first
// touch: on some machines (virtual ones) a fault costs tens of
// microseconds, more than writing the page. Memory the allocator hands out
// again costs next to nothing here. Where the system cannot, nothing.
void MakePagesPresent(void* at, size_t bytes);

// Every allocation that grows with the picture, the key or the document
// passes here before it is made or kept: where a test has arranged it
// (RefuseAllocationAfter), it is refused as the system refuses one, with
// MemoryRefused for `needed` bytes.
void AnnounceAllocation(int64_t needed);
// For tests: the `n`-th allocation announced from now on is refused (1 the
// next, 0 none), and with it the `count - 1` announced next (a negative
// `count`: every one from the `n`-th on), as a system short of memory for a
// moment refuses one, or one left short refuses all that follow. Gives how
// many were announced since the last call.
int64_t RefuseAllocationAfter(int64_t n, int64_t count = 1);

// Runs `work`, which was counted to need `needed` bytes (a document's lists,
// a page index, a mock-up, a preview's page): where the system refuses it an
// allocation on the way (a bare std::bad_alloc), the work is refused as the
// account refuses, with MemoryRefused for what it needs, so the user reads
// what it needed rather than a general text.
template <class Work>
decltype(auto) NeedingMemory(int64_t needed, Work&& work)
{
    try {
        return std::forward<Work>(work)();
    } catch (const MemoryRefused&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw MemoryRefused(needed);
    }
}

// `image` as it is, or MemoryRefused for `needed` bytes when it came out
// empty though a picture was asked for (Qt gives an empty picture where the
// system refuses its pixels).
inline QImage Allocated(QImage image, int64_t needed)
{
    if (needed > 0)
        AnnounceAllocation(needed);
    if (image.isNull() && needed > 0)
        throw MemoryRefused(needed);
    return image;
}

// A place on the account, kept by what it counts for that one's lifetime. It
// is read only when the account is added up, so a structure that changes its
// size needs to tell nothing. Not copied: a copy of the structure takes a
// place of its own.
class AccountEntry {
public:
    AccountEntry(const AccountEntry&) = delete;
    AccountEntry& operator=(const AccountEntry&) = delete;

protected:
    AccountEntry(const QImage* image, std::function<int64_t()> measure);
    ~AccountEntry();

private:
    friend int64_t MemoryHeld();
    const QImage* image_;
    std::function<int64_t()> measure_;
    AccountEntry* previous_ = nullptr;
    AccountEntry* next_ = nullptr;
};

// A picture's place: its pixels as they are when the account is added up.
class PictureEntry : public AccountEntry {
public:
    explicit PictureEntry(const QImage& image) : AccountEntry(&image, {}) {}
};

// Another structure's place: what `measure` gives when the account is added up.
class MemoryMeter : public AccountEntry {
public:
    explicit MemoryMeter(std::function<int64_t()> measure) : AccountEntry(nullptr, std::move(measure)) {}
};

}   // namespace platform
