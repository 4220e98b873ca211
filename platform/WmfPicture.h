#pragma once
// Windows metafiles (".wmf"), rendered at their own size at 96 dpi: a
// placeable metafile by the frame of its placeable header, any other by the
// extent of what it draws.
#include <QImage>
#include <QString>

namespace platform {

// Parts that no record paints, and any transparency, show `background`.
// Throws PictureError with a clear message when the file is not a readable
// metafile (the record chain is checked before anything is drawn).
QImage ReadWindowsMetafile(const QString& path, QRgb background);

} // namespace platform
