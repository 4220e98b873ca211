#include "platform/Clipboard.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {

bool ClipboardHasBitmap()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

bool ClipboardGetBitmap(Bitmap& picture)
{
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
