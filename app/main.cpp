#include "app/BackStitchList.h"
#include "app/BlendList.h"
#include "app/DMCList.h"
#include "app/PaletteList.h"
#include "app/StitchForm.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Numbers.h"

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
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
        platform::Application::ShowTopLevelError(QString::fromLocal8Bit(e.what()));
    }
    return 0;   // the program always ends with 0
}
