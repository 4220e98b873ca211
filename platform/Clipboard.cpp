#include "platform/Clipboard.h"
#include "platform/PictureDecoders.h"
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

namespace platform {

namespace {

// The picture file formats another program may offer, in the order they
// are preferred, with the reader of each.
struct OfferedFormat {
    const char* MimeType;
    const char* Reader;
};
constexpr OfferedFormat OfferedFormats[] = {
    {"image/png", "png"}, {"image/bmp", "bmp"}, {"image/x-bmp", "bmp"}, {"image/jpeg", "jpeg"}, {"image/gif", "gif"}};

// Decodes a picture file's bytes as an opened picture is decoded: its
// declared size checked first, then read under the program's own limit
// rather than the reader's default, which refuses pictures the program opens.
bool DecodeOffered(const QByteArray& bytes, const char* format, Bitmap& picture, QString* why)
{
    const auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid())
        return refuse("The picture on the clipboard could not be read: " + reader.errorString());
    if (int64_t(size.width()) * size.height() > LargestPicturePixels)
        return refuse(QString("The picture on the clipboard is %1 x %2 pixels: more than the program opens "
                              "(%3 million pixels at most).")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(LargestPicturePixels / 1000000));
    const ReaderAllocationLimit limit(int(PictureMemoryBudget >> 20));
    const QImage image = reader.read();
    if (image.isNull())
        return refuse("The picture on the clipboard could not be read: " + reader.errorString());
    picture = Bitmap(image);
    return !picture.Empty();
}

} // namespace

bool ClipboardHasBitmap()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    for (const OfferedFormat& offered : OfferedFormats)
        if (data->hasFormat(offered.MimeType))
            return true;
    return data->hasImage();
}

bool ClipboardGetBitmap(Bitmap& picture, QString* why)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    for (const OfferedFormat& offered : OfferedFormats)
        if (data->hasFormat(offered.MimeType))
            return DecodeOffered(data->data(offered.MimeType), offered.Reader, picture, why);
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return false;
    picture = Bitmap(image);
    return !picture.Empty();
}

bool ClipboardSetBitmap(const Bitmap& picture)
{
    if (picture.Empty())
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setImage(picture.Image());
    return ClipboardHasBitmap();
}

QString ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void ClipboardSetText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace platform
