#pragma once
// What the program's process sets before anything else runs, so that every
// run of it (the program, and the tests' children that run it under a
// user's limits) spends its memory alike.

namespace platform {

// Called first thing in main, before any thread starts. The allocator keeps
// two arenas: each thread's own arena takes 64 MB of address space before it
// holds a byte, and under a user's limit of address space (ulimit -v, a
// container's) the dozen threads a desktop gives the program left it no room
// to open a picture.
void StartProcess();

}   // namespace platform
