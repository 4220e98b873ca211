// The text project file as Open Chart Image reads it beside its chart
// picture: applied to the chart, whose key, symbol strip and pages follow;
// then saved, opened again and saved again, which must give the same file.
#include "tools/fuzz/FuzzWindow.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"

namespace {

// Opens the chart picture `name`.bmp with its project `name`.bs as Open Chart
// Image does; true when the project was taken.
bool OpenProject(TPlanForm& window, const QString& name)
{
    window.ChartModified = window.ProjectModified = false;
    window.setWindowTitle(QString());
    window.OpenChartImageFileName = fuzz::Folder() + "/" + name + ".bs";
    window.OpenChartImage();
    return window.windowTitle() == name + ".bmp";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TPlanForm& window = fuzz::Window();
    static const bool picture = [&window] {
        fuzz::SampleChart(window).SaveToFile(fuzz::Folder() + "/input.bmp");
        return true;
    }();
    (void)picture;
    fuzz::WriteInput(data, size, ".bs");
    if (!OpenProject(window, "input"))
        return 0;

    const QString again = fuzz::Folder() + "/again";
    window.SaveChartProject(platform::Utf8Path(again + ".bmp"));
    const QByteArray written = fuzz::FileBytes(again + ".bs");
    if (written.isEmpty())
        fuzz::Fail("the project read was not saved again");
    if (!OpenProject(window, "again"))
        fuzz::Fail("the program refuses the project it saved");
    window.SaveChartProject(platform::Utf8Path(again + ".bmp"));
    fuzz::ExpectSame(written, fuzz::FileBytes(again + ".bs"), "the project saved, read and saved again changed");
    return 0;
}
