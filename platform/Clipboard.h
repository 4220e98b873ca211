#pragma once
// Pictures and text on the clipboard.
#include "platform/Bitmap.h"
#include <QString>

namespace platform {

bool ClipboardHasBitmap();
// False when the clipboard holds no picture, or one the program does not
// take: a picture another program offers in a file format is decoded here
// within the limits of an opened picture, and `why` (when given) says why
// one is refused.
bool ClipboardGetBitmap(Bitmap& picture, QString* why = nullptr);
// False when the clipboard refused the picture.
bool ClipboardSetBitmap(const Bitmap& picture);
QString ClipboardText();
void ClipboardSetText(const QString& text);

} // namespace platform
