#include "platform/Application.h"

#include "platform/Dialogs.h"
#include "platform/ErrorText.h"
#include "platform/FitToText.h"
#include "platform/InputRules.h"
#include "platform/LongWork.h"
#include "platform/MenuShortcuts.h"
#include "platform/SafeFile.h"

#include <exception>

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    FitWindowsToTextWhenShown();
    WorkOutMenusAtShortcuts();
    WheelOnlyToFocusedBoxes();
    EndDragsWithTheGrab();
    GiveMenusAltLetters();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // An error that leaves an event handler would cross Qt's own frames; it
    // stops here instead, is shown, and the program goes on with the next event.
    try {
        return QApplication::notify(receiver, event);
    } catch (const WorkCancelled&) {
        // Long work stopped at the user's word: nothing to tell.
    } catch (const WriteDeclined&) {
        // The user chose to keep a file another program changed: nothing to tell.
    } catch (const std::exception& e) {
        ShowTopLevelError(ErrorText(e));
    } catch (...) {
        ShowTopLevelError(QStringLiteral("An unknown error occurred."));
    }
    return false;
}

void Application::ShowTopLevelError(const QString& message)
{
    MessageBox(message, ApplicationTitle(), MB_OK | MB_ICONERROR);
}

} // namespace platform
