// Pictures and text through the clipboard.
#include "platform/Clipboard.h"
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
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

namespace {

// The bytes of the picture saved in `format` by Qt's own writer.
QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The JPEG of `image` with its frame header declaring `side` x `side`.
QByteArray JpegDeclaring(const QImage& image, int side)
{
    QByteArray jpeg = Encoded(image, "JPEG");
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    for (int at : {5, 7}) {   // height, then width, high byte first
        jpeg[frame + at] = char(side >> 8);
        jpeg[frame + at + 1] = char(side & 0xFF);
    }
    return jpeg;
}

} // namespace

// Another program offers a picture as the bytes of a file: it is read as an
// opened picture is, within the program's own limits, and refused with the
// reason when it passes them or never arrives.
TEST(Clipboard, PictureOfferedAsFileBytes)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    image.setPixel(1, 1, qRgb(0, 0, 255));
    const struct {
        const char* mimeType;
        QByteArray bytes;
        bool taken;
        QString why;
    } cases[] = {
        {"image/png", Encoded(image, "PNG"), true, QString()},
        {"image/bmp", Encoded(image, "BMP"), true, QString()},
        {"image/jpeg", JpegDeclaring(image, 13000), false,
         "The picture on the clipboard is 13000 x 13000 pixels: pictures of more than 150 million pixels cannot be "
         "opened"},
        // A transfer cut off: the offering program handed over no bytes.
        {"image/png", QByteArray(), false,
         "The program offering the picture on the clipboard did not hand it over in time: a large picture can take "
         "longer than the clipboard waits on a busy machine, and that program may be left stuck handing it over. "
         "Save the picture to a file in that program and open the file here, or copy the picture there again and "
         "paste."},
    };
    for (const auto& c : cases) {
        auto* offered = new QMimeData;
        offered->setData(c.mimeType, c.bytes);
        QGuiApplication::clipboard()->setMimeData(offered);
        EXPECT_TRUE(ClipboardHasBitmap()) << c.mimeType;
        Bitmap pasted(1, 1);
        QString why;
        EXPECT_EQ(ClipboardGetBitmap(pasted, &why), c.taken) << c.mimeType;
        EXPECT_EQ(why, c.why) << c.mimeType;
        if (c.taken) {
            EXPECT_EQ(pasted.Width(), 3) << c.mimeType;
            EXPECT_EQ(pasted.Pixel(1, 1), 0xFF0000) << c.mimeType;
            EXPECT_EQ(pasted.Pixel(0, 0), 10 + 20 * 256 + 30 * 65536) << c.mimeType;
        }
    }
}
