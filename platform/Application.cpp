#include "platform/Application.h"

#include "platform/Dialogs.h"
#include "platform/ErrorText.h"
#include "platform/FitToText.h"
#include "platform/InputRules.h"
#include "platform/LongWork.h"
#include "platform/MenuShortcuts.h"
#include "platform/SafeFile.h"
#include "platform/ScrollingMenus.h"

#include <QTimer>
#include <QWidget>
#include <exception>

namespace platform {

namespace {

// How long a window refused memory for its drawing waits to draw again.
constexpr int RedrawAfterRefusalMs = 500;

}   // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    ScrollMenusTallerThanTheScreen();
    FitWindowsToTextWhenShown();
    WorkOutMenusAtShortcuts();
    WheelOnlyToFocusedBoxes();
    EndDragsWithTheGrab();
    GiveMenusAltLetters();
    OpenPopupMenusByKey();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // An error that leaves an event handler would cross Qt's own frames; it
    // stops here instead, is shown, and the program goes on with the next event.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc& e) {
        // A window's drawing that the system refuses memory (a picture of
        // its cells, a scaled copy) is no command of the user's: it is left
        // undrawn this once, said nothing of, and drawn again a moment later,
        // when the work that held the memory may have let it go. Told as a
        // refusal, it read as the refusal of whatever command was running
        // while the window repainted (a conversion being taken in).
        if (event->type() != QEvent::Paint)
            ShowTopLevelError(ErrorText(e));
        else if (QWidget* widget = qobject_cast<QWidget*>(receiver))
            QTimer::singleShot(RedrawAfterRefusalMs, widget, [widget] { widget->update(); });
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
