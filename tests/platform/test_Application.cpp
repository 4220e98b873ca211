/*
 * Checks that an exception leaving a Qt event handler becomes an error message while later events
 * still arrive. Four events are posted to one object, whose first three deliveries each throw a
 * different kind of exception and whose fourth is counted. Scripted answers close the messages,
 * which are then compared with the throws in order.
 */
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "support/ScriptedResponder.h"

#include <QEvent>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

// Throws from its event handler the first times it is called, then counts.
class Thrower : public QObject {
public:
    int throwsLeft = 3;
    int handled = 0;
    bool event(QEvent* e) override
    {
        // Other event types go to QObject, so they use up none of the throws.
        if (e->type() != QEvent::User)
            return QObject::event(e);
        if (throwsLeft == 3) {
            --throwsLeft;
            throw std::runtime_error("Unable to write to /x/ChartCreator.ini");
        }
        if (throwsLeft == 2) {
            --throwsLeft;
            throw std::bad_alloc();
        }
        // An int does not derive from std::exception, so a handler for that type alone would let
        // it through.
        if (throwsLeft == 1) {
            --throwsLeft;
            throw 42;
        }
        ++handled;
        return true;
    }
};

} // namespace

TEST(Application, ErrorFromAnEventHandlerIsShownAndTheProgramGoesOn)
{
    platform::SetApplicationTitle("Chart Title");
    ScriptedResponder script;
    script.Answer(platform::IDOK).Answer(platform::IDOK).Answer(platform::IDOK);
    Thrower thrower;
    for (int i = 0; i < 4; ++i)
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(thrower.handled, 1);   // the events after the errors still arrive
    const auto shown = script.messages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].Text, "Unable to write to /x/ChartCreator.ini");
    EXPECT_EQ(shown[0].Caption, "Chart Title");
    EXPECT_EQ(shown[0].Flags, platform::MB_OK | platform::MB_ICONERROR);
    // A command that ran out of memory says so in words.
    EXPECT_TRUE(shown[1].Text.startsWith("There is not enough memory for this command")) << shown[1].Text.toStdString();
    EXPECT_FALSE(shown[2].Text.isEmpty());
    // The title outlives this test, so it is cleared for those that run after.
    platform::SetApplicationTitle(QString());
}
