#include "app/BackStitchList.h"
#include "app/BlendList.h"
#include "app/DMCList.h"
#include "app/PaletteList.h"
#include "app/StitchForm.h"
#include "platform/AppFolder.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/InputFile.h"
#include "platform/Numbers.h"
#include "platform/ProcessStart.h"
#include "platform/ErrorText.h"
#include <QIcon>
#include <QPixmap>

namespace {

// The window's icon beside the program, read as every file the program reads
// is: a pipe under its name would hold the window back for ever.
QIcon ProgramIcon()
{
    platform::InputFile file(platform::AppFile("ChartCreator.png"));
    QPixmap picture;
    if (const std::optional<QByteArray> bytes = file.ReadAll(qint64(1) << 20))
        picture.loadFromData(*bytes, "PNG");
    return QIcon(picture);
}

}   // namespace

int main(int argc, char** argv)
{
    platform::StartProcess();
    platform::Application app(argc, argv);
    // The desktop entry finds the running program by this name (its window class).
    QApplication::setApplicationName("ChartCreator");
    QApplication::setOrganizationName("Ostravellinor");
    QApplication::setApplicationVersion(CHART_VERSION);
    QApplication::setWindowIcon(ProgramIcon());
    platform::SetApplicationTitle("Ostravellinor Chart Creator with Thread Blending");
    platform::InstallFontSubstitutes();
    platform::UseLocaleDecimalSeparator();
    try {
        TPlanForm form;
        TPaletteListForm paletteList;
        TBackStitchListForm backStitchList;
        TDMCListForm dmcList;
        TBlendListForm blendList;
        form.SetListForms(&paletteList, &backStitchList, &dmcList, &blendList);
        form.show();
        app.exec();
    } catch (const std::exception& e) {
        platform::Application::ShowTopLevelError(platform::ErrorText(e));
    }
    return 0;   // the program always ends with 0
}
