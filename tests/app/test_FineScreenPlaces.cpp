// Where the program keeps its windows under a window manager, in the screen's
// own pixels: when the desktop moves them at another program's request, and
// where a dialog opens over a window the desktop has yet to place.
#include "app/StitchForm.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

TEST(FineScreenPlaces, AWindowMovedAtAnotherProgramsRequestKeepsItsWholeFrameOnTheScreen)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs a window manager on an X server";
    QWidget window;
    auto* caption = new QLabel("The Image below has been loaded:", &window);
    caption->move(8, 8);
    const QRect area = window.screen()->availableGeometry();
    window.resize(area.size() * 3 / 4);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.windowHandle()->frameMargins().isNull(); }, 10000));
    const ScreenPixels placed = InScreenPixels(window);
    ASSERT_FALSE(placed.Area.isEmpty());
    // Asked to the lower right, past the area's edges, and to a place that
    // keeps only the window's left and top borders inside.
    const QPoint asked[] = {placed.Area.bottomRight() - QPoint(placed.Window.width(), placed.Window.height()) / 2,
                            placed.Area.topLeft() + QPoint(placed.Area.width() - placed.Window.width(), 60)};
    for (const QPoint to : asked) {
        const QPoint before = InScreenPixels(window).Window.topLeft();
        AskToMove(window, to);
        (void)QTest::qWaitFor([&] { return InScreenPixels(window).Window.topLeft() != before; }, 5000);
        // The program's answer to where the desktop put it comes a moment later.
        QPoint last = InScreenPixels(window).Window.topLeft();
        for (int still = 0, wait = 0; still < 10 && wait < 80; ++wait) {
            QTest::qWait(50);
            const QPoint now = InScreenPixels(window).Window.topLeft();
            still = now == last ? still + 1 : 0;
            last = now;
        }
        // A desktop that leaves the window past the edge, where it was asked
        // to go, is the user's tool's choice; one that brings the window
        // back brings its frame back too.
        const ScreenPixels pixels = InScreenPixels(window);
        EXPECT_TRUE(!pixels.Area.contains(pixels.Window) || pixels.Area.contains(pixels.Frame))
            << "asked to " << to.x() << "," << to.y() << ": the frame " << pixels.Frame.width() << "x"
            << pixels.Frame.height() << " at " << pixels.Frame.x() << "," << pixels.Frame.y() << ", the area "
            << pixels.Area.width() << "x" << pixels.Area.height() << " at " << pixels.Area.x() << ","
            << pixels.Area.y();
    }
}

// The start-up window ("What Would you like to do?") opens as the main window
// first shows, before the desktop has placed it: it stands centred over the
// main window where the desktop puts that, frames side by side.
TEST(FineScreenPlaces, TheStartUpWindowOpensCentredOverTheMainWindowTheDesktopPlaced)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs a window manager on an X server";
    TempAppFolder folder(true);
    ScriptedResponder dialogs;
    TPlanForm form;
    ScreenPixels owner, wizard;
    QString title;
    dialogs.Modal([&](QDialog& dialog) {
        title = dialog.windowTitle();
        dialog.show();
        // Looked at once both are framed and have held still a while.
        (void)QTest::qWaitFor(
            [&] { return !InScreenPixels(form).Frame.isEmpty() && !InScreenPixels(dialog).Frame.isEmpty(); }, 10000);
        QRect last = InScreenPixels(dialog).Frame;
        for (int still = 0, wait = 0; still < 10 && wait < 100; ++wait) {
            QTest::qWait(50);
            const QRect now = InScreenPixels(dialog).Frame;
            still = now == last && InScreenPixels(form).Frame == owner.Frame ? still + 1 : 0;
            last = now;
            owner = InScreenPixels(form);
        }
        wizard = InScreenPixels(dialog);
        dialog.hide();
        return int(platform::mrCancel);
    });
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !title.isEmpty(); }, 20000));
    EXPECT_EQ(title, "What Would you like to do?");
    const QPoint off = wizard.Frame.center() - owner.Frame.center();
    EXPECT_LE(std::abs(off.x()), 4) << "the start-up window's frame " << wizard.Frame.width() << "x"
                                    << wizard.Frame.height() << " at " << wizard.Frame.x() << "," << wizard.Frame.y()
                                    << ", the main window's " << owner.Frame.width() << "x" << owner.Frame.height()
                                    << " at " << owner.Frame.x() << "," << owner.Frame.y();
    EXPECT_LE(std::abs(off.y()), 4) << "the start-up window's frame " << wizard.Frame.width() << "x"
                                    << wizard.Frame.height() << " at " << wizard.Frame.x() << "," << wizard.Frame.y()
                                    << ", the main window's " << owner.Frame.width() << "x" << owner.Frame.height()
                                    << " at " << owner.Frame.x() << "," << owner.Frame.y();
}
