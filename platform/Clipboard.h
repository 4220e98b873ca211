#pragma once
// Pictures and text on the clipboard.
#include "platform/Bitmap.h"
#include <QString>

namespace platform {

bool ClipboardHasBitmap();
// False when the clipboard holds no picture.
bool ClipboardGetBitmap(Bitmap& picture);
// False when the clipboard refused the picture.
bool ClipboardSetBitmap(const Bitmap& picture);
QString ClipboardText();
void ClipboardSetText(const QString& text);

} // namespace platform
