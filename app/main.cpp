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
    int result = 0;
    try {
        TPlanForm form;
        form.show();
        result = app.exec();
    } catch (const std::exception& e) {
        platform::Application::ShowTopLevelError(QString::fromLocal8Bit(e.what()));
    }
    (void)result;
    return 0;   // the program always ends with 0
}
