// Every test program starts the application object headless, pins the
// decimal separator and refuses any dialog a test did not script.
#include "tests/support/ScriptedResponder.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/Numbers.h"
#include <gtest/gtest.h>

namespace {
// Any dialog outside a test's own script fails the test instead of blocking.
class RefusingResponder : public ScriptedResponder {
};
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    platform::Application app(argc, argv);
    platform::InstallFontSubstitutes();
    platform::SetDecimalSeparator('.');
    ::testing::InitGoogleTest(&argc, argv);
    RefusingResponder refuse;
    return RUN_ALL_TESTS();
}
