// The busy cursor and the named tool cursors.
#include "platform/Cursors.h"
#include <QGuiApplication>
#include <QPixmap>
#include <QSet>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace platform;

TEST(Cursors, BusyCursorIsSetNotStacked)
{
    SetBusy(true);
    SetBusy(true);
    EXPECT_TRUE(IsBusy());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    SetBusy(false);
    EXPECT_FALSE(IsBusy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    SetBusy(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    try {
        BusyCursor busy;
        EXPECT_TRUE(IsBusy());
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(IsBusy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Cursors, EveryToolHasItsOwnCursor)
{
    const char* names[] = {"TARGET", "DROPPER", "FILL", "DRAWCURSOR", "TEXT", "LINE", "DRAWRECTANGLE",
                           "DRAWCIRCLE", "DRAWBLOCK", "DRAWFREEFORM", "DRAWBACKSTITCH", "PANCURSOR",
                           "MIRRORAREACURSOR", "FLIPAREACURSOR", "AUTOOUTLINE", "GRAB"};
    QSet<qint64> pictures;
    for (const char* name : names) {
        const QCursor cursor = NamedCursor(name);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << name;
        const QPixmap pixmap = cursor.pixmap();
        EXPECT_EQ(pixmap.size(), QSize(32, 32)) << name;
        EXPECT_TRUE(QRect(0, 0, 32, 32).contains(cursor.hotSpot())) << name;
        pictures.insert(pixmap.toImage().cacheKey());
        EXPECT_EQ(NamedCursor(name).pixmap().cacheKey(), pixmap.cacheKey()) << name;   // built once
    }
    EXPECT_EQ(pictures.size(), int(std::size(names)));
    EXPECT_EQ(NamedCursor("grab").pixmap().cacheKey(), NamedCursor("GRAB").pixmap().cacheKey());
    EXPECT_EQ(NamedCursor("NOSUCHCURSOR").shape(), Qt::ArrowCursor);
}
