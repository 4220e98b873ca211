// The busy cursor and the named tool cursors.
#include "tests/support/CursorPicture.h"
#include "platform/Cursors.h"
#include <QGuiApplication>
#include <QPixmap>
#include <QSet>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace platform;

// Checks the busy cursor and the tool cursors through the cursors Qt reports and the pictures they
// carry. The busy test follows one application-wide state through repeated calls and an exception,
// and leaves no override cursor behind for later tests. The other two walk a shared name list,
// first checking each cursor by itself, then drawn over white and black.
TEST(Cursors, BusyCursorIsSetNotStacked)
{
    SetBusy(true);
    SetBusy(true);
    EXPECT_TRUE(IsBusy());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt stacks override cursors, so had the second SetBusy(true) pushed another, this single call
    // would leave a wait cursor showing.
    SetBusy(false);
    EXPECT_FALSE(IsBusy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    SetBusy(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    try {
        // Unwinding destroys this object before the handler runs, so the checks after the catch
        // see what its destructor left.
        BusyCursor busy;
        EXPECT_TRUE(IsBusy());
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(IsBusy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

namespace {
const char* const names[] = {"TARGET",         "DROPPER",       "FILL",         "DRAWCURSOR",
                             "TEXT",           "LINE",          "DRAWRECTANGLE", "DRAWCIRCLE",
                             "DRAWBLOCK",      "DRAWFREEFORM",  "DRAWBACKSTITCH", "PANCURSOR",
                             "MIRRORAREACURSOR", "FLIPAREACURSOR", "AUTOOUTLINE", "GRAB"};
} // namespace

TEST(Cursors, EveryToolHasItsOwnCursor)
{
    QSet<qint64> pictures;
    for (const char* name : names) {
        const QCursor cursor = NamedCursor(name);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << name;
        const QPixmap pixmap = cursor.pixmap();
        EXPECT_EQ(pixmap.size(), QSize(32, 32)) << name;
        // The rectangle covers 0 to 31 both ways, so a hot spot at x = 32 fails.
        EXPECT_TRUE(QRect(0, 0, 32, 32).contains(cursor.hotSpot())) << name;
        pictures.insert(pixmap.toImage().cacheKey());
        EXPECT_EQ(NamedCursor(name).pixmap().cacheKey(), pixmap.cacheKey()) << name;   // built once
    }
    EXPECT_EQ(pictures.size(), int(std::size(names)));
    EXPECT_EQ(NamedCursor("grab").pixmap().cacheKey(), NamedCursor("GRAB").pixmap().cacheKey());
    EXPECT_EQ(NamedCursor("NOSUCHCURSOR").shape(), Qt::ArrowCursor);
}

TEST(Cursors, EveryToolCursorShowsOnLightAndDarkScreens)
{
    // The whole drawing shows on both: what a white screen shows, a black one shows too.
    for (const char* name : names) {
        const CursorOnBackground light = CursorOver(NamedCursor(name), qRgb(255, 255, 255));
        const CursorOnBackground dark = CursorOver(NamedCursor(name), qRgb(0, 0, 0));
        EXPECT_GT(light.Visible, 30) << name;
        EXPECT_GT(dark.Visible, 30) << name;
        // Only the longer side counts: a thin 20 by 3 drawing passes, a 12 by 12 one fails.
        EXPECT_GE(std::max(light.Extent.width(), light.Extent.height()), 16) << name;
        EXPECT_TRUE(dark.Extent.contains(light.Extent)) << name;
    }
}
