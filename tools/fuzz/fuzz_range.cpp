// A floss range file.
#include "tools/fuzz/FuzzInput.h"
#include "threads/FlossRangeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FlossRange range;
    LoadFlossRangeFile(fuzz::WriteInput(data, size, ".csv"), range);
    return 0;
}
