// The binary project file, whole and for its chart picture alone.
#include "tools/fuzz/FuzzInput.h"
#include "platform/Bitmap.h"
#include "project/BinaryProjectReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::WriteInput(data, size, ".bsb");
    BinaryProject project;
    std::string problem;
    ReadBinaryProjectFile(path, project, problem);
    platform::Bitmap picture;
    ReadBinaryProjectChartPicture(path, picture);
    return 0;
}
