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

} // namespace conversion
