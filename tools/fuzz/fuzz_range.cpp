// A floss range file as the window loads it (with the fabric colours and
// blends read against it), used by a conversion and the key of its chart,
// and by the blend generator, whose blend file must read back as generated.
#include "tools/fuzz/FuzzWindow.h"
#include "threads/BlendFile.h"
#include "threads/BlendGenerator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TPlanForm& window = fuzz::Window();
    // The shipped blends address the shipped range: read against another
    // range they fail line by line, which the blend target covers.
    static const bool noBlendFile = QFile::remove(fuzz::AppFolder() + "/DMCCottonFlossBlend.csv");
    (void)noBlendFile;
    fuzz::WriteFile(fuzz::AppFolder() + "/DMCCottonFloss.csv", reinterpret_cast<const char*>(data), size);
    window.Catalogue.CurrentRange = 0;
    window.LoadThreadRange();
    fuzz::ShowConvertedChart(window, false);

    const std::vector<DMCColourData>& threads = window.Catalogue.RangeThreads;
    const std::vector<TweedColourData> blends = CalculateBlends(threads, BlendLimits());
    const BlendFileResult read = ReadBlendLines(WriteBlendFileLines("DMCCottonFloss.csv", blends), threads);
    if (!read.Failures.empty() || read.Blends != blends)
        fuzz::Fail("the generated blends do not read back as they were written");
    return 0;
}
