// The open dialogue's preview: the first byte of the input chooses the
// extension the file is previewed under, the rest is the file.
#include "tools/fuzz/FuzzInput.h"
#include "project/FilePreview.h"
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const extensions[] = {".csv", ".txt", ".bs", ".bsb", ".bmp", ".png",
                                             ".emf", ".jpg", ".gif", ".wmf"};
    constexpr size_t kinds = sizeof(extensions) / sizeof(extensions[0]);
    if (size == 0)
        return 0;
    const QString path = fuzz::WriteInput(data + 1, size - 1, extensions[data[0] % kinds]);
    try {
        RenderFilePreview(path, 249, 313);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
