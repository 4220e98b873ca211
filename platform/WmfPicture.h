#pragma once
// Windows metafiles (".wmf"), rendered at their own size at 96 dpi: a
// placeable metafile by the frame of its placeable header, any other by the
// extent of what it draws.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <cstdint>

namespace platform {

// The largest metafile read: its drawing library takes it whole, and no
// drawing the program can show needs more.
inline constexpr qint64 LargestMetafileBytes = qint64(256) << 20;

// The bytes of a metafile of either kind, read whole. Throws PictureError
// naming the file when it is missing, no regular file, unreadable or larger
// than LargestMetafileBytes.
QByteArray ReadMetafileBytes(const QString& path);

// The size the metafile is shown at. Throws PictureError with a clear
// message when the file is not a readable metafile (the record chain is
// checked before the library reads it).
QSize WindowsMetafileSize(const QString& path);

// The pictures a metafile's records hold (device-independent bitmaps, from
// their headers, before any is decoded): all of them together and the
// largest, in pixels. Throws as above.
struct MetafilePictures {
    int64_t Pixels = 0;
    int64_t Largest = 0;
};
MetafilePictures WindowsMetafilePictures(const QString& path);

// The metafile drawn at that size, or at `reducedTo` when that is given.
// Parts that no record paints show `background`. Throws as above.
QImage ReadWindowsMetafile(const QString& path, QRgb background, QSize reducedTo = QSize());

} // namespace platform
