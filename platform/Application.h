#pragma once
// The program's application object, which shows errors that reach the top of an event
// handler.
#include <QApplication>

namespace platform {

// Catches an error that reaches the top of an event handler, shows it in an
// error box and lets the program go on.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // Shows the box for an error that reached the top (also used by tests).
    static void ShowTopLevelError(const QString& message);
};

} // namespace platform
