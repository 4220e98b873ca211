/*
 * Draws from one shared state, so each call shifts what later callers get.
 */
#include "platform/Random.h"

namespace platform {

int RuntimeRandom::Next()
{
    state_ = state_ * 22695477u + 1u;   // wraps modulo 2^64
    // The first call gives 0: 22695478 is below 2^32.
    return int((state_ >> 32) & 0x7FFFFFFFu);
}

RuntimeRandom& Random()
{
    static RuntimeRandom generator;
    return generator;
}

} // namespace platform
