// Every test program starts the application object headless, with no print
// server, pins the decimal separator and refuses any dialog a test did not
// script.
#include "tests/support/ScriptedResponder.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/Numbers.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {
// Any dialog outside a test's own script fails the test instead of blocking.
class RefusingResponder : public ScriptedResponder {
};
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // No test reaches a printer of the machine: the CUPS client is sent to a
    // socket nobody listens on, so the program's own virtual printer stands
    // in. Only the CUPS test, in its own entry, starts a private server.
    if (qgetenv("CHART_PRIVATE_CUPS") != "1")
        qputenv("CUPS_SERVER", QDir::tempPath().toLocal8Bit() + "/chart-tests-no-cups-server");
    platform::Application app(argc, argv);
    platform::InstallFontSubstitutes();
    platform::SetDecimalSeparator('.');
    ::testing::InitGoogleTest(&argc, argv);
    RefusingResponder refuse;
    return RUN_ALL_TESTS();
}
