#include "platform/Clipboard.h"
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryFile>

namespace platform {

namespace {

// The picture file formats another program may offer, in the order they
// are preferred, with the extension of a file of each.
struct OfferedFormat {
    const char* MimeType;
    const char* Extension;
};
constexpr OfferedFormat OfferedFormats[] = {{"image/png", ".png"},
                                            {"image/bmp", ".bmp"},
                                            {"image/x-bmp", ".bmp"},
                                            {"image/jpeg", ".jpg"},
                                            {"image/gif", ".gif"}};

// Decodes a picture file's bytes as an opened picture is decoded, by the
// same decoders within the same limits (its declared size and what decoding
// it costs checked first), not by Qt's reader, whose own limit refuses
// pictures the program opens and which bounds no decoder's buffers.
bool DecodeOffered(const QByteArray& bytes, const char* extension, Bitmap& picture, QString* why)
{
    QTemporaryFile file(QDir::tempPath() + "/clipboard picture XXXXXX" + extension);
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        if (why)
            *why = "The picture on the clipboard could not be kept for reading: " + file.errorString();
        return false;
    }
    try {
        picture.LoadFromFile(file.fileName());
    } catch (const PictureError& e) {
        if (why)
            *why = QString::fromLocal8Bit(e.what()).replace("picture file " + file.fileName(),
                                                            "picture on the clipboard");
        return false;
    }
    return !picture.Empty();
}

}   // namespace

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
            return DecodeOffered(data->data(offered.MimeType), offered.Extension, picture, why);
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
