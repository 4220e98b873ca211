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
    // What the file holds of a blend: its number, colour and thread pairs
    // (the reader names a blend from its pairs).
    const auto held = [](const TweedColourData& a, const TweedColourData& b) {
        return a.Blend.Number == b.Blend.Number && a.Blend.Red == b.Blend.Red && a.Blend.Green == b.Blend.Green &&
               a.Blend.Blue == b.Blend.Blue && a.Blend.Colour == b.Blend.Colour && a.Pairs == b.Pairs;
    };
    bool same = read.Failures.empty() && read.Blends.size() == blends.size();
    for (size_t i = 0; same && i < blends.size(); ++i)
        same = held(read.Blends[i], blends[i]);
    if (!same) {
        for (const BlendLineFailure& f : read.Failures)
            std::fprintf(stderr, "refused line %d: %s\n", f.Index, f.Line.c_str());
        std::fprintf(stderr, "%zu blends written, %zu read\n", blends.size(), read.Blends.size());
        fuzz::Fail("the generated blends do not read back as they were written");
    }
    return 0;
}
