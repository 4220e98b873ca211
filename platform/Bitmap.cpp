#include "platform/Bitmap.h"
#include "platform/LongWork.h"
#include "platform/Colour.h"
#include "platform/InputFile.h"
#include "platform/PictureDecoders.h"
#include "platform/SaveName.h"
#include "platform/SafeFile.h"
#include "platform/WmfPicture.h"
#include <QByteArray>
#include <QFileInfo>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <emf2svg.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Pictures are measured at the screen resolution of 96 dpi.
constexpr int kDotsPerMeter = 3780;
// Larger metafile sizes than this are taken for a damaged header.
constexpr int kMaxMetafileSide = 20000;
// The most drawing records a metafile may hold: the converter and the
// drawing of its result take some kilobytes a record.
constexpr qsizetype kMaxMetafileRecords = 50000;
// Bytes of zeros after a metafile handed to the converter, which may look a
// few bytes past the end of a record.
constexpr qsizetype kMetafilePadding = 64;
// The codecs may allocate the largest picture the program opens, at four
// bytes a pixel (Qt's own limit of 128 MB stops at about 33 megapixels).
constexpr int kDecodeLimitMB = int(LargestPicturePixels * 4 / (1024 * 1024)) + 1;

// Every picture the program makes is made here or copied from one: a
// picture whose pixels the system refuses stops the command (MemoryRefused)
// before it replaces anything.
QImage newWhiteImage(int width, int height)
{
    EnsureAddressSpaceFor(PictureBytes(QSize(width, height)));
    QImage img = Allocated(QImage(std::max(0, width), std::max(0, height), QImage::Format_RGB32),
                           PictureBytes(QSize(width, height)));
    // A large picture's fresh pages made at once, not a fault each as the
    // filling reaches them (a session's first conversion makes its picture).
    if (img.sizeInBytes() >= (qsizetype(1) << 20))
        MakePagesPresent(img.bits(), size_t(img.sizeInBytes()));
    img.fill(Qt::white);
    img.setDotsPerMeterX(kDotsPerMeter);
    img.setDotsPerMeterY(kDotsPerMeter);
    return img;
}

// Lays the picture over a plain background, so transparent parts show it.
QImage flatten(QImage source, QRgb background)
{
    const int64_t needed = source.isNull() ? 0 : PictureBytes(source.size());
    QImage out = Allocated(FlattenOver(std::move(source), background), needed);
    if (out.isNull())
        return out;
    out.setDotsPerMeterX(kDotsPerMeter);
    out.setDotsPerMeterY(kDotsPerMeter);
    out.setDevicePixelRatio(1);   // one pixel of the picture is one of its image
    return out;
}

uint32_t readU32(const QByteArray& data, qsizetype offset)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(data[offset + i]);
    return v;
}

int32_t readI32(const QByteArray& data, qsizetype offset)
{
    return int32_t(readU32(data, offset));
}

// Whether `count` items of `itemSize` bytes from `offset` lie inside a record
// of `size` bytes.
bool insideRecord(uint32_t offset, uint32_t count, uint32_t itemSize, uint32_t size)
{
    return count == 0 || (offset <= size && uint64_t(count) * itemSize <= size - offset);
}

// Checks the metafile's header and record chain before the converter reads
// it: every record lies inside the file, is at least as long as the fields
// the converter reads of it, and the last one is the end-of-file record.
// Counts the drawing records (all but the header and the end) in `records`.
bool metafileWellFormed(const QByteArray& data, qsizetype& records)
{
    records = 0;
    constexpr uint32_t kHeader = 1, kEof = 14, kComment = 70, kSignature = 0x464D4520;
    constexpr uint32_t kHeaderSize = 88, kPixelFormatHeaderSize = 100, kEofSize = 20, kCommentSize = 12;
    if (data.size() < kHeaderSize || readU32(data, 0) != kHeader || readU32(data, 40) != kSignature)
        return false;
    const uint32_t headerSize = readU32(data, 4);
    if (headerSize < kHeaderSize || headerSize > uint64_t(data.size()))
        return false;
    // The description (UTF-16, ended by a zero) and the pixel format lie
    // inside the header record; the converter reads a description wherever
    // its offset points, even one of no characters.
    const uint32_t description = readU32(data, 64);
    if (description != 0) {
        if (description < kHeaderSize || description >= headerSize ||
            !insideRecord(description, readU32(data, 60), 2, headerSize))
            return false;
        bool ended = false;
        for (qsizetype at = description; at + 2 <= qsizetype(headerSize) && !ended; at += 2)
            ended = data[at] == 0 && data[at + 1] == 0;
        if (!ended)
            return false;
    }
    if (headerSize >= kPixelFormatHeaderSize && !insideRecord(readU32(data, 92), readU32(data, 88), 1, headerSize))
        return false;
    qsizetype pos = 0;
    while (pos + 8 <= data.size()) {
        const uint32_t type = readU32(data, pos);
        const uint32_t size = readU32(data, pos + 4);
        if (size < 8 || size % 4 != 0 || size > uint64_t(data.size() - pos))
            return false;
        if (type == kComment && (size < kCommentSize || !insideRecord(12, readU32(data, pos + 8), 1, size)))
            return false;
        if (type == kEof)
            return size >= kEofSize && insideRecord(readU32(data, pos + 12), readU32(data, pos + 8), 4, size);
        pos += size;
        records += type == kHeader ? 0 : 1;
    }
    return false;
}

// The size a PNG or JPEG held in memory declares, from its header; an
// invalid size when it holds neither.
QSize embeddedPictureSize(const uchar* d, qsizetype size)
{
    const auto be16 = [d](qsizetype at) { return int(d[at]) << 8 | d[at + 1]; };
    const auto be32 = [d](qsizetype at) {
        return int64_t(d[at]) << 24 | int64_t(d[at + 1]) << 16 | int64_t(d[at + 2]) << 8 | d[at + 3];
    };
    if (size >= 24 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0)
        return QSize(int(std::min<int64_t>(be32(16), INT32_MAX)), int(std::min<int64_t>(be32(20), INT32_MAX)));
    if (size < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return QSize();
    qsizetype pos = 2;
    while (pos + 4 <= size && d[pos] == 0xFF) {
        const uchar marker = d[pos + 1];
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return pos + 9 <= size ? QSize(be16(pos + 7), be16(pos + 5)) : QSize();
        if (marker == 0xDA || marker == 0xD9)
            break;
        pos += 2 + be16(pos + 2);
    }
    return QSize();
}

// What a metafile's own pictures cost to draw, from their pixels, all of
// them and the largest. The conversion writes each picture into the drawing
// as PNG text, which the drawing's reader holds again as wide characters and
// decodes: every picture costs about 12 bytes a pixel for as long as the
// drawing lives, and the one being converted about 36 more (its samples, its
// PNG, and the text and its copies as they grow).
int64_t metafilePicturesBytes(int64_t pixels, int64_t largest)
{
    return pixels * 12 + largest * 36;
}

// What the pictures an enhanced metafile holds cost to draw, from their
// headers, before any is decoded.
int64_t metafilePictureBytes(const QByteArray& data)
{
    // Where a record with pictures names them: the offsets of each picture's
    // header (the size of the header, the offset and size of its bits follow).
    const auto pictureFields = [](uint32_t type) -> std::vector<uint32_t> {
        switch (type) {
        case 76:
        case 77:
        case 114:
        case 116:
            return {84};   // bit block transfers, alpha blend
        case 78:
            return {84, 112};   // masked transfer: picture and mask
        case 79:
            return {96, 124};   // parallelogram transfer: picture and mask
        case 80:
        case 81:
            return {48};   // device-independent bits
        case 93:
        case 94:
            return {16};   // pattern brushes
        default:
            return {};
        }
    };
    const auto* d = reinterpret_cast<const uchar*>(data.constData());
    int64_t total = 0, largest = 0;
    qsizetype pos = 0;
    while (pos + 8 <= data.size()) {
        const uint32_t type = readU32(data, pos), size = readU32(data, pos + 4);
        if (size < 8 || size > uint64_t(data.size() - pos))
            break;
        for (const uint32_t field : pictureFields(type)) {
            if (field + 16 > size)
                continue;
            const uint32_t header = readU32(data, pos + field), headerSize = readU32(data, pos + field + 4);
            const uint32_t bits = readU32(data, pos + field + 8), bitsSize = readU32(data, pos + field + 12);
            if (headerSize < 12 || !insideRecord(header, headerSize, 1, size))
                continue;
            const qsizetype at = pos + header;
            const bool core = readU32(data, at) == 12;
            int64_t width = core ? int64_t(d[at + 4] | d[at + 5] << 8) : std::abs(int64_t(readI32(data, at + 4)));
            int64_t height = core ? int64_t(d[at + 6] | d[at + 7] << 8) : std::abs(int64_t(readI32(data, at + 8)));
            // A picture held as a PNG or a JPEG is decoded at its own size.
            const uint32_t compression = core || headerSize < 20 ? 0 : readU32(data, at + 16);
            if ((compression == 4 || compression == 5) && insideRecord(bits, bitsSize, 1, size)) {
                const QSize own = embeddedPictureSize(d + pos + bits, qsizetype(bitsSize));
                if (own.isValid()) {
                    width = own.width();
                    height = own.height();
                }
            }
            const int64_t pixels = std::min<int64_t>(width * height, INT64_C(1) << 40);
            total += pixels;
            largest = std::max(largest, pixels);
        }
        pos += size;
    }
    return metafilePicturesBytes(total, largest);
}

// Whether every JPEG a metafile's records hold keeps its scans within what
// any picture needs: the drawing's reader decodes them with no such limit.
bool metafileJpegsWithinLimits(const QByteArray& data)
{
    const auto* d = reinterpret_cast<const uchar*>(data.constData());
    for (qsizetype pos = 0; pos + 8 <= data.size();) {
        const uint32_t size = readU32(data, pos + 4);
        if (size < 8 || size > uint64_t(data.size() - pos))
            break;
        const qsizetype end = pos + qsizetype(size);
        for (qsizetype at = pos + 8; at + 4 <= end;) {
            if (d[at] != 0xFF || d[at + 1] != 0xD8 || d[at + 2] != 0xFF) {
                ++at;
                continue;
            }
            const qsizetype length = JpegLengthWithinLimits(d + at, end - at);
            if (length < 0)
                return false;
            at += std::max<qsizetype>(length, 1);
        }
        pos = end;
    }
    return true;
}

// The metafile's own size in pixels at 96 dpi, from its frame (hundredths
// of a millimetre); a header without a frame gives its bounds.
QSize metafileSize(const QByteArray& data)
{
    const int64_t frameWidth = int64_t(readI32(data, 32)) - readI32(data, 24);
    const int64_t frameHeight = int64_t(readI32(data, 36)) - readI32(data, 28);
    if (frameWidth > 0 && frameHeight > 0)
        return QSize(int((frameWidth * 96 + 1270) / 2540), int((frameHeight * 96 + 1270) / 2540));
    return QSize(int(int64_t(readI32(data, 16)) - readI32(data, 8) + 1),
                 int(int64_t(readI32(data, 20)) - readI32(data, 12) + 1));
}

std::string tooLarge(const QString& path, QSize size)
{
    return QString("The picture file %1 is %2 x %3 pixels: pictures of more than %4 million pixels cannot be opened")
        .arg(ShownName(path))
        .arg(size.width())
        .arg(size.height())
        .arg(LargestPicturePixels / 1000000)
        .toStdString();
}

std::string tooCostly(const QString& path, int64_t bytes)
{
    return QString("The picture file %1 could not be read: decoding it needs %2 MB, more than a picture may take "
                   "(%3 MB)")
        .arg(ShownName(path))
        .arg(bytes >> 20)
        .arg(PictureMemoryBudget >> 20)
        .toStdString();
}

// Why the picture file was not opened, in the words of every picture message.
PictureError notOpened(const QString& path, const InputFile& file)
{
    if (file.Kind() == PathKind::Missing)
        return PictureError(QString("The picture file %1 does not exist").arg(ShownName(path)).toStdString());
    return PictureError(QString("The picture file %1 could not be read: %2").arg(ShownName(path), file.Problem()).toStdString());
}

// Throws unless the picture file is a regular file the program may read.
void checkPictureFile(const QString& path)
{
    const InputFile file(path);
    if (!file.IsOpen())
        throw notOpened(path, file);
    if (file.Size() > LargestPictureFileBytes)
        throw PictureError(QString("The picture file %1 is larger than %2 MB: no picture the program opens needs "
                                   "so large a file")
                               .arg(ShownName(path))
                               .arg(LargestPictureFileBytes >> 20)
                               .toStdString());
}

std::string unreadableMetafile(const QString& path)
{
    return QString("The picture file %1 is not a readable metafile").arg(ShownName(path)).toStdString();
}

// The metafile's size, once its records are known to be sound.
QSize checkedMetafileSize(const QString& path, const QByteArray& data)
{
    qsizetype records = 0;
    if (!metafileWellFormed(data, records))
        throw PictureError(unreadableMetafile(path));
    if (records > kMaxMetafileRecords)
        throw PictureError(QString("The picture file %1 holds %2 drawing records: metafiles of more than %3 "
                                   "cannot be opened")
                               .arg(ShownName(path))
                               .arg(records)
                               .arg(kMaxMetafileRecords)
                               .toStdString());
    const QSize size = metafileSize(data);
    if (size.width() <= 0 || size.height() <= 0 || size.width() > kMaxMetafileSide
        || size.height() > kMaxMetafileSide)
        throw PictureError(unreadableMetafile(path));
    if (int64_t(size.width()) * size.height() > LargestPicturePixels)
        throw PictureError(tooLarge(path, size));
    return size;
}

// The metafile drawn at its own size, or at `reducedTo` when that is given.
QImage readMetafile(const QString& path, QRgb background, QSize reducedTo)
{
    QByteArray data = ReadMetafileBytes(path);
    const std::string unreadable = unreadableMetafile(path);
    const QSize natural = checkedMetafileSize(path, data);
    const QSize size = reducedTo.isValid() && !reducedTo.isEmpty() ? reducedTo : natural;
    if (const int64_t bytes = metafilePictureBytes(data) + PictureBytes(size); bytes > PictureMemoryBudget)
        throw PictureError(tooCostly(path, bytes));
    if (!metafileJpegsWithinLimits(data))
        throw PictureError(QString("The picture file %1 could not be read: a JPEG it holds has more scans than any "
                                   "picture needs")
                               .arg(ShownName(path))
                               .toStdString());

    generatorOptions options{};
    options.nameSpace = nullptr;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    options.imgWidth = natural.width();
    options.imgHeight = natural.height();
    char* svg = nullptr;
    size_t svgLength = 0;
    const qsizetype length = data.size();
    data.append(QByteArray(kMetafilePadding, '\0'));
    const int ok = emf2svg(data.data(), size_t(length), &svg, &svgLength, &options);
    QByteArray svgText;
    if (svg) {
        svgText = QByteArray(svg, qsizetype(svgLength));
        std::free(svg);
    }
    QSvgRenderer renderer(svgText);
    if (!ok || svgText.isEmpty() || !renderer.isValid())
        throw PictureError(unreadable);

    QImage out = newWhiteImage(size.width(), size.height());
    out.fill(background);
    QPainter p(&out);
    renderer.render(&p, QRectF(0, 0, size.width(), size.height()));
    return out;
}

// The picture at `size`, each pixel the one nearest its place, unpacked a
// row at a time: a picture decoded whole in a compact form (an indexed BMP)
// is never unpacked whole to four bytes a pixel.
QImage nearestRows(const QImage& source, QSize size, QRgb background)
{
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull())
        return out;
    std::vector<int> column(size_t(size.width()));
    for (int x = 0; x < size.width(); ++x)
        column[size_t(x)] = NearestSource(x, size.width(), source.width());
    for (int y = 0; y < size.height(); ++y) {
        const QImage row = FlattenOver(
            source.copy(0, NearestSource(y, size.height(), source.height()), source.width(), 1), background);
        const QRgb* from = reinterpret_cast<const QRgb*>(row.constScanLine(0));
        QRgb* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            to[x] = from[column[size_t(x)]];
    }
    return out;
}

// Why a BMP, JPEG or GIF file holds no picture the program reads, from its
// header (empty when the header is sound), and the size it declares; a file
// of any other content holds none. A decoder that refuses such a file says
// no more than "Unknown error".
// The same from the header's bytes, `d` of `size` (a file's start, or all of it).
QString headerProblemIn(const uchar* d, qint64 size, const QByteArray& kind, QSize& declared)
{
    const auto u16 = [d](qint64 at) { return int(d[at] | d[at + 1] << 8); };
    const auto i32 = [d](qint64 at) {
        return int32_t(uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
                       uint32_t(d[at + 3]) << 24);
    };
    const auto sizeProblem = [&declared](int64_t width, int64_t height) {
        declared = QSize(int(std::clamp<int64_t>(width, INT32_MIN, INT32_MAX)),
                         int(std::clamp<int64_t>(height, INT32_MIN, INT32_MAX)));
        return width <= 0 || height <= 0 ? QString("it declares a picture of %1 x %2 pixels").arg(width).arg(height)
                                         : QString();
    };
    if (kind == "bmp") {
        if (size < 26)
            return "the file ends inside its header";
        const uint32_t offset = uint32_t(i32(10)), infoSize = uint32_t(i32(14));
        const bool core = infoSize == 12;
        if (!core && (infoSize < 40 || size < 54))
            return "its header is not one a BMP may have";
        const int depth = core ? u16(24) : u16(28);
        if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
            return QString("its bit depth of %1 is not one a BMP may have").arg(depth);
        const int64_t width = core ? u16(18) : i32(18);
        const int64_t height = core ? u16(20) : i32(22);
        const QString problem = sizeProblem(width, height < 0 ? -height : height);
        if (!problem.isEmpty())
            return problem;
        // A colour table longer than the pixels can index is damage.
        if (const uint32_t colours = core ? 0 : uint32_t(i32(46)); depth <= 8 && colours > (1u << depth))
            return QString("its colour count of %1 is more than a BMP of %2 bits a pixel may have (%3)")
                .arg(colours)
                .arg(depth)
                .arg(1u << depth);
        if (offset >= uint64_t(size))
            return QString("its pixels would start at byte %1, past the end of the file (%2 bytes)")
                .arg(offset)
                .arg(size);
        return QString();
    }
    if (kind == "jpeg") {
        // The frame header (a start-of-frame marker other than the
        // colour-table, arithmetic-table and restart markers) gives the size.
        qint64 pos = 2;
        while (pos + 4 <= size && d[pos] == 0xFF) {
            const uchar marker = d[pos + 1];
            if (marker == 0xFF) {   // a fill byte
                ++pos;
                continue;
            }
            const qint64 length = qint64(d[pos + 2]) << 8 | d[pos + 3];
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                if (pos + 9 > size)
                    return "the file ends inside its frame header";
                return sizeProblem(int(d[pos + 7]) << 8 | d[pos + 8], int(d[pos + 5]) << 8 | d[pos + 6]);
            }
            if (marker == 0xDA || marker == 0xD9)
                break;
            pos += 2 + length;
        }
        return "it holds no frame header before its data";
    }
    if (kind == "gif") {
        if (size < 13)
            return "the file ends inside its header";
        const QString problem = sizeProblem(u16(6), u16(8));
        if (!problem.isEmpty())
            return problem;
        // Past the colour table and the extensions, a picture must begin.
        qint64 pos = 13 + (d[10] & 0x80 ? qint64(3) << ((d[10] & 7) + 1) : 0);
        while (pos + 1 < size && d[pos] == 0x21) {
            pos += 2;
            while (pos < size && d[pos] != 0)
                pos += 1 + d[pos];
            ++pos;
        }
        if (pos + 10 > size)
            return "the file ends before its first picture";
        if (d[pos] != 0x2C)
            return "it holds no picture";
        return QString();
    }
    return "it is not a BMP, JPEG, GIF or PNG picture";
}

QString headerProblem(const QString& path, const QByteArray& kind, QSize& declared)
{
    InputFile file(path);
    if (!file.IsOpen())
        return file.Problem();
    const qint64 size = file.Size();
    if (size == 0)
        return "the file is empty";
    const uchar* d = file.File().map(0, size);
    if (!d)
        return "it cannot be read";
    return headerProblemIn(d, size, kind, declared);
}

QString lowerExtension(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix.isEmpty() ? QString() : "." + suffix;
}

} // namespace

bool IsPictureExtension(const QString& lowerCaseExtension)
{
    QString ext = lowerCaseExtension;
    if (ext.startsWith('.'))
        ext.remove(0, 1);
    return ext == "bmp" || ext == "jpg" || ext == "jpeg" || ext == "gif" || ext == "png" || ext == "emf";
}

Bitmap::Bitmap(int width, int height) : img_(newWhiteImage(width, height)) {}

Bitmap::Bitmap(int width, int height, int scale)
{
    Reset(width, height, scale);
}

Bitmap::Bitmap(const QImage& image) : img_(flatten(image, qRgb(255, 255, 255))) {}

Bitmap::Bitmap(QImage&& image) : img_(flatten(std::move(image), qRgb(255, 255, 255))) {}

Bitmap::~Bitmap()
{
    releasePainter();
}

Bitmap& Bitmap::operator=(const Bitmap& other)
{
    if (this != &other) {
        releasePainter();
        img_ = other.img_;
        scale_ = other.scale_;
    }
    return *this;
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept
{
    if (this != &other) {
        releasePainter();
        img_ = std::move(other.img_);
        scale_ = other.scale_;
    }
    return *this;
}

// A canvas keeps its painter open on the image; ending it before the image
// is replaced keeps the painter from drawing into freed memory.
void Bitmap::releasePainter()
{
    if (img_.paintingActive())
        if (QPaintEngine* engine = img_.paintEngine())
            if (QPainter* painter = engine->painter())
                painter->end();
}

void Bitmap::SetSize(int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height() && !img_.isNull())
        return;
    QImage resized = newWhiteImage(width * scale_, height * scale_);
    resized.setDevicePixelRatio(scale_);
    const int rows = std::min(height, Height()) * scale_;
    const int columns = std::min(width, Width()) * scale_;
    if (columns > 0) {
        const QImage source = img_.format() == QImage::Format_RGB32
                                  ? img_
                                  : Allocated(img_.convertToFormat(QImage::Format_RGB32), PictureBytes(img_.size()));
        for (int y = 0; y < rows; ++y)
            std::memcpy(resized.scanLine(y), source.constScanLine(y), size_t(columns) * sizeof(QRgb));
    }
    releasePainter();
    img_ = std::move(resized);
}

void Bitmap::Reset(int width, int height, int scale)
{
    const int newScale = std::max(1, scale);
    QImage white = newWhiteImage(std::max(0, width) * newScale, std::max(0, height) * newScale);
    white.setDevicePixelRatio(newScale);
    releasePainter();
    scale_ = newScale;
    img_ = std::move(white);
}

void Bitmap::SetScale(int scale)
{
    scale_ = std::max(1, scale);
    img_.setDevicePixelRatio(scale_);
}

Bitmap Bitmap::AtScaleOne() const
{
    if (scale_ == 1)
        return *this;
    Bitmap out(Width(), Height());
    for (int y = 0; y < out.Height(); ++y) {
        const QRgb* from = ScanLine(y * scale_);
        QRgb* to = out.ScanLine(y);
        for (int x = 0; x < out.Width(); ++x)
            to[x] = from[x * scale_];
    }
    return out;
}

int32_t Bitmap::Pixel(int x, int y, int32_t outside) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return outside;
    return toColourValue(ScanLine(y * scale_)[x * scale_]);
}

void Bitmap::SetPixel(int x, int y, int32_t colour)
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return;
    const QRgb value = toQRgb(colour);
    Detach();
    for (int row = y * scale_; row < (y + 1) * scale_; ++row)
        std::fill_n(ScanLine(row) + x * scale_, scale_, value);
}

void Bitmap::Fill(int32_t colour)
{
    Detach();
    img_.fill(toQRgb(colour));
}

void Bitmap::Detach()
{
    // Qt's own detach empties the picture where the system refuses the copy.
    if (!img_.isNull() && !img_.isDetached()) {
        EnsureAddressSpaceFor(int64_t(img_.sizeInBytes()));
        QImage own = Allocated(img_.copy(), int64_t(img_.sizeInBytes()));
        own.setDevicePixelRatio(img_.devicePixelRatio());
        img_ = std::move(own);
    }
}

int DeviceScale(const QPaintDevice& device)
{
    // Whole screen pixels only: a picture drawn finer than the screen would be
    // shrunk to it, and shrinking drops rows and columns, the one-pixel grid
    // and outline lines among them (at 150 % a picture of twice the pixels
    // loses every fourth column). A picture enlarged to the screen keeps
    // every line at least one screen pixel wide.
    return std::max(1, int(std::floor(device.devicePixelRatioF() + 1e-6)));
}

QSize PictureFileSize(const QString& path)
{
    checkPictureFile(path);
    if (lowerExtension(path) == ".emf")
        return checkedMetafileSize(path, ReadMetafileBytes(path));
    if (lowerExtension(path) == ".wmf")
        return WindowsMetafileSize(path);
    const QByteArray kind = PictureContentKind(path);
    // A PNG's size comes from its first chunk alone: the reader would take
    // in every chunk before the pixels.
    if (kind == "png") {
        const QSize size = PngFileSize(path);
        if (!size.isValid())
            throw PictureError(QString("The picture file %1 could not be read: it holds no PNG header")
                                   .arg(ShownName(path))
                                   .toStdString());
        return size;
    }
    QSize declared;
    const QString problem = headerProblem(path, kind, declared);
    if (!problem.isEmpty())
        throw PictureError(QString("The picture file %1 could not be read: %2").arg(ShownName(path), problem).toStdString());
    return declared;
}

QSize DeclaredPictureSize(const QByteArray& head)
{
    const auto* d = reinterpret_cast<const uchar*>(head.constData());
    if (head.startsWith("\x89PNG\r\n\x1a\n")) {
        if (head.size() < 24 || head.mid(12, 4) != "IHDR")
            return QSize();
        const auto be = [d](int at) {
            return int64_t(d[at]) << 24 | int64_t(d[at + 1]) << 16 | int64_t(d[at + 2]) << 8 | int64_t(d[at + 3]);
        };
        return QSize(int(std::min<int64_t>(be(16), INT32_MAX)), int(std::min<int64_t>(be(20), INT32_MAX)));
    }
    QByteArray kind;
    if (head.startsWith("BM"))
        kind = "bmp";
    else if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        kind = "gif";
    else if (head.startsWith("\xFF\xD8\xFF"))
        kind = "jpeg";
    else
        return QSize();
    // A header not yet whole declares nothing; one that declares no picture
    // is told of when the whole file is read.
    QSize declared;
    if (!headerProblemIn(d, head.size(), kind, declared).isEmpty() && declared.isEmpty())
        return QSize();
    return declared.width() > 0 && declared.height() > 0 ? declared : QSize();
}

int64_t PictureDecodingBytes(const QString& path, QSize reducedTo)
{
    const QSize size = PictureFileSize(path);
    const bool reduced = reducedTo.isValid() && !reducedTo.isEmpty();
    const int64_t made = PictureBytes(reduced ? reducedTo : size);
    const QString ext = lowerExtension(path);
    if (ext == ".emf")
        return made + metafilePictureBytes(ReadMetafileBytes(path));
    if (ext == ".wmf") {
        const MetafilePictures pictures = WindowsMetafilePictures(path);
        return made + metafilePicturesBytes(pictures.Pixels, pictures.Largest);
    }
    const QByteArray kind = PictureContentKind(path);
    if (kind == "jpeg") {
        const int64_t bytes = JpegDecodingBytes(path, reducedTo);
        if (bytes < 0)
            throw PictureError(
                QString("The picture file %1 could not be read: its header is damaged").arg(ShownName(path)).toStdString());
        return bytes;
    }
    InputFile file(path);
    const QByteArray head = file.IsOpen() ? file.File().read(32) : QByteArray();
    // An interlaced PNG adds to every row at each pass: it is read whole.
    if (kind == "png" && head.size() > 28 && head[28] != 0)
        return PictureBytes(size) + (reduced ? made : 0);
    // A compressed BMP is decoded whole, a byte a pixel up to eight bits,
    // before it is unpacked.
    if (kind == "bmp" && head.size() >= 32 && readU32(head, 14) >= 40 && readU32(head, 30) != 0 &&
        readU32(head, 30) != 3) {
        const int64_t compact = int64_t(size.width()) * size.height() * (uint8_t(head[28]) <= 8 ? 1 : 4);
        return compact + made;
    }
    return made;
}

bool Bitmap::LoadFromFile(const QString& path, int32_t background, QSize reducedTo, PictureBreak* broken)
{
    const QString ext = lowerExtension(path);
    if (!IsPictureExtension(ext) && ext != ".wmf")
        throw PictureError(QString("Unknown picture file extension (%1)").arg(ext).toStdString());
    // A device or a pipe under a picture's name is never opened.
    checkPictureFile(path);

    const auto unreadable = [&path](const QString& why) {
        return PictureError(QString("The picture file %1 could not be read: %2").arg(ShownName(path), why).toStdString());
    };
    const bool reduced = reducedTo.isValid() && !reducedTo.isEmpty();
    QImage loaded;
    bool whole = true;
    if (ext == ".emf") {
        loaded = readMetafile(path, toQRgb(background), reducedTo);
    } else if (ext == ".wmf") {
        if (const int64_t bytes = PictureDecodingBytes(path, reducedTo); bytes > PictureMemoryBudget)
            throw PictureError(tooCostly(path, bytes));
        loaded = ReadWindowsMetafile(path, toQRgb(background), reducedTo);
    } else {
        // The codec follows the file's content, which must be one of the
        // kinds the program offers; the extension only decides whether the
        // file is offered as a picture at all. PNG, GIF and plain BMP files
        // are decoded row by row, straight to the size wanted; a JPEG as far
        // as its data reaches.
        const QByteArray kind = PictureContentKind(path);
        // A small file may declare a huge picture: its size, and what
        // decoding it costs, are checked before anything is decoded.
        const QSize declared = PictureFileSize(path);
        if (int64_t(declared.width()) * declared.height() > LargestPicturePixels)
            throw PictureError(tooLarge(path, declared));
        const int64_t bytes = PictureDecodingBytes(path, reducedTo);
        if (bytes > PictureMemoryBudget)
            throw PictureError(tooCostly(path, bytes));
        // Where the process's own limit of address space has no room for
        // it, the decoding is refused as the account refuses, saying what it
        // needs, not by the decoder's bare word once it ran short.
        if (!reduced && bytes > AddressSpaceLeft())
            throw MemoryRefused(bytes);
        std::optional<DecodedPicture> decoded;
        if (kind == "png")
            decoded = DecodePng(path, toQRgb(background), reducedTo, LargestPicturePixels);
        else if (kind == "bmp")
            decoded = DecodeBmpInBands(path, toQRgb(background), reducedTo, LargestPicturePixels);
        else if (kind == "gif")
            decoded = DecodeGif(path, toQRgb(background), reducedTo, LargestPicturePixels);
        else
            decoded = DecodeJpeg(path, toQRgb(background), reducedTo, LargestPicturePixels, PictureMemoryBudget);
        // A decode stopped by the user's Cancel is no picture cut short.
        CheckCancel();
        if (decoded) {
            if (int64_t(decoded->Declared.width()) * decoded->Declared.height() > LargestPicturePixels)
                throw PictureError(tooLarge(path, decoded->Declared));
            if (!reduced && decoded->Image.isNull() && decoded->Problem == NoMemoryProblem)
                throw MemoryRefused(bytes);
            if (decoded->Image.isNull())
                throw unreadable(decoded->Problem);
            loaded = flatten(std::move(decoded->Image), toQRgb(background));
            whole = !decoded->Incomplete;
            if (broken && !whole)
                *broken = PictureBreak{decoded->Damaged, decoded->BrokenAtRow, decoded->Declared.height()};
        } else {
            // Only the codec of the file's own kind reads it.
            InputFile file(path);
            if (!file.IsOpen())
                throw notOpened(path, file);
            QImageReader reader(&file.File(), kind);
            reader.setAutoDetectImageFormat(false);
            const ReaderAllocationLimit limit(kDecodeLimitMB);
            QImage raw = reader.read();
            if (raw.isNull())
                throw unreadable(reader.error() == QImageReader::UnknownError ? "its picture data is damaged"
                                                                              : reader.errorString());
            if (reduced && raw.size() != reducedTo)
                raw = nearestRows(raw, reducedTo, toQRgb(background));
            loaded = flatten(std::move(raw), toQRgb(background));
        }
    }
    if (loaded.isNull() || loaded.width() == 0 || loaded.height() == 0)
        throw PictureError(QString("The picture file %1 holds no picture").arg(ShownName(path)).toStdString());
    releasePainter();
    img_ = std::move(loaded);
    scale_ = 1;
    return whole;
}

QString PartReadQuestion(const QString& name, const PictureBreak& broken)
{
    QString what = " is incomplete: its file ends before the whole picture";
    if (broken.Damaged && broken.Row > 0 && broken.Row <= broken.Height)
        what = QString(" is damaged at row %1 of %2: its file goes on, but its data breaks off there")
                   .arg(broken.Row)
                   .arg(broken.Height);
    else if (broken.Damaged)
        what = " is damaged: its file goes on, but its data breaks off part way";
    return "The picture " + name + what + ".\n\nOpen the part that was read?";
}

void Bitmap::SaveToFile(const QString& path) const
{
    if (Empty())
        throw PictureError(QString("There is no picture to write to %1").arg(ShownName(path)).toStdString());
    SafeFile file;
    if (file.Open(path))
        WriteBmp(file);
    if (!file.Commit())
        throw PictureError(FileError(path, file.Reason()).what());
}

namespace {

// Collects the pieces whole.
class StringSink : public FileSink {
public:
    bool Write(const char* data, qint64 size) override
    {
        Bytes.append(data, size_t(size));
        return true;
    }
    std::string Bytes;
};

void putLittleEndian(unsigned char* at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace

std::string Bitmap::BmpBytes() const
{
    StringSink sink;
    WriteBmp(sink);
    return std::move(sink.Bytes);
}

// The file the picture library's BMP writer makes of a 24-bit picture, built
// here a row at a time from the picture's own rows: a picture a canvas draws
// on would be copied whole by any copy of its image.
void Bitmap::WriteBmp(FileSink& sink) const
{
    if (Empty())
        throw PictureError("There is no picture to write");
    const QImage converted =
        img_.format() == QImage::Format_RGB32 ? QImage() : img_.convertToFormat(QImage::Format_RGB32);
    const QImage& out = converted.isNull() ? img_ : converted;
    const int width = out.width(), height = out.height();
    const uint32_t rowBytes = (uint32_t(width) * 24 + 31) / 32 * 4;
    const uint32_t headerBytes = 14 + 40;
    const uint32_t pixelBytes = rowBytes * uint32_t(height);
    if (int64_t(rowBytes) * height > int64_t(INT32_MAX) - headerBytes)
        throw PictureError("The picture could not be encoded");
    unsigned char header[headerBytes] = {'B', 'M'};
    putLittleEndian(header + 2, headerBytes + pixelBytes, 4);
    putLittleEndian(header + 10, headerBytes, 4);
    putLittleEndian(header + 14, 40, 4);
    putLittleEndian(header + 18, uint32_t(width), 4);
    putLittleEndian(header + 22, uint32_t(height), 4);
    putLittleEndian(header + 26, 1, 2);    // planes
    putLittleEndian(header + 28, 24, 2);   // bits a pixel
    putLittleEndian(header + 34, pixelBytes, 4);
    putLittleEndian(header + 38, uint32_t(out.dotsPerMeterX()), 4);
    putLittleEndian(header + 42, uint32_t(out.dotsPerMeterY()), 4);
    if (!sink.Write(reinterpret_cast<const char*>(header), headerBytes))
        return;
    // The lowest row first, each pixel blue, green, red, rows padded to four bytes.
    std::vector<char> row(rowBytes, '\0');
    for (int y = height - 1; y >= 0; --y) {
        const QRgb* pixels = reinterpret_cast<const QRgb*>(out.constScanLine(y));
        char* b = row.data();
        for (int x = 0; x < width; ++x) {
            *b++ = char(qBlue(pixels[x]));
            *b++ = char(qGreen(pixels[x]));
            *b++ = char(qRed(pixels[x]));
        }
        if (!sink.Write(row.data(), qint64(rowBytes)))
            return;
    }
}

bool Bitmap::operator==(const Bitmap& other) const
{
    if (Width() != other.Width() || Height() != other.Height() || scale_ != other.scale_)
        return false;
    for (int y = 0; y < img_.height(); ++y) {
        const QRgb* a = ScanLine(y);
        const QRgb* b = other.ScanLine(y);
        for (int x = 0; x < img_.width(); ++x)
            if ((a[x] ^ b[x]) & 0xFFFFFF)
                return false;
    }
    return true;
}

} // namespace platform
