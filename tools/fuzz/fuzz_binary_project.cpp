// The binary project file as Open Project File reads it: its chart picture
// alone (the open dialogue's preview), then the whole file taken by the
// window, whose symbol strip and pages follow; then saved, read and saved
// again, which must give the same file.
#include "tools/fuzz/FuzzWindow.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include "project/BinaryProjectReader.h"
#include "threads/ThreadCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::WriteInput(data, size, ".bsb");
    platform::Bitmap picture;
    ReadBinaryProjectChartPicture(path, picture);

    TPlanForm& window = fuzz::Window();
    // A file's unknown range is added for the run: each input starts from the
    // installation's ranges and its first range current, as a file that names
    // no range of its own leaves the current range as it was.
    window.Catalogue.RangeFiles = ThreadCatalogue::SuppliedRangeFiles();
    window.Catalogue.CurrentRange = 0;
    window.ChartModified = window.ProjectModified = false;
    if (!window.ReadBinaryProject(platform::Utf8Path(path)))
        return 0;
    const std::string again = platform::Utf8Path(fuzz::Folder() + "/again.bsb");
    if (!window.WriteBinaryProject(again))
        fuzz::Fail("the project read could not be saved again");
    const QByteArray written = fuzz::FileBytes(platform::QPath(again));
    if (!window.ReadBinaryProject(again))
        fuzz::Fail("the program refuses the project it saved");
    if (!window.WriteBinaryProject(again))
        fuzz::Fail("the project read could not be saved again");
    fuzz::ExpectSame(written, fuzz::FileBytes(platform::QPath(again)),
                     "the project saved, read and saved again changed");
    return 0;
}
