// The block library: loaded, imported after itself, and every entry drawn
// as the library lists draw it.
#include "tools/fuzz/FuzzInput.h"
#include "editor/library/BlockLibraryStore.h"
#include "editor/library/LibraryPreviews.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <stdexcept>

// The input goes to a .csv file which one store reads twice, so the import meets section titles
// and entries already held. A std::runtime_error ends the run quietly as refused input, while an
// exception of another type escapes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::WriteInput(data, size, ".csv");
    try {
        BlockLibraryStore store;
        store.LoadBlockLibrary(path);
        store.ImportBlockLibrary(path);
        platform::Bitmap row(300, 60);
        platform::Canvas canvas(row);
        for (const blocklibrary& entry : store.BlockLibrary) {
            const int32_t height = LibraryBlockItemHeight(store.BlockLibrary, entry.LibraryNumber);
            // The row is cut to 60 pixels, the height of the bitmap, so a taller block is clipped.
            DrawBlockRow(store.BlockLibrary, entry.LibraryNumber, canvas, QRect(0, 0, 300, std::min(height, 60)),
                         QString::fromStdString(entry.Name));
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
