// Writes the blend file of a floss range with the blend generator at the
// register dialog's default limits (45 degrees, 0.26, 0.26):
//   tool_threads_makeblends <range>.csv      writes <range>Blend.csv beside it
// The header names the range file as given on the command line; the supplied
// blend files are made from inside resources/ with the bare file name.
#include "threads/BlendFile.h"
#include "threads/BlendGenerator.h"
#include "threads/FlossRangeFile.h"
#include "platform/TextLines.h"
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <range>.csv\n", argv[0]);
        return 2;
    }
    const std::string rangePath = argv[1];
    try {
        platform::TextLines range;
        range.LoadFromFile(QString::fromLocal8Bit(argv[1]));
        const FlossRange read = ReadFlossRangeLines(range.Lines);
        const std::vector<TweedColourData> blends = CalculateBlends(read.Threads, BlendLimits());
        const platform::TextLines out = BlendFileText(rangePath, blends);
        const std::string blendPath = BlendFileName(rangePath);
        out.SaveToFile(QString::fromLocal8Bit(blendPath.c_str()));
        std::printf("%s: %zu threads, %zu blends\n", blendPath.c_str(), read.Threads.size(), blends.size());
    } catch (const platform::FileError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
