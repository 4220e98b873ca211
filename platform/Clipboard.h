#pragma once
// Pictures and text on the clipboard.
#include "platform/Bitmap.h"
#include <QString>
#include <cstdint>
#include <limits>

namespace platform {

bool ClipboardHasBitmap();
// False when the clipboard holds no picture, or one the program does not
// take: a picture another program offers in a file format is decoded here
// within the limits of an opened picture, and `why` (when given) says why
// one is refused; so is one that would take more than `bytesLeft`, before it
// is decoded.
bool ClipboardGetBitmap(Bitmap& picture, QString* why = nullptr,
                        int64_t bytesLeft = std::numeric_limits<int64_t>::max());
// The picture on the clipboard for a command that holds it `copies` times
// within `bytesLeft`: false when there is none, or, having said so with
// `failure` and the reason, when the program does not take it or its copies
// would pass what is left. A picture the new one `replaced` is given up once
// the new one is known to fit, before it is decoded: the two are never held
// at once (one refused for its size leaves it as it was).
bool ClipboardTakeBitmap(Bitmap& picture, const QString& failure, int copies = 1,
                         int64_t bytesLeft = PictureMemoryBudget, Bitmap* replaced = nullptr);
// False when the clipboard refused the picture.
bool ClipboardSetBitmap(const Bitmap& picture);
QString ClipboardText();
void ClipboardSetText(const QString& text);

} // namespace platform
