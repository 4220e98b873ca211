// Bitmaps: size changes, 24-bit Windows bitmap files and reading pictures by extension.
#include "platform/Bitmap.h"
#include "platform/Colour.h"
#include "platform/ErrorText.h"
#include "platform/LongWork.h"
#include "platform/MemoryAccount.h"
#include "platform/PictureDecoders.h"

#include <memory>
#include "tests/support/TestJpeg.h"
#include "tests/support/TestMetafile.h"
#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>
#include <utility>

using namespace platform;

namespace test_Bitmap {

namespace {

constexpr int32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A PNG chunk: its length, type, data and check sum.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint32(data.size());
    bytes += QByteArray(type, 4) + data;
    quint32 crc = 0xFFFFFFFF;   // over the type and the data
    for (qsizetype i = 4; i < bytes.size(); ++i) {
        crc ^= uint8_t(bytes[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    out.device()->seek(bytes.size());
    out << ~crc;
    return bytes;
}

// A picture of four quarters: red, green, blue and white.
QImage quarters(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, y < height / 2 ? (x < width / 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                                                : (x < width / 2 ? qRgb(0, 0, 255) : qRgb(255, 255, 255)));
    return image;
}

// The picture as a GIF of the four colours of `quarters`, its data a literal
// code for every pixel (Qt writes no GIF).
QByteArray quartersGif(const QImage& picture)
{
    const QRgb palette[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    QByteArray gif("GIF89a");
    const auto u16 = [&gif](int v) { gif += char(v & 0xFF); gif += char(v >> 8); };
    u16(picture.width());
    u16(picture.height());
    gif += QByteArray("\xf1\0\0", 3);   // a table of four colours
    for (QRgb c : palette)
        gif += QByteArray() + char(qRed(c)) + char(qGreen(c)) + char(qBlue(c));
    gif += char(0x2C);
    u16(0);
    u16(0);
    u16(picture.width());
    u16(picture.height());
    gif += char(0);
    gif += char(8);   // codes of nine bits: a clear code before the table would grow
    std::vector<int> codes = {256};
    int sinceClear = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (sinceClear++ == 254) {
                codes.push_back(256);
                sinceClear = 1;
            }
            codes.push_back(int(std::find(std::begin(palette), std::end(palette), picture.pixel(x, y)) - palette));
        }
    codes.push_back(257);
    QByteArray data;
    uint32_t bits = 0;
    int count = 0;
    for (int code : codes) {
        bits |= uint32_t(code) << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8)
            data += char(bits & 0xFF);
    }
    if (count > 0)
        data += char(bits & 0xFF);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif += char(block.size());
        gif += block;
    }
    gif += QByteArray("\0\x3b", 2);
    return gif;
}

// A small enhanced metafile: a 20 x 10 pixel frame (at 96 dpi) with a red
// rectangle, drawn without an outline, over its left half.
QByteArray redHalfMetafile()
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    auto rect = [&](qint32 l, qint32 t, qint32 r, qint32 b) { out << l << t << r << b; };
    const quint32 total = 88 + 24 + 12 + 12 + 24 + 20;
    // header
    out << quint32(1) << quint32(88);
    rect(0, 0, 19, 9);                 // bounds in device pixels
    rect(0, 0, 529, 264);              // frame in hundredths of a millimetre
    out << quint32(0x464D4520) << quint32(0x10000) << total << quint32(6);
    out << quint16(2) << quint16(0) << quint32(0) << quint32(0) << quint32(0);
    out << qint32(1024) << qint32(768) << qint32(271) << qint32(203);
    // a solid red brush, selected, with the stock null pen
    out << quint32(39) << quint32(24) << quint32(1) << quint32(0) << quint32(0x0000FF) << quint32(0);
    out << quint32(37) << quint32(12) << quint32(1);
    out << quint32(37) << quint32(12) << quint32(0x80000008);
    out << quint32(43) << quint32(24);
    rect(0, 0, 10, 10);
    out << quint32(14) << quint32(20) << quint32(0) << quint32(16) << quint32(20);
    return data;
}

} // namespace

TEST(Bitmap, NewPicturesAreWhiteAndSetSizeKeepsTheOverlap)
{
    Bitmap b(3, 2);
    EXPECT_EQ(b.Pixel(2, 1), kWhite);
    b.SetPixel(0, 0, kRed);
    b.SetPixel(2, 1, kBlue);
    b.SetSize(4, 3);
    EXPECT_EQ(b.Width(), 4);
    EXPECT_EQ(b.Pixel(0, 0), kRed);
    EXPECT_EQ(b.Pixel(2, 1), kBlue);
    EXPECT_EQ(b.Pixel(3, 0), kWhite);
    EXPECT_EQ(b.Pixel(0, 2), kWhite);
    b.SetSize(1, 1);
    EXPECT_EQ(b.Pixel(0, 0), kRed);
    EXPECT_EQ(b.Pixel(1, 0), -1);
    EXPECT_EQ(b.Pixel(0, -1, 7), 7);
    b.SetPixel(5, 5, kBlue);   // outside: ignored
    EXPECT_EQ(b.Image().dotsPerMeterX(), 3780);
}

// A picture made for a bitmap (the mock-up drawn for a PDF page, tens of
// megabytes) is taken over as it is, not copied to be given its resolution.
namespace {

// The address space this process has in use now, in bytes.
rlim_t AddressSpaceInUse()
{
    QFile status("/proc/self/statm");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    return rlim_t(status.readAll().split(' ').value(0).toULongLong()) * rlim_t(sysconf(_SC_PAGESIZE));
}

// While it lives, the system refuses this process more than `room` bytes of
// address space beyond what it uses now, as a user's limit (ulimit -v) does.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t room)
    {
        // Memory freed before and kept by the allocator would be room beyond the limit.
        malloc_trim(0);
        getrlimit(RLIMIT_AS, &before_);
        rlimit limited = before_;
        limited.rlim_cur = std::min(before_.rlim_max, AddressSpaceInUse() + room);
        setrlimit(RLIMIT_AS, &limited);
        limit_ = limited.rlim_cur;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &before_); }
    rlim_t Limit() const { return limit_; }

private:
    rlimit before_{};
    rlim_t limit_ = 0;
};

}   // namespace

// A picture whose pixels the system refuses, though the account has room,
// stops what makes it with MemoryRefused, saying what it needs, before
// anything is replaced: the picture resized, filled or drawn on, or one that
// shares its pixels and is written to, stays as it was. The refusal tells
// what the system lets the program have beside what it needs (the chart's
// account alone had room, and its figures said nothing of why).
TEST(Bitmap, APictureTheSystemRefusesStopsTheStepAndLeavesThePictureAsItWas)
{
    Bitmap picture(300, 200);
    picture.SetPixel(5, 6, kRed);
    const Bitmap before = picture;
    Bitmap shared = picture;
    const int64_t needed = PictureBytes(QSize(12000, 12000));
    {
        const AddressSpaceLimit limit(rlim_t(64) << 20);
        try {
            picture.SetSize(12000, 12000);
            FAIL() << "a picture of 12000 x 12000 was made under the limit";
        } catch (const MemoryRefused& e) {
            EXPECT_EQ(e.Needed(), needed);
            const QString text = ErrorText(e);
            EXPECT_TRUE(text.startsWith(QString("This command needs %1 MB more memory than the system gives the "
                                                "program now (it may take %2 MB in all, and holds ")
                                            .arg((needed + 0xFFFFF) >> 20)
                                            .arg(limit.Limit() >> 20)))
                << text.toStdString();
            // Nor does it give the chart's pictures a share past what the system gives.
            const QRegularExpressionMatch share =
                QRegularExpression("hold \\d+ MB of the (\\d+) MB they may take").match(text);
            if (share.hasMatch()) {
                EXPECT_LE(share.captured(1).toLongLong(), int64_t(limit.Limit() >> 20)) << text.toStdString();
            }
        }
        EXPECT_THROW(Bitmap(12000, 12000), MemoryRefused);
        EXPECT_THROW(picture.Reset(12000, 12000, 1), MemoryRefused);
    }
    EXPECT_EQ(picture.Width(), 300);
    EXPECT_EQ(picture.Scale(), 1);
    EXPECT_EQ(picture, before);
    EXPECT_EQ(picture.Pixel(5, 6), kRed);

    // A picture sharing its pixels makes its own before it is written to.
    Bitmap large(6000, 6000);
    Bitmap copy = large;
    {
        const AddressSpaceLimit limit(rlim_t(16) << 20);
        EXPECT_THROW(copy.SetPixel(1, 1, kRed), MemoryRefused);
        EXPECT_THROW(copy.Fill(kBlue), MemoryRefused);
        EXPECT_THROW(copy.ScanLine(0), MemoryRefused);
    }
    EXPECT_EQ(copy.Width(), 6000);
    EXPECT_EQ(copy.Pixel(1, 1), kWhite);
    EXPECT_EQ(shared, before);
}

TEST(Bitmap, TakesOverAPictureHandedToIt)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    const uchar* pixels = picture.constBits();
    const Bitmap taken(std::move(picture));
    EXPECT_EQ(taken.Image().constBits(), pixels);
    EXPECT_EQ(taken.Image().dotsPerMeterX(), 3780);
}

TEST(Bitmap, SavesATwentyFourBitWindowsBitmapWhateverTheExtension)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.png");
    Bitmap b(3, 2);
    b.SetPixel(0, 0, kRed);
    b.SetPixel(1, 0, kGreen);
    b.SetPixel(2, 1, kBlue);
    b.SaveToFile(path);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(30);
    EXPECT_EQ(head.left(2), "BM");
    EXPECT_EQ(uint8_t(head[28]) | (uint8_t(head[29]) << 8), 24);   // bits per pixel
    f.close();

    QFile::rename(path, dir.filePath("picture.bmp"));
    Bitmap back;
    const int limit = QImageReader::allocationLimit();
    back.LoadFromFile(dir.filePath("picture.bmp"));
    EXPECT_TRUE(back == b);
    // The limit of the reads is every reader's: it is put back for the others.
    EXPECT_EQ(QImageReader::allocationLimit(), limit);
    back.LoadFromFile(dir.filePath("picture.bmp"), kGreen, QSize(2, 1));
    EXPECT_EQ(QImageReader::allocationLimit(), limit);
    // Reads on two threads overlapping, the first to start ending first: the
    // limit found before either is back after both, the larger held between.
    {
        auto first = std::make_unique<ReaderAllocationLimit>(6);
        auto second = std::make_unique<ReaderAllocationLimit>(2);
        EXPECT_EQ(QImageReader::allocationLimit(), 6);
        first.reset();
        EXPECT_EQ(QImageReader::allocationLimit(), 2);
        second.reset();
        EXPECT_EQ(QImageReader::allocationLimit(), limit);
    }
    EXPECT_THROW(Bitmap().SaveToFile(dir.filePath("empty.bmp")), PictureError);
    EXPECT_THROW(b.SaveToFile(dir.filePath("no/such/folder/x.bmp")), PictureError);
}

// The file is the picture library's own BMP, byte for byte, for every row
// padding and resolution, written a row at a time.
TEST(Bitmap, SavedBitmapsAreThePictureLibrarysBmp)
{
    for (int width : {1, 2, 3, 4, 5, 301}) {
        for (int dotsPerMetre : {3780, 5905}) {
            SCOPED_TRACE(std::to_string(width) + " pixels wide at " + std::to_string(dotsPerMetre));
            QImage picture(width, 3, QImage::Format_RGB32);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width; ++x)
                    picture.setPixel(x, y, qRgb(x * 7 % 256, y * 90, (x + y) * 13 % 256));
            Bitmap b(picture);
            b.Image().setDotsPerMeterX(dotsPerMetre);
            b.Image().setDotsPerMeterY(dotsPerMetre / 2);
            QByteArray expected;
            QBuffer buffer(&expected);
            buffer.open(QIODevice::WriteOnly);
            ASSERT_TRUE(QImageWriter(&buffer, "BMP").write(b.Image()));
            EXPECT_EQ(QByteArray::fromStdString(b.BmpBytes()), expected);
        }
    }
}

TEST(Bitmap, LoadsByExtensionAndLaysTransparencyOverTheBackground)
{
    QTemporaryDir dir;
    QImage source(2, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(0, 0, 255, 255));
    source.setPixel(1, 0, qRgba(0, 0, 0, 0));
    ASSERT_TRUE(source.save(dir.filePath("t.png"), "PNG"));
    ASSERT_TRUE(source.save(dir.filePath("t.PNG"), "PNG"));
    // The same picture as a GIF: blue, then the transparent colour 1.
    writeBytes(dir.filePath("t.gif"), QByteArray("GIF89a\x02\0\x01\0\x80\0\0"
                                                  "\0\0\xff\0\0\0"
                                                  "\x21\xf9\x04\x01\0\0\x01\0"
                                                  "\x2c\0\0\0\0\x02\0\x01\0\0"
                                                  "\x02\x02\x44\x0a\0\x3b",
                                                  43));
    for (const char* ext : {"png", "gif", "PNG"}) {
        const QString path = dir.filePath(QString("t.") + ext);
        Bitmap b;
        b.LoadFromFile(path, kGreen);
        EXPECT_EQ(b.Pixel(0, 0), kBlue) << ext;
        EXPECT_EQ(b.Pixel(1, 0), kGreen) << ext;
    }
    QImage photo(4, 4, QImage::Format_RGB32);
    photo.fill(qRgb(200, 10, 10));
    ASSERT_TRUE(photo.save(dir.filePath("p.jpeg"), "JPEG", 100));
    Bitmap jpeg;
    jpeg.LoadFromFile(dir.filePath("p.jpeg"));
    EXPECT_EQ(jpeg.Width(), 4);
    EXPECT_NEAR(jpeg.Pixel(1, 1) & 0xFF, 200, 4);
}

TEST(Bitmap, LoadsAMetafileAtItsOwnSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("drawing.emf");
    writeBytes(path, redHalfMetafile());
    Bitmap b;
    b.LoadFromFile(path, kGreen);
    EXPECT_EQ(b.Width(), 20);
    EXPECT_EQ(b.Height(), 10);
    EXPECT_EQ(b.Pixel(4, 4), kRed);
    EXPECT_EQ(b.Pixel(15, 4), kGreen);
}

TEST(Bitmap, LoadsAWindowsMetafileAtItsFramesSize)
{
    QTemporaryDir dir;
    const QString path = WriteTestMetafile(dir.filePath("drawing.WMF"));
    EXPECT_EQ(PictureFileSize(path), QSize(200, 100));
    Bitmap reduced;
    reduced.LoadFromFile(path, kWhite, QSize(100, 50));
    EXPECT_EQ(reduced.Width(), 100);
    EXPECT_EQ(reduced.Pixel(15, 15), kRed);
    Bitmap b;
    b.LoadFromFile(path);
    ASSERT_EQ(b.Width(), 200);
    ASSERT_EQ(b.Height(), 100);
    EXPECT_EQ(b.Pixel(5, 5), kWhite);      // the frame's blank margin is kept
    EXPECT_EQ(b.Pixel(30, 30), kRed);      // rectangle
    const int32_t outline = b.Pixel(10, 30);
    EXPECT_TRUE(outline != kRed && outline != kWhite) << outline;
    EXPECT_EQ(b.Pixel(145, 70), kBlue);    // ellipse
    EXPECT_EQ(b.Pixel(102, 52), kWhite);   // outside the ellipse, inside its box
    int lineStitches = 0, textStitches = 0;
    for (int x = 20; x < 60; ++x)          // the poly-line's first leg, (10, 95) to (100, 60)
        for (int y = 70; y < 95; ++y)
            lineStitches += b.Pixel(x, y) != kWhite;
    for (int x = 70; x < 100; ++x)
        for (int y = 10; y < 30; ++y)
            textStitches += b.Pixel(x, y) != kWhite;
    EXPECT_GT(lineStitches, 20);
    EXPECT_GT(textStitches, 10);
}

TEST(Bitmap, LargePicturesOpenAndDecodeReducedWhereTheCodecCan)
{
    QTemporaryDir dir;
    // Just over 128 MB decoded, the most Qt's codecs allocate by default.
    QImage photo(6000, 5600, QImage::Format_RGB32);
    photo.fill(qRgb(30, 120, 200));
    ASSERT_TRUE(photo.save(dir.filePath("large.jpg"), "JPEG", 95));
    ASSERT_TRUE(QImage(1200, 800, QImage::Format_RGB32).save(dir.filePath("wide.png"), "PNG"));
    photo = QImage();
    EXPECT_EQ(PictureFileSize(dir.filePath("large.jpg")), QSize(6000, 5600));

    Bitmap whole;
    whole.LoadFromFile(dir.filePath("large.jpg"));
    EXPECT_EQ(whole.Width(), 6000);
    EXPECT_EQ(whole.Height(), 5600);
    EXPECT_NEAR(whole.Pixel(5999, 5599) & 0xFF, 30, 4);
    whole = Bitmap();

    Bitmap reduced;
    reduced.LoadFromFile(dir.filePath("large.jpg"), 0xFFFFFF, QSize(1000, 933));
    EXPECT_EQ(reduced.Width(), 1000);
    EXPECT_EQ(reduced.Height(), 933);
    EXPECT_NEAR((reduced.Pixel(500, 500) >> 16) & 0xFF, 200, 4);
    // A PNG is decoded row by row straight to the size asked for.
    Bitmap png;
    png.LoadFromFile(dir.filePath("wide.png"), 0xFFFFFF, QSize(1000, 666));
    EXPECT_EQ(png.Width(), 1000);
    EXPECT_EQ(png.Height(), 666);
    // A metafile is drawn at the size asked for.
    writeBytes(dir.filePath("drawing.emf"), redHalfMetafile());
    EXPECT_EQ(PictureFileSize(dir.filePath("drawing.emf")), QSize(20, 10));
    Bitmap emf;
    emf.LoadFromFile(dir.filePath("drawing.emf"), kGreen, QSize(10, 5));
    EXPECT_EQ(emf.Width(), 10);
    EXPECT_EQ(emf.Pixel(1, 2), kRed);
    EXPECT_EQ(emf.Pixel(8, 2), kGreen);
    EXPECT_THROW(PictureFileSize(dir.filePath("missing.png")), PictureError);
}

TEST(Bitmap, UnreadablePicturesRaisePictureError)
{
    QTemporaryDir dir;
    const QByteArray emf = redHalfMetafile();
    QFile wmfFile(WriteTestMetafile(dir.filePath("good.wmf")));
    ASSERT_TRUE(wmfFile.open(QIODevice::ReadOnly));
    const QByteArray wmf = wmfFile.readAll();
    QByteArray hugeRecord = wmf;
    hugeRecord[22 + 18] = '\xff';   // the first record claims more words than the file holds
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"junk.png", "not a picture at all"},
        {"junk.jpg", QByteArray(100, '\xff')},
        {"junk.bmp", "BM\x10\x00"},
        {"junk.emf", "not a metafile"},
        {"cut.emf", emf.left(emf.size() - 20)},              // no end record
        {"bad.emf", emf.left(88) + QByteArray("\x2b\0\0\0\xff\xff\0\0", 8)},   // record past the end
        {"junk.wmf", "not a metafile"},
        {"cut.wmf", wmf.left(wmf.size() - 6)},               // no end record
        {"huge.wmf", hugeRecord},
        {"header.wmf", wmf.left(30)},
        {"empty.gif", ""},
        {"picture.txt", "text"},
    };
    for (const Case& c : cases) {
        writeBytes(dir.filePath(c.name), c.bytes);
        Bitmap b(2, 2);
        try {
            b.LoadFromFile(dir.filePath(c.name));
            ADD_FAILURE() << c.name << " loaded";
        } catch (const PictureError& e) {
            EXPECT_FALSE(std::string(e.what()).empty());
        }
        EXPECT_EQ(b.Width(), 2) << c.name;   // the old picture stays
    }
    EXPECT_THROW(Bitmap().LoadFromFile(dir.filePath("missing.png")), PictureError);
}

TEST(Bitmap, PictureExtensions)
{
    for (const char* ext : {".bmp", ".jpg", ".jpeg", ".gif", ".png", ".emf", "png"})
        EXPECT_TRUE(IsPictureExtension(ext)) << ext;
    for (const char* ext : {".wmf", ".tif", "", ".BMPX"})
        EXPECT_FALSE(IsPictureExtension(ext)) << ext;
}

// Metafiles whose header or records claim more than they hold never reach
// the converter.
TEST(Bitmap, MetafilesWithRecordsShorterThanTheirFieldsAreRefused)
{
    QTemporaryDir dir;
    const QByteArray emf = redHalfMetafile();
    const auto put = [](QByteArray bytes, int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    const QByteArray body = emf.mid(88, emf.size() - 88 - 20);
    const QByteArray shortEnd = QByteArray("\x0e\0\0\0\x08\0\0\0", 8);
    const std::pair<const char*, QByteArray> cases[] = {
        {"short end record", put(emf.left(emf.size() - 20) + shortEnd, 48, quint32(emf.size() - 12))},
        {"description past the header", put(put(emf, 60, 8), 64, 84)},
        {"empty description at the end of the file", put(emf.left(88) + emf.right(20), 64, 108)},
        {"palette past the end record", put(emf, emf.size() - 12, 4)},
        {"comment past its record", emf.left(88) + QByteArray("\x46\0\0\0\x10\0\0\0\xff\0\0\0\0\0\0\0", 16) + body +
                                        emf.right(20)},
        {"header shorter than its fields", put(emf, 4, 80)},
    };
    for (const auto& [name, bytes] : cases) {
        writeBytes(dir.filePath("damaged.emf"), bytes);
        Bitmap b(2, 2);
        try {
            b.LoadFromFile(dir.filePath("damaged.emf"));
            ADD_FAILURE() << name << " loaded";
        } catch (const PictureError& e) {
            EXPECT_NE(std::string(e.what()).find("not a readable metafile"), std::string::npos) << name;
        }
    }
}

// A small file may declare an enormous picture: it is refused by its declared
// size, before anything is decoded; a large photograph's size is not.
TEST(Bitmap, PicturesBeyondTheLimitAreRefusedByTheirDeclaredSize)
{
    QTemporaryDir dir;
    // A PNG file that declares its size and holds no pixels.
    const auto pngHeader = [](quint32 width, quint32 height) {
        QByteArray size;
        QDataStream(&size, QIODevice::WriteOnly) << width << height << quint8(8) << quint8(2) << quint8(0)
                                                 << quint8(0) << quint8(0);
        return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", size) + pngChunk("IDAT", QByteArray(4, '\0')) +
               pngChunk("IEND", QByteArray());
    };
    writeBytes(dir.filePath("huge.png"), pngHeader(100000, 100000));
    try {
        Bitmap().LoadFromFile(dir.filePath("huge.png"));
        ADD_FAILURE() << "loaded";
    } catch (const PictureError& e) {
        EXPECT_NE(std::string(e.what()).find("100000 x 100000 pixels"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("150 million pixels"), std::string::npos) << e.what();
    }
    // 12000 x 9000 is within the limit: whatever its (missing) pixels give, the size is not the reason.
    writeBytes(dir.filePath("photo.png"), pngHeader(12000, 9000));
    try {
        Bitmap().LoadFromFile(dir.filePath("photo.png"));
    } catch (const PictureError& e) {
        EXPECT_EQ(std::string(e.what()).find("million pixels"), std::string::npos) << e.what();
    }
}

// PNG, GIF and plain BMP files are decoded a row or a band at a time,
// straight to the size the large-picture question offers, each pixel the one nearest its
// place, so the colours stay exact; at their own size they come as written.
TEST(Bitmap, PngGifAndBmpDecodeStraightToTheReducedSize)
{
    QTemporaryDir dir;
    const QImage picture = quarters(1200, 900);
    ASSERT_TRUE(picture.save(dir.filePath("quarters.png"), "PNG"));
    Bitmap(picture).SaveToFile(dir.filePath("quarters.bmp"));
    ASSERT_TRUE(picture.convertToFormat(QImage::Format_Indexed8).save(dir.filePath("palette.bmp"), "BMP"));
    writeBytes(dir.filePath("quarters.gif"), quartersGif(picture));
    for (const char* name : {"quarters.png", "quarters.bmp", "palette.bmp", "quarters.gif"}) {
        SCOPED_TRACE(name);
        Bitmap whole;
        EXPECT_TRUE(whole.LoadFromFile(dir.filePath(name)));
        EXPECT_EQ(whole, Bitmap(picture));
        Bitmap reduced;
        EXPECT_TRUE(reduced.LoadFromFile(dir.filePath(name), kWhite, QSize(400, 300)));
        ASSERT_EQ(reduced.Width(), 400);
        ASSERT_EQ(reduced.Height(), 300);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                ASSERT_EQ(reduced.Pixel(x, y), y < 150 ? (x < 200 ? kRed : kGreen) : (x < 200 ? kBlue : kWhite))
                    << x << "," << y;
    }
}

// A file cut short still decodes: the load says so, keeps the part read and
// leaves the rest to the background (a JPEG's decoder fills it grey).
TEST(Bitmap, PicturesCutShortLoadThePartReadAndSaySo)
{
    QTemporaryDir dir;
    const QImage picture = quarters(256, 192);
    QByteArray jpeg, png;
    QBuffer jpegBuffer(&jpeg), pngBuffer(&png);
    jpegBuffer.open(QIODevice::WriteOnly);
    pngBuffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&jpegBuffer, "JPEG", 95));
    ASSERT_TRUE(picture.save(&pngBuffer, "PNG", 100));   // stored: its rows lie spread over the file
    const std::string bmp = Bitmap(picture).BmpBytes();
    const QByteArray gif = quartersGif(picture);
    const qsizetype jpegScan = jpeg.indexOf("\xff\xda");
    struct Case {
        const char* name;
        QByteArray bytes;
        bool whole;
        int32_t topLeft, bottomLeft;   // -1: not checked
    };
    const Case cases[] = {
        {"whole.png", png, true, kRed, kBlue},
        {"cut.png", png.left(png.size() * 6 / 10), false, kRed, kGreen},
        {"whole.bmp", QByteArray::fromStdString(bmp), true, kRed, kBlue},
        // A BMP holds its lowest row first.
        {"cut.bmp", QByteArray::fromStdString(bmp).left(54 + 256 * 3 * 100), false, kGreen, kBlue},
        {"whole.jpg", jpeg, true, -1, -1},
        {"cut.jpg", jpeg.left(jpegScan + (jpeg.size() - jpegScan) / 2), false, -1, -1},
        {"whole.gif", gif, true, kRed, kBlue},
        {"cut.gif", gif.left(gif.size() * 6 / 10), false, kRed, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(dir.filePath(c.name), c.bytes);
        Bitmap b;
        EXPECT_EQ(b.LoadFromFile(dir.filePath(c.name), kGreen), c.whole);
        EXPECT_EQ(Bitmap().LoadFromFile(dir.filePath(c.name), kGreen, QSize(128, 96)), c.whole);
        if (c.topLeft != -1) {
            ASSERT_EQ(b.Width(), 256);
            ASSERT_EQ(b.Height(), 192);
            EXPECT_EQ(b.Pixel(0, 0), c.topLeft);
            EXPECT_EQ(b.Pixel(0, 191), c.bottomLeft);
        }
    }
}

// The PNG decoder holds a row of the declared width and a bounded metadata
// chunk, whatever the file claims: a text chunk claiming 1.4 GB is refused
// without that memory, and a 6000 x 6000 picture asked for at 1000 x 1000
// costs the decoder a few rows.
TEST(Bitmap, PngDecoderMemoryIsBoundedByTheDeclaredSize)
{
    QTemporaryDir dir;
    QByteArray header;
    QDataStream(&header, QIODevice::WriteOnly) << quint32(16) << quint32(16) << quint8(8) << quint8(2) << quint8(0)
                                               << quint8(0) << quint8(0);
    QByteArray claim;
    QDataStream(&claim, QIODevice::WriteOnly) << quint32(1400000000);
    writeBytes(dir.filePath("text.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + claim +
                                             "tEXtComment" + QByteArray(4000, 'x'));
    const DecodedPicture text = DecodePng(dir.filePath("text.png"), 0xFFFFFFFF, QSize(), LargestPicturePixels);
    EXPECT_TRUE(text.Image.isNull());
    EXPECT_LT(text.DecoderPeakBytes, size_t(1) << 20);
    EXPECT_THROW(Bitmap().LoadFromFile(dir.filePath("text.png")), PictureError);

    QImage large(6000, 6000, QImage::Format_RGB32);
    large.fill(qRgb(10, 20, 30));
    ASSERT_TRUE(large.save(dir.filePath("large.png"), "PNG", 0));
    large = QImage();
    const DecodedPicture reduced = DecodePng(dir.filePath("large.png"), 0xFFFFFFFF, QSize(1000, 1000),
                                             LargestPicturePixels);
    EXPECT_EQ(reduced.Image.size(), QSize(1000, 1000));
    EXPECT_FALSE(reduced.Incomplete);
    EXPECT_LT(reduced.DecoderPeakBytes, size_t(6000) * 8 * 3 + (1 << 20));
}

// A picture the program cannot open is named with the reason, whether its
// size is asked first (as opening a chart does) or it is decoded at once;
// one whose data is damaged is never taken whole without a word.
TEST(Bitmap, PictureFaultsSayWhichFileAndWhy)
{
    QTemporaryDir dir;
    // A 24-bit BMP header of the given size, depth and pixel offset, with a row of pixels.
    const auto bmp = [](qint32 width, qint32 height, quint16 depth, quint32 offset, quint32 colours = 0) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("BM", 2);
        out << quint32(54 + 12) << quint32(0) << offset << quint32(40) << width << height << quint16(1) << depth
            << quint32(0) << quint32(12) << quint32(3780) << quint32(3780) << colours << quint32(0);
        return bytes + QByteArray(12, '\x40');
    };
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(quarters(16, 16).save(&buffer, "JPEG"));
    }
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    const QByteArray noSize = jpeg.left(frame + 5) + QByteArray(4, '\0') + jpeg.mid(frame + 9);
    const QByteArray gif = quartersGif(quarters(16, 16));
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"huge.bmp", bmp(100000, 100000, 24, 54), "100000 x 100000 pixels"},
        {"depth0.bmp", bmp(2, 2, 0, 54), "bit depth of 0"},
        {"depth7.bmp", bmp(2, 2, 7, 54), "bit depth of 7"},
        {"negative.bmp", bmp(-4, 2, 24, 54), "-4 x 2 pixels"},
        {"offset.bmp", bmp(2, 2, 24, 100000), "past the end of the file"},
        {"colours.bmp", bmp(2, 2, 8, 54, 0xFFFFFFFF), "colour count of 4294967295 is more than a BMP of 8 bits"},
        {"nothing.jpg", noSize, "0 x 0 pixels"},
        {"cut.gif", gif.left(20), "ends before its first picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(dir.filePath(c.name), c.bytes);
        for (const bool sizeFirst : {true, false}) {
            try {
                if (sizeFirst)
                    PictureFileSize(dir.filePath(c.name));
                Bitmap().LoadFromFile(dir.filePath(c.name));
                ADD_FAILURE() << "opened";
            } catch (const PictureError& e) {
                EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            }
        }
    }

    // LZW codes that make no picture, at the picture's code size or at one no
    // GIF has: refused, or at least not taken as whole.
    for (const char codeSize : {char(8), char(12)}) {
        QByteArray garbage = gif.left(gif.indexOf(char(0x2C)) + 10) + codeSize;
        for (int block = 0; block < 4; ++block) {
            garbage += char(200);
            for (int i = 0; i < 200; ++i)
                garbage += char((i * 37 + block * 11) | 0x80);
        }
        garbage += QByteArray("\0\x3b", 2);
        writeBytes(dir.filePath("garbage.gif"), garbage);
        try {
            EXPECT_FALSE(Bitmap().LoadFromFile(dir.filePath("garbage.gif"))) << int(codeSize);
        } catch (const PictureError& e) {
            EXPECT_NE(std::string(e.what()).find("garbage.gif"), std::string::npos) << e.what();
        }
    }
}

// A JPEG whose data ends early is decoded at its own size only as far as its
// data reaches: a file of a few hundred bytes that declares 4000 x 3000 gives
// the rows it holds, not twelve million pixels of grey, and says it is cut.
TEST(Bitmap, AJpegAtItsOwnSizeIsDecodedAsFarAsItsDataReaches)
{
    QTemporaryDir dir;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(quarters(64, 48).save(&buffer, "JPEG", 90));
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    ASSERT_NE(frame, -1);
    jpeg[frame + 5] = char(3000 >> 8);   // height, then width, high byte first
    jpeg[frame + 6] = char(3000 & 0xFF);
    jpeg[frame + 7] = char(4000 >> 8);
    jpeg[frame + 8] = char(4000 & 0xFF);
    writeBytes(dir.filePath("declared.jpg"), jpeg);
    Bitmap b;
    EXPECT_FALSE(b.LoadFromFile(dir.filePath("declared.jpg")));
    EXPECT_EQ(b.Width(), 4000);
    EXPECT_GT(b.Height(), 0);
    EXPECT_LE(b.Height(), 48);
    EXPECT_EQ(b.Pixel(2, 2) & 0xFF, 0xFF);   // the red quarter's top left, as read
}

// Every JPEG goes through the one decoder, whatever its coding and colour
// form, at its own size and reduced; CMYK as nearly every file holds it
// (inverted, with its Adobe marker), also stored as YCCK. A file cut short
// is named, whatever its coding: arithmetic coding ends each scan by
// leaving out its last zero bytes, so only the end of the file tells.
TEST(Bitmap, EveryJpegCodingAndColourFormDecodes)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        TestJpegForm form;
        std::vector<uint8_t> samples;
        int32_t colour;
    };
    const Case cases[] = {
        {"baseline.jpg", {}, {200, 40, 90}, 0x5A28C8},
        {"progressive.jpg", {JCS_RGB, JCS_UNKNOWN, true}, {200, 40, 90}, 0x5A28C8},
        {"arithmetic.jpg", {JCS_RGB, JCS_UNKNOWN, false, true}, {200, 40, 90}, 0x5A28C8},
        {"progressive arithmetic.jpg", {JCS_RGB, JCS_UNKNOWN, true, true}, {200, 40, 90}, 0x5A28C8},
        {"grey.jpg", {JCS_GRAYSCALE}, {120}, 0x787878},
        // No cyan, 200 of magenta, 100 of yellow, no black: red 255, green 55, blue 155.
        {"cmyk.jpg", {JCS_CMYK}, {255, 55, 155, 255}, 0x9B37FF},
        {"progressive cmyk.jpg", {JCS_CMYK, JCS_UNKNOWN, true}, {255, 55, 155, 255}, 0x9B37FF},
        {"ycck.jpg", {JCS_CMYK, JCS_YCCK}, {255, 55, 155, 255}, 0x9B37FF},
    };
    const auto near = [](int32_t a, int32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs((a >> shift & 0xFF) - (b >> shift & 0xFF)) > 6)
                return false;
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray jpeg = TestJpeg(40, 24, c.samples, c.form);
        writeBytes(dir.filePath(c.name), jpeg);
        Bitmap whole, reduced;
        EXPECT_TRUE(whole.LoadFromFile(dir.filePath(c.name)));
        ASSERT_EQ(QSize(whole.Width(), whole.Height()), QSize(40, 24));
        EXPECT_PRED2(near, whole.Pixel(20, 12), c.colour);
        EXPECT_TRUE(reduced.LoadFromFile(dir.filePath(c.name), kWhite, QSize(10, 6)));
        ASSERT_EQ(QSize(reduced.Width(), reduced.Height()), QSize(10, 6));
        EXPECT_PRED2(near, reduced.Pixel(9, 5), c.colour);
        // The same data declaring four times the rows, cut before its end
        // marker: its scans end early.
        const QString cut = dir.filePath(QString("cut ") + c.name);
        writeBytes(cut, JpegDeclaring(jpeg, 40, 96).chopped(2));
        EXPECT_FALSE(Bitmap().LoadFromFile(cut));
        EXPECT_FALSE(Bitmap().LoadFromFile(cut, kWhite, QSize(10, 24)));
    }
}

// A file of another kind under a picture's name is refused with the reason,
// whatever else the system's codecs could make of it.
TEST(Bitmap, OnlyBmpJpegGifAndPngContentIsRead)
{
    QTemporaryDir dir;
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"90\" height=\"90\">"
                           "<rect width=\"90\" height=\"90\" fill=\"red\"/></svg>";
    const QByteArray ppm = QByteArray("P6\n2 2\n255\n") + QByteArray(12, '\x80');
    for (const auto& [name, bytes] :
         {std::pair{"drawing.bmp", svg}, std::pair{"drawing.png", svg}, std::pair{"portable.jpg", ppm}}) {
        SCOPED_TRACE(name);
        writeBytes(dir.filePath(name), bytes);
        for (const auto& read : {std::function<void()>([&] { PictureFileSize(dir.filePath(name)); }),
                                 std::function<void()>([&] { Bitmap().LoadFromFile(dir.filePath(name)); })}) {
            try {
                read();
                ADD_FAILURE() << "read";
            } catch (const PictureError& e) {
                EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find("it is not a BMP, JPEG, GIF or PNG picture"), std::string::npos)
                    << e.what();
            }
        }
    }
}

// A progressive JPEG's every scan passes over the whole picture, however few
// bytes it holds: a small file that repeats a scan thousands of times, or a
// few hundred times over a large picture, would keep the decoder busy for
// minutes. Past what any picture needs, it is refused before its scans are
// decoded, at its own size and reduced.
TEST(Bitmap, AJpegOfMoreScansThanAnyPictureNeedsIsRefused)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray jpeg;
        int repeats;
    } cases[] = {
        {"many scans.jpg", TestJpeg(40, 24, {200, 40, 90}, {JCS_RGB, JCS_UNKNOWN, true}), 1000},
        {"large scans.jpg", JpegDeclaring(TestJpeg(40, 24, {120}, {JCS_GRAYSCALE, JCS_UNKNOWN, true}), 4000, 4000),
         450},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        writeBytes(path, JpegRepeatingFirstScan(c.jpeg, c.repeats));
        for (const QSize reducedTo : {QSize(), QSize(10, 6)}) {
            try {
                Bitmap().LoadFromFile(path, kWhite, reducedTo);
                ADD_FAILURE() << "read at " << reducedTo.width();
            } catch (const PictureError& e) {
                EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find("scans"), std::string::npos) << e.what();
            }
        }
    }
}

// A PNG's compressed data may go on past its last row: the decoder reads it
// all at the last row, and a few megabytes can unpack to gigabytes. Data far
// past what the rows could need is not taken as a whole picture.
TEST(Bitmap, APngWhoseDataGoesOnFarPastItsRowsIsNotTakenWhole)
{
    QTemporaryDir dir;
    const auto chunk = [](const QByteArray& type, const QByteArray& data) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << quint32(data.size());
        bytes += type + data;
        QDataStream crc(&bytes, QIODevice::Append);
        crc << quint32(::crc32(0, reinterpret_cast<const Bytef*>(bytes.constData() + 4), uInt(bytes.size() - 4)));
        return bytes;
    };
    // One red pixel, then four megabytes more of stored (uncompressed) data.
    const QByteArray rows = QByteArray("\0\xff\0\0", 4) + QByteArray(4 << 20, '\0');
    const QByteArray header("\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0", 13);   // 1 x 1, 8-bit RGB
    writeBytes(dir.filePath("long.png"), "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) +
                                             chunk("IDAT", qCompress(rows, 0).mid(4)) + chunk("IEND", {}));
    try {
        EXPECT_FALSE(Bitmap().LoadFromFile(dir.filePath("long.png")));
    } catch (const PictureError& e) {
        EXPECT_NE(std::string(e.what()).find("long.png"), std::string::npos) << e.what();
    }
}


// A large picture decoded under long work (an open, a paste) shows how far
// its decoding is and stops on Cancel, whatever its kind and whether it is
// decoded whole or shrunk: a JPEG's eighth (decoded by the program itself)
// and quarter, a GIF whole and shrunk. The picture decoded into is left as
// it was.
TEST(Bitmap, ALargePictureDecodedShowsItsProgressAndStopsOnCancel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Noise packs badly: many rows, each taking its time.
    QImage noise(2400, 1600, QImage::Format_RGB32);
    uint32_t seed = 11;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
    const QString jpeg = dir.filePath("noise.jpg"), gif = dir.filePath("quarters.gif");
    ASSERT_TRUE(noise.save(jpeg, "JPEG", 95));
    writeBytes(gif, quartersGif(quarters(2400, 1600)));
    const struct {
        const char* name;
        QString path;
        QSize reducedTo;
    } cases[] = {{"JPEG at an eighth", jpeg, QSize(300, 200)},
                 {"JPEG at a quarter", jpeg, QSize(600, 400)},
                 {"GIF whole", gif, QSize()},
                 {"GIF shrunk", gif, QSize(600, 400)}};
    SetProgressShowAfter(0);
    struct Usual {
        ~Usual()
        {
            SetProgressShowAfter(-1);
            SetProgressHook(nullptr);
        }
    } usual;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Let run, it decodes.
        Bitmap whole;
        {
            LongWork work("Open");
            work.Step("Reading the picture…");
            whole.LoadFromFile(c.path, 0xFFFFFF, c.reducedTo);
        }
        EXPECT_EQ(QSize(whole.Width(), whole.Height()), c.reducedTo.isValid() ? c.reducedTo : QSize(2400, 1600));
        int barMost = 0;
        SetProgressHook([&barMost](ProgressWindow& window) {
            barMost = std::max(barMost, window.Bar->value());
            if (window.Bar->value() > 0 && !window.Cancelled())
                QTest::mouseClick(window.CancelButton, Qt::LeftButton);
        });
        Bitmap picture(3, 2);
        picture.Fill(0x123456);
        bool cancelled = false;
        try {
            LongWork work("Open");
            work.Step("Reading the picture…");
            picture.LoadFromFile(c.path, 0xFFFFFF, c.reducedTo);
        } catch (const WorkCancelled&) {
            cancelled = true;
        }
        SetProgressHook(nullptr);
        EXPECT_TRUE(cancelled);
        EXPECT_GT(barMost, 0);
        EXPECT_EQ(picture.Width(), 3);
        EXPECT_EQ(picture.Pixel(1, 1), 0x123456);
    }
}

}   // namespace test_Bitmap
