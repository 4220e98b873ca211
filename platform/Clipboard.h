#pragma once
// Pictures and text on the clipboard.
#include "platform/Bitmap.h"
#include <QString>
#include <cstdint>

namespace platform {

bool ClipboardHasBitmap();
// False when the clipboard holds no picture, or one the program does not
// take: a picture another program offers in a file format is decoded here
// within the limits of an opened picture, and `why` (when given) says why
// one is refused.
bool ClipboardGetBitmap(Bitmap& picture, QString* why = nullptr);
// The picture on the clipboard for a command that holds it `copies` times
// within `bytesLeft`: false when there is none, or, having said so with
// `failure` and the reason, when the program does not take it or its copies
// would pass what is left.
bool ClipboardTakeBitmap(Bitmap& picture, const QString& failure, int copies = 1,
                         int64_t bytesLeft = PictureMemoryBudget);
// False when the clipboard refused the picture.
bool ClipboardSetBitmap(const Bitmap& picture);
QString ClipboardText();
void ClipboardSetText(const QString& text);

} // namespace platform
