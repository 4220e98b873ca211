// The speciality-stitch library: loaded, imported after itself, and every
// item drawn as a row of the library list.
#include "tools/fuzz/FuzzInput.h"
#include "editor/library/LibraryPreviews.h"
#include "editor/library/StitchLibraryStore.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::WriteInput(data, size, ".csv");
    try {
        StitchLibraryStore store;
        store.LoadSpecialityStitchLibrary(path);
        store.ImportStitchLibrary(path);
        platform::Bitmap row(300, 60);
        platform::Canvas canvas(row);
        for (const librarydata& item : store.SpecialityStitchLibrary)
            DrawStitchRow(&item, canvas, QRect(0, 0, 300, 60), false, 300, -1, QString::fromStdString(item.Name));
    } catch (const std::runtime_error&) {
    }
    return 0;
}
