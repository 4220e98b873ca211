#pragma once
// The processors the conversion's work may share.
#include <cstdint>

namespace conversion {

// The processors this process may run on (its affinity), at least one.
int32_t Processors();

// Of the processors this process may run on, those not busy with other work
// just now (at least one): the threads a shared piece of work can start
// without taking a processor from a thread that converts. Other programs'
// runnable threads are counted from the kernel's figure of all runnable
// threads, less the one asking and the program's own threads working behind
// (BehindWork); the least of a few readings, so that a thread that runs for
// a moment (a timer's, the kernel's) is not taken for one that keeps a
// processor busy. Elsewhere every processor counts as free.
int32_t FreeProcessors();

// Held by a thread of the lowest priority working behind the user's work
// (a grid found whole to be kept): it gives its processor up to any other
// thread, so FreeProcessors does not count it as busy.
class BehindWork {
public:
    BehindWork();
    ~BehindWork();
    BehindWork(const BehindWork&) = delete;
    BehindWork& operator=(const BehindWork&) = delete;
};

} // namespace conversion
