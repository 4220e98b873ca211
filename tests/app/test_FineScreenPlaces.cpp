// Where the program keeps its windows under a window manager, in the screen's
// own pixels, when the desktop moves them at another program's request.
#include "tests/support/ScreenPixels.h"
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
