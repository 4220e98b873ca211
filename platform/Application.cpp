#include "platform/Application.h"

#include "platform/Ansi.h"
#include "platform/Dialogs.h"
#include "platform/FitToText.h"
#include "platform/MenuShortcuts.h"

#include <QStringDecoder>
#include <exception>

namespace platform {

namespace {

// Error texts are UTF-8 where this program writes them; a text in the 8-bit
// code page (a thread name from a file, say) still shows readably.
QString errorText(const char* what)
{
    const QByteArray bytes(what);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return FromAnsi(std::string(what));
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    FitWindowsToTextWhenShown();
    WorkOutMenusAtShortcuts();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // An error that leaves an event handler would cross Qt's own frames; it
    // stops here instead, is shown, and the program goes on with the next event.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowTopLevelError(errorText(e.what()));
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
