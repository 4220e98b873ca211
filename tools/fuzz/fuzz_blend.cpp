// A blend file, read against a range's threads.
#include "tools/fuzz/FuzzInput.h"
#include "tools/fuzz/RangeThreads.h"
#include "platform/TextLines.h"
#include "threads/BlendFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::TextLines text;
    text.LoadFromFile(fuzz::WriteInput(data, size, "Blend.csv"));
    ReadBlendLines(text.Lines, fuzz::RangeThreads());
    return 0;
}
