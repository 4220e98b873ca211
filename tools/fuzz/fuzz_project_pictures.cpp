// A picture named by a text project: the first byte of the input chooses the
// extension the file is written under, the rest is the file, which a project
// beside the window's chart names as its high-resolution, mock-up and image
// editor pictures. The project is opened as Open Project File opens it, into
// the window made once for the process, so each input goes straight to the
// pictures' reading and to the chart that follows.
#include "tools/fuzz/FuzzWindow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const extensions[] = {".bmp", ".png", ".jpg", ".jpeg", ".gif", ".emf", ".wmf"};
    if (size == 0)
        return 0;
    TPlanForm& window = fuzz::Window();
    static const QString project = [&window] {
        fuzz::SampleChart(window).SaveToFile(fuzz::Folder() + "/pictures.bmp");
        return fuzz::Folder() + "/pictures.bs";
    }();
    const QString picture = fuzz::WriteInput(data + 1, size - 1, extensions[data[0] % 7]);
    const QByteArray name = picture.toLocal8Bit();
    const QByteArray text = "OriginalImageFile,0,0,2," + name + "\r\nMockupBackgroundPicture," + name +
                            "\r\nImageEditorBaseImage," + name + "\r\n";
    fuzz::WriteFile(project, text.constData(), size_t(text.size()));
    window.ChartModified = window.ProjectModified = false;
    window.OpenChartImageFileName = project;
    window.OpenChartImage();
    return 0;
}
