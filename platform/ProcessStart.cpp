/*
 * Caps glibc's malloc arenas at two; elsewhere it does nothing.
 */
#include "platform/ProcessStart.h"
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

void StartProcess()
{
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 2);
#endif
}

}   // namespace platform
