#include "platform/WmfPicture.h"
#include "platform/Bitmap.h"
#include "platform/InputFile.h"
#include "platform/SaveName.h"
#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <libwmf/api.h>
#include <libwmf/svg.h>

namespace platform {

namespace {

// Pictures are measured at the screen resolution of 96 dpi.
constexpr int kWmfDotsPerMeter = 3780;
constexpr double kDotsPerInch = 96.0;
// Larger sizes than this are taken for a damaged header.
constexpr unsigned kMaxSide = 20000;

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableSize = 22;
constexpr qsizetype kHeaderSize = 18;

uint16_t readU16(const QByteArray& data, qsizetype offset)
{
    return uint16_t(uint8_t(data[offset]) | (uint8_t(data[offset + 1]) << 8));
}

uint32_t readWmfU32(const QByteArray& data, qsizetype offset)
{
    return readU16(data, offset) | (uint32_t(readU16(data, offset + 2)) << 16);
}

// The header and the record chain, checked before the player reads them:
// every record lies inside the file and within the header's largest record
// size, and the chain ends with the end-of-file record.
bool wellFormed(const QByteArray& data)
{
    qsizetype pos = 0;
    if (data.size() >= 4 && readWmfU32(data, 0) == kPlaceableKey) {
        if (data.size() < kPlaceableSize || readU16(data, 14) == 0)
            return false;
        pos = kPlaceableSize;
    }
    if (data.size() < pos + kHeaderSize)
        return false;
    const uint16_t type = readU16(data, pos);
    const uint16_t headerWords = readU16(data, pos + 2);
    const uint16_t version = readU16(data, pos + 4);
    const uint32_t largestRecord = readWmfU32(data, pos + 12);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
        return false;
    if (uint64_t(largestRecord) * 2 > uint64_t(data.size()))
        return false;
    pos += kHeaderSize;
    while (pos + 6 <= data.size()) {
        const uint32_t words = readWmfU32(data, pos);
        const uint16_t function = readU16(data, pos + 4);
        if (words < 3 || words - 3 > largestRecord || uint64_t(words) * 2 > uint64_t(data.size() - pos))
            return false;
        if (function == 0)
            return words == 3;
        pos += qsizetype(words) * 2;
    }
    return false;
}

std::string unreadable(const QString& path)
{
    return QString("The picture file %1 is not a readable Windows metafile").arg(ShownName(path)).toStdString();
}

// One player for one file; destroyed on every way out.
class Player {
public:
    Player()
    {
        wmfAPI_Options options{};
        options.function = wmf_svg_function;
        const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        if (wmf_api_create(&api_, flags, &options) != wmf_E_None)
            api_ = nullptr;
    }
    ~Player()
    {
        if (api_)
            wmf_api_destroy(api_);
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    wmfAPI* Api() const { return api_; }

private:
    wmfAPI* api_ = nullptr;
};

QByteArray readChecked(const QString& path)
{
    QByteArray data = ReadMetafileBytes(path);
    if (!wellFormed(data))
        throw PictureError(unreadable(path));
    return data;
}

// Opens the player on the file's bytes and scans them: the size the
// metafile is shown at, and the frame to draw in the player's units.
bool scan(wmfAPI* api, QByteArray& data, QSize& size, wmfD_Rect& box)
{
    box = wmfD_Rect{};
    if (!api || wmf_mem_open(api, reinterpret_cast<unsigned char*>(data.data()), long(data.size())) != wmf_E_None
        || wmf_scan(api, 0, &box) != wmf_E_None)
        return false;
    unsigned width = 0, height = 0;
    if (wmf_display_size(api, &width, &height, kDotsPerInch, kDotsPerInch) != wmf_E_None || width == 0
        || height == 0 || width > kMaxSide || height > kMaxSide || int64_t(width) * height > LargestPicturePixels)
        return false;
    // A placeable metafile is shown whole, blank margins included: its frame
    // starts at the window origin, in points. Any other shows what it draws.
    if (api->File->placeable) {
        box.TL.x = 0;
        box.TL.y = 0;
        box.BR.x = float(width * 72.0 / kDotsPerInch);
        box.BR.y = float(height * 72.0 / kDotsPerInch);
    }
    size = QSize(int(width), int(height));
    return true;
}

// The metafile as a drawing of `size`, played by the library into SVG text.
QByteArray playToSvg(QByteArray& data, QSize& size)
{
    Player player;
    wmfAPI* api = player.Api();
    wmfD_Rect box;
    if (!scan(api, data, size, box))
        return {};
    wmf_svg_t* device = WMF_SVG_GetData(api);
    device->out = wmf_stream_create(api, nullptr);
    if (!device->out)
        return {};
    device->bbox = box;
    device->width = unsigned(size.width());
    device->height = unsigned(size.height());
    // Raster records go into the drawing itself, never into files beside it.
    device->flags |= WMF_SVG_INLINE_IMAGES;
    const bool played = wmf_play(api, 0, &box) == wmf_E_None;
    char* text = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(api, device->out, &text, &length);
    if (!played || !text)
        return {};
    QByteArray svg(text, qsizetype(length));
    // A poly-line is an open line, but the drawing leaves its fill unsaid,
    // which in SVG means black.
    svg.replace("<polyline ", "<polyline fill=\"none\" ");
    return svg;
}

// Where a record that draws or keeps a device-independent bitmap holds its
// header, from the record's start; 0 for other records.
qsizetype bitmapHeaderAt(uint16_t function)
{
    switch (function) {
    case 0x0F43:
        return 28;   // stretched bits
    case 0x0B41:
        return 26;   // stretched bit block transfer
    case 0x0940:
        return 22;   // bit block transfer
    case 0x0D33:
        return 24;   // bits to the device
    case 0x0142:
        return 10;   // pattern brush
    default:
        return 0;
    }
}

} // namespace

QByteArray ReadMetafileBytes(const QString& path)
{
    InputFile file(path);
    if (!file.IsOpen())
        throw PictureError(
            file.Kind() == PathKind::Missing
                ? QString("The picture file %1 does not exist").arg(ShownName(path)).toStdString()
                : QString("The picture file %1 could not be read: %2").arg(ShownName(path), file.Problem()).toStdString());
    std::optional<QByteArray> read = file.ReadAll(LargestMetafileBytes);
    if (file.TooLarge())
        throw PictureError(QString("The picture file %1 is larger than %2 MB: metafiles of more cannot be opened")
                               .arg(ShownName(path))
                               .arg(LargestMetafileBytes >> 20)
                               .toStdString());
    if (!read)
        throw PictureError(
            QString("The picture file %1 could not be read: %2").arg(ShownName(path), file.Problem()).toStdString());
    return std::move(*read);
}

MetafilePictures WindowsMetafilePictures(const QString& path)
{
    const QByteArray data = readChecked(path);
    MetafilePictures pictures;
    qsizetype pos = (readWmfU32(data, 0) == kPlaceableKey ? kPlaceableSize : 0) + kHeaderSize;
    while (pos + 6 <= data.size()) {
        const uint32_t words = readWmfU32(data, pos);
        const qsizetype end = pos + qsizetype(words) * 2;
        if (words < 3 || end > data.size() || readU16(data, pos + 4) == 0)
            break;
        const qsizetype header = pos + bitmapHeaderAt(readU16(data, pos + 4));
        if (header > pos && header + 12 <= end) {
            const bool core = readWmfU32(data, header) == 12;
            int64_t width = 0, height = 0;
            if (core) {
                width = readU16(data, header + 4);
                height = readU16(data, header + 6);
            } else if (header + 16 <= end) {
                width = std::abs(int64_t(int32_t(readWmfU32(data, header + 4))));
                height = std::abs(int64_t(int32_t(readWmfU32(data, header + 8))));
            }
            const int64_t pixels = std::min<int64_t>(width * height, INT64_C(1) << 40);
            pictures.Pixels += pixels;
            pictures.Largest = std::max(pictures.Largest, pixels);
        }
        pos = end;
    }
    return pictures;
}

QSize WindowsMetafileSize(const QString& path)
{
    QByteArray data = readChecked(path);
    Player player;
    QSize size;
    wmfD_Rect box;
    if (!scan(player.Api(), data, size, box))
        throw PictureError(unreadable(path));
    return size;
}

QImage ReadWindowsMetafile(const QString& path, QRgb background, QSize reducedTo)
{
    QByteArray data = readChecked(path);
    QSize natural;
    const QByteArray svg = playToSvg(data, natural);
    QSvgRenderer renderer(svg);
    if (svg.isEmpty() || !renderer.isValid())
        throw PictureError(unreadable(path));
    const QSize size = reducedTo.isValid() && !reducedTo.isEmpty() ? reducedTo : natural;
    QImage picture = Allocated(QImage(size, QImage::Format_RGB32), int64_t(size.width()) * size.height() * 4);
    picture.setDotsPerMeterX(kWmfDotsPerMeter);
    picture.setDotsPerMeterY(kWmfDotsPerMeter);
    picture.fill(background);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(0, 0, size.width(), size.height()));
    return picture;
}

} // namespace platform
