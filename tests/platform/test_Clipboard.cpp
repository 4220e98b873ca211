// Pictures and text through the clipboard.
#include "platform/Clipboard.h"
#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace platform;

TEST(Clipboard, PictureAndTextRoundTrip)
{
    Bitmap picture(3, 2);
    picture.SetPixel(1, 1, 0x0000FF);
    ASSERT_TRUE(ClipboardSetBitmap(picture));
    EXPECT_TRUE(ClipboardHasBitmap());
    Bitmap back;
    ASSERT_TRUE(ClipboardGetBitmap(back));
    EXPECT_TRUE(back == picture);
    EXPECT_FALSE(ClipboardSetBitmap(Bitmap()));

    ClipboardSetText("Thread list");
    EXPECT_EQ(ClipboardText(), "Thread list");
    EXPECT_FALSE(ClipboardHasBitmap());
    Bitmap untouched(1, 1);
    EXPECT_FALSE(ClipboardGetBitmap(untouched));
    EXPECT_EQ(untouched.Width(), 1);
}
