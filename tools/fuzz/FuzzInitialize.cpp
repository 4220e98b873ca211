// libFuzzer's start of every target: the headless application first, then
// what the target makes once (its main window), which no input's time limit
// counts.
#include "tools/fuzz/FuzzInput.h"

extern "C" __attribute__((weak)) void FuzzTargetInitialize();

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApplication();
    if (FuzzTargetInitialize)
        FuzzTargetInitialize();
    return 0;
}
