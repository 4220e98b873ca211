#pragma once
// The pseudo-random numbers of the random error diffusion, the same sequence on every run.
#include <cstdint>

namespace platform {

// The run-time library's pseudo-random function: a 64-bit state starting at 1,
// state = state * 22695477 + 1, each call returning bits 32 to 62 of the new state.
class RuntimeRandom {
public:
    int Next();
    void Reset() { state_ = 1; }
    uint64_t State() const { return state_; }

private:
    uint64_t state_ = 1;
};

// The program's one generator (never seeded).
RuntimeRandom& Random();

} // namespace platform
