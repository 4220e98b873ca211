/*
 * Decodes the fields of a project file from a device, low byte first. Values are read through Raw,
 * which checks the bytes left, advances pos_ and reports progress; Skip and seek move without
 * reading, so pos_ and the device stay in step. Whole pictures share one budget and the pictures_
 * list, where a repeat is found before anything is charged. PassPageIndex sets the page index
 * aside, and PassedPageIndex, called after the other pictures, goes back for it.
 */
#include "project/ByteReader.h"
#include "project/ProjectFormatError.h"
#include "platform/Colour.h"
#include "platform/LongWork.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

int32_t LittleEndian(const unsigned char* b)
{
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

std::string TooLargeText(QSize size)
{
    return QString("A picture of %1 x %2 pixels: with the chart and the project's other pictures it needs more "
                   "memory than a chart's pictures may take (%3 MB).")
        .arg(size.width())
        .arg(size.height())
        .arg(platform::PictureMemoryBudget >> 20)
        .toStdString();
}

} // namespace

ByteReader::ByteReader(QIODevice& device, int64_t pictureBudget)
    : device_(device), size_(device.size()), pos_(device.pos()), budgetLeft_(pictureBudget)
{
}

void ByteReader::need(qint64 count)
{
    // A size_t beyond qint64's range arrives here negative and is refused too.
    if (count < 0 || count > Remaining())
        throw ProjectFormatError("the file ends before its last part");
}

void ByteReader::Raw(void* data, size_t size)
{
    need(qint64(size));
    if (device_.read(static_cast<char*>(data), qint64(size)) != qint64(size))
        throw ProjectFormatError("the file could not be read to its end");
    pos_ += qint64(size);
    // A file of large pictures or a long key takes seconds: how far the
    // reading is shows, and Cancel stops it, every stretch of the file.
    // The page index is read last from where it was passed over: the bar
    // stays where the reading got to.
    readSince_ += qint64(size);
    if (readSince_ >= ReportEvery) {
        readSince_ = 0;
        furthest_ = std::max(furthest_, pos_);
        platform::ReportProgress(furthest_, size_);
    }
}

int32_t ByteReader::Int()
{
    unsigned char b[4];
    Raw(b, 4);
    return LittleEndian(b);
}

uint8_t ByteReader::Byte()
{
    uint8_t b;
    Raw(&b, 1);
    return b;
}

float ByteReader::Float()
{
    const uint32_t u = uint32_t(Int());
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

double ByteReader::Double()
{
    // Each half goes through uint32_t before it widens: a low half of 0x80000000 would otherwise
    // spread its sign over the high half.
    const uint64_t low = uint32_t(Int());
    const uint64_t high = uint32_t(Int());
    const uint64_t u = low | high << 32;
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

void ByteReader::Skip(qint64 count)
{
    need(count);
    seek(pos_ + count);
}

void ByteReader::seek(qint64 pos)
{
    if (!device_.seek(pos))
        throw ProjectFormatError("the file could not be read to its end");
    pos_ = pos;
}

// With width 4, the bytes of "abcd" give "abc", and a zero byte at index 1 gives "a".
std::string ByteReader::Text(size_t width)
{
    std::string field(width, '\0');
    Raw(field.data(), width);
    // The writer ends every text with a zero byte inside its field: a field
    // without one holds as much as the writer can write back.
    // The text alone is kept, not the field's width: a key of a photograph's
    // colours would otherwise hold each of its texts at the field's full width.
    return field.substr(0, std::min(field.find('\0'), width > 0 ? width - 1 : 0));
}

size_t ByteReader::Count(size_t elementSize)
{
    const int32_t n = Int();
    // Dividing cannot overflow as multiplying could: with 10 bytes left and 4 an element, 2
    // entries pass and 3 do not.
    if (n < 0 || (elementSize > 0 && qint64(n) > Remaining() / qint64(elementSize)))
        throw ProjectFormatError("a list claims " + std::to_string(n) + " entries, more than the file holds");
    return size_t(n);
}

QSize ByteReader::pictureSize()
{
    const int32_t w = Int();
    const int32_t h = Int();
    // Four bytes a pixel: with 100 bytes left and a width of 5, at most 100 / 4 / 5 = 5 rows pass.
    if (w < 0 || h < 0 || (w > 0 && qint64(h) > Remaining() / 4 / qint64(w)))
        throw ProjectFormatError("a picture of " + std::to_string(w) + " x " + std::to_string(h) +
                                 " pixels is larger than the file");
    return QSize(w, h);
}

platform::Bitmap ByteReader::readPicture(QSize& size)
{
    // Set before any return, so that BarePicture can tell a declared empty picture from one over
    // the budget.
    size = pictureSize();
    const int w = size.width(), h = size.height();
    if (w == 0 || h == 0)
        return platform::Bitmap();
    std::vector<unsigned char> row(size_t(w) * 4);
    const qint64 pixels = pos_;
    for (const platform::Bitmap& earlier : pictures_) {
        if (earlier.Width() == w && earlier.Height() == h && earlier.Scale() == 1) {
            if (samePixels(earlier, row))
                return earlier;
            // A failed comparison can stop partway through the pixels; the next one, or the
            // decoding, must start from their first byte.
            seek(pixels);
        }
    }
    const int64_t bytes = platform::PictureBytes(size);
    // A refused picture is still passed over, so that the next field is read from its right place.
    if (bytes > budgetLeft_) {
        Skip(bytes);
        return platform::Bitmap();
    }
    budgetLeft_ -= bytes;
    platform::Bitmap picture(w, h);
    for (int y = 0; y < h; ++y) {
        Raw(row.data(), row.size());
        QRgb* line = picture.ScanLine(y);
        for (int x = 0; x < w; ++x)
            line[x] = platform::toQRgb(LittleEndian(&row[size_t(x) * 4]));
    }
    pictures_.push_back(picture);
    return picture;
}

platform::Bitmap ByteReader::BarePicture()
{
    QSize size;
    platform::Bitmap picture = readPicture(size);
    if (picture.Empty() && !size.isEmpty())
        throw platform::PictureError(TooLargeText(size));
    return picture;
}

void ByteReader::PassPageIndex(const platform::Bitmap& chart)
{
    const QSize size(chart.Width(), chart.Height());
    const int64_t share = platform::PictureBytes(size);
    if (share > budgetLeft_)
        throw platform::PictureError(TooLargeText(size));
    pageIndexAt_ = pos_;
    // The budget is charged the chart's size, while the bytes passed over follow the page index's
    // own header.
    Skip(platform::PictureBytes(pictureSize()));
    budgetLeft_ -= share;
    pageIndexShare_ = share;
}

platform::Bitmap ByteReader::PassedPageIndex()
{
    if (pageIndexAt_ < 0)
        return platform::Bitmap();
    const qint64 end = pos_;
    seek(pageIndexAt_);
    // Cleared first, so a second call gives an empty picture.
    pageIndexAt_ = -1;
    // The share is given back while readPicture charges the real size: with 20 left and a share of
    // 100, a page index of 110 fits and leaves 10. If no picture comes back, the share is charged
    // again.
    budgetLeft_ += pageIndexShare_;
    QSize size;
    platform::Bitmap picture = readPicture(size);
    if (picture.Empty())
        budgetLeft_ -= pageIndexShare_;
    seek(end);
    return picture;
}

bool ByteReader::samePixels(const platform::Bitmap& earlier, std::vector<unsigned char>& row)
{
    for (int y = 0; y < earlier.Height(); ++y) {
        Raw(row.data(), row.size());
        const QRgb* line = earlier.ScanLine(y);
        for (int x = 0; x < earlier.Width(); ++x)
            if (line[x] != platform::toQRgb(LittleEndian(&row[size_t(x) * 4])))
                return false;
    }
    return true;
}

platform::Bitmap ByteReader::ReducedPicture(QSize within)
{
    const qint64 start = pos_;
    const QSize size = pictureSize();
    const int w = size.width(), h = size.height();
    // The larger of the two rounded-up ratios, so that both sides fit: 1000 x 300 within 300 x 300
    // gives 4 and 1, hence step 4 and a picture of 250 x 75.
    const int64_t step = std::max<int64_t>({1, (w + std::max(within.width(), 1) - 1) / std::max(within.width(), 1),
                                            (h + std::max(within.height(), 1) - 1) / std::max(within.height(), 1)});
    if (step == 1 || w == 0 || h == 0) {
        // BarePicture reads the width and height itself, so go back to them.
        seek(start);
        return BarePicture();
    }
    const qint64 pixels = pos_;
    const qint64 rowBytes = qint64(w) * 4;
    const int rw = int((w + step - 1) / step), rh = int((h + step - 1) / step);
    platform::Bitmap picture(rw, rh);
    std::vector<unsigned char> row(static_cast<size_t>(rowBytes));
    for (int y = 0; y < rh; ++y) {
        seek(pixels + y * step * rowBytes);
        Raw(row.data(), row.size());
        QRgb* line = picture.ScanLine(y);
        for (int x = 0; x < rw; ++x)
            line[x] = platform::toQRgb(LittleEndian(&row[size_t(x * step) * 4]));
    }
    // The last row read need not be the picture's last: the position must end behind all its
    // pixels for the next field.
    seek(pixels + qint64(h) * rowBytes);
    return picture;
}

platform::Bitmap ByteReader::Picture()
{
    return Flag() ? BarePicture() : platform::Bitmap();
}

void ByteReader::SkipPicture()
{
    if (!Flag())
        return;
    Skip(platform::PictureBytes(pictureSize()));
}
