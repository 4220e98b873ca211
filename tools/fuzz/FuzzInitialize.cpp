// libFuzzer's start of every target: the headless application first.
#include "tools/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApplication();
    return 0;
}
