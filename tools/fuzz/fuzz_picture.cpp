// A picture file: the first byte of the input chooses the extension the
// file is opened under, the rest is the file.
#include "tools/fuzz/FuzzInput.h"
#include "platform/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const extensions[] = {".bmp", ".png", ".jpg", ".jpeg", ".gif", ".emf", ".wmf"};
    if (size == 0)
        return 0;
    const QString path = fuzz::WriteInput(data + 1, size - 1, extensions[data[0] % 7]);
    try {
        platform::Bitmap picture;
        picture.LoadFromFile(path);
    } catch (const platform::PictureError&) {
    }
    return 0;
}
