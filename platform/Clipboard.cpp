#include "platform/Clipboard.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/ErrorText.h"
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryFile>
#include <algorithm>
#include <limits>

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

QString TooLarge(QSize size, int64_t needed, int64_t bytesLeft)
{
    return QString("The picture on the clipboard is %1 x %2 pixels: here it needs %3 MB, more memory than the "
                   "chart's pictures leave (%4 MB).")
        .arg(size.width())
        .arg(size.height())
        .arg(needed >> 20)
        .arg(std::max<int64_t>(bytesLeft, 0) >> 20);
}

// Decodes a picture file's bytes as an opened picture is decoded, by the
// same decoders within the same limits (its declared size and what decoding
// it costs checked first), not by Qt's reader, whose own limit refuses
// pictures the program opens and which bounds no decoder's buffers. A
// picture whose `copies` would take more than `bytesLeft` is refused before
// it is decoded.
bool DecodeOffered(const QByteArray& bytes, const char* extension, Bitmap& picture, QString* why, int copies,
                   int64_t bytesLeft, Bitmap* replaced)
{
    QTemporaryFile file(QDir::tempPath() + "/clipboard picture XXXXXX" + extension);
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        if (why)
            *why = "The picture on the clipboard could not be kept for reading: " + file.errorString();
        return false;
    }
    try {
        const QSize size = PictureFileSize(file.fileName());
        if (PictureBytes(size) * copies > bytesLeft) {
            if (why)
                *why = TooLarge(size, PictureBytes(size) * copies, bytesLeft);
            return false;
        }
        if (replaced)
            *replaced = Bitmap();
        picture.LoadFromFile(file.fileName());
    } catch (const PictureError& e) {
        if (why)
            *why = platform::ErrorText(e).replace("picture file " + file.fileName(),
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

namespace {

bool ReadClipboard(Bitmap& picture, QString* why, int copies, int64_t bytesLeft, Bitmap* replaced = nullptr)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    for (const OfferedFormat& offered : OfferedFormats)
        if (data->hasFormat(offered.MimeType))
            return DecodeOffered(data->data(offered.MimeType), offered.Extension, picture, why, copies, bytesLeft,
                                 replaced);
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return false;
    const int64_t needed = PictureBytes(image.size()) * copies;
    if (needed > bytesLeft) {
        if (why)
            *why = TooLarge(image.size(), needed, bytesLeft);
        return false;
    }
    if (replaced)
        *replaced = Bitmap();
    picture = Bitmap(image);
    return !picture.Empty();
}

}   // namespace

bool ClipboardGetBitmap(Bitmap& picture, QString* why, int64_t bytesLeft)
{
    return ReadClipboard(picture, why, 1, bytesLeft);
}

bool ClipboardTakeBitmap(Bitmap& picture, const QString& failure, int copies, int64_t bytesLeft, Bitmap* replaced)
{
    if (!ClipboardHasBitmap())
        return false;
    QString why;
    if (!ReadClipboard(picture, &why, copies, bytesLeft, replaced) || picture.Empty()) {
        picture = Bitmap();
        SetBusy(false);
        ShowMessage(why.isEmpty() ? failure : failure + "\n\n" + why);
        return false;
    }
    return true;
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
