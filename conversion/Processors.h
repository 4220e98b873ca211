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
// threads, less the one asking; elsewhere every processor counts as free.
int32_t FreeProcessors();

// Of one processor, the share a single thread of this process gets now (at
// most 1): on a machine whose processors other work keeps busy, a job of one
// thread takes longer by as much as its share falls short of 1. Counted from
// the threads ready to run (the kernel's figure now and its average over the
// last minute, the larger); elsewhere 1.
double ProcessorShare();

// The rule of ProcessorShare: `online` processors shared by the thread asking
// and `othersRunnable` threads of other work, each given an equal turn.
double ProcessorShareOf(int64_t online, double othersRunnable);

} // namespace conversion
