// A JPEG's eighth decoded over threads: libjpeg's eighth to a level or two,
// the same for any cut of its data into pieces, and nothing (libjpeg's road)
// for what it does not take or cannot vouch for.
#include "platform/JpegEighth.h"
#include "platform/PictureDecoders.h"
#include "tests/support/TestJpeg.h"
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <jerror.h>
#include <memory>
#include <optional>
#include <rapidcheck/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace test_JpegEighth {

namespace {

// libjpeg's reading of a JPEG in memory; errors end it.
struct Reading {
    jpeg_decompress_struct Info{};
    jpeg_error_mgr Errors{};
    jmp_buf Jump;
    bool Warned = false;
    const QByteArray& Bytes;
    explicit Reading(const QByteArray& bytes) : Bytes(bytes)
    {
        Info.err = jpeg_std_error(&Errors);
        Errors.error_exit = [](j_common_ptr info) { longjmp(static_cast<Reading*>(info->client_data)->Jump, 1); };
        Errors.emit_message = [](j_common_ptr info, int level) {
            // What the program's road takes for damage or an early end.
            const int code = info->err->msg_code;
            if (level < 0 && (code == JWRN_HUFF_BAD_CODE || code == JWRN_MUST_RESYNC || code == JWRN_NOT_SEQUENTIAL ||
                              code == JWRN_HIT_MARKER))
                static_cast<Reading*>(info->client_data)->Warned = true;
        };
        jpeg_create_decompress(&Info);
        Info.client_data = this;
    }
    // Under the caller's jump: an empty file is an error.
    void Start() { jpeg_mem_src(&Info, reinterpret_cast<const unsigned char*>(Bytes.constData()), (unsigned long)Bytes.size()); }
    ~Reading() { jpeg_destroy_decompress(&Info); }
};

// The header, read by libjpeg up to the first scan; false when it cannot be.
bool readHeader(Reading& r)
{
    if (setjmp(r.Jump))
        return false;
    r.Start();
    jpeg_read_header(&r.Info, TRUE);
    return true;
}

std::optional<JpegEighthPlanes> eighth(const QByteArray& bytes, int threads, int64_t pieceBytes)
{
    Reading r(bytes);
    if (!readHeader(r))
        return std::nullopt;
    const uint8_t* data = r.Info.src->next_input_byte;
    return DecodeJpegEighth(r.Info, data, data + r.Info.src->bytes_in_buffer, threads, pieceBytes);
}

// libjpeg's own eighth (RGB32), or a null image when it fails or warns.
QImage libjpegEighth(const QByteArray& bytes)
{
    Reading r(bytes);
    QImage image;
    if (setjmp(r.Jump))
        return QImage();
    r.Start();
    jpeg_read_header(&r.Info, TRUE);
    r.Info.scale_num = 1;
    r.Info.scale_denom = 8;
    r.Info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&r.Info);
    image = QImage(int(r.Info.output_width), int(r.Info.output_height), QImage::Format_RGB32);
    while (r.Info.output_scanline < r.Info.output_height) {
        JSAMPROW row = image.scanLine(int(r.Info.output_scanline));
        jpeg_read_scanlines(&r.Info, &row, 1);
    }
    return r.Warned ? QImage() : image;
}

// The largest difference of a channel between the eighth and libjpeg's.
int largestDifference(const JpegEighthPlanes& planes, const QImage& reference)
{
    int most = 0;
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb a = planes.Pixel(x, y), b = reference.pixel(x, y);
            most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                             std::abs(qBlue(a) - qBlue(b))});
        }
    return most;
}

bool samePlanes(const JpegEighthPlanes& a, const JpegEighthPlanes& b)
{
    if (a.Size != b.Size || a.Planes.size() != b.Planes.size())
        return false;
    for (size_t c = 0; c < a.Planes.size(); ++c)
        if (a.Planes[c].Samples != b.Planes[c].Samples)
            return false;
    return true;
}

// A level or two apart: the colour conversion's and the 2 x 2 chroma's roundings.
constexpr int kLevels = 3;

struct Case {
    const char* Name;
    int Width, Height;
    TestPhotoForm Form;
};

const Case kCases[] = {
    {"4:2:0, 90", 203, 117, {90, 2, 2, false, 0}},
    {"4:2:0, 50, restarts", 333, 250, {50, 2, 2, false, 3}},
    {"4:2:0, 100", 160, 96, {100, 2, 2, false, 0}},
    {"4:2:2, 90", 250, 131, {90, 2, 1, false, 0}},
    {"4:2:2, 100, restarts", 97, 201, {100, 2, 1, false, 1}},
    {"4:4:4, 90", 123, 77, {90, 1, 1, false, 0}},
    {"4:4:4, 50, restarts", 300, 45, {50, 1, 1, false, 7}},
    {"4:4:0, 90", 120, 130, {90, 1, 2, false, 0}},
    {"grey, 90", 211, 150, {90, 1, 1, true, 0}},
    {"grey, 100, restarts", 64, 48, {100, 1, 1, true, 2}},
    {"one pixel", 1, 1, {90, 2, 2, false, 0}},
    {"a row", 1000, 3, {50, 2, 2, false, 0}},
};

} // namespace

TEST(JpegEighth, IsLibjpegsEighthWhateverPiecesItsDataIsCutInto)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name);
        const QByteArray jpeg = TestPhotoJpeg(c.Width, c.Height, c.Form);
        const QImage reference = libjpegEighth(jpeg);
        ASSERT_FALSE(reference.isNull());
        const std::optional<JpegEighthPlanes> whole = eighth(jpeg, 1, 1 << 30);
        ASSERT_TRUE(whole.has_value());
        ASSERT_EQ(whole->Size, reference.size());
        EXPECT_LE(largestDifference(*whole, reference), kLevels);
        // Pieces of a few bytes each: most of them start inside a code.
        for (const int64_t piece : {int64_t(7), int64_t(64), int64_t(500)}) {
            const std::optional<JpegEighthPlanes> shared = eighth(jpeg, 7, piece);
            ASSERT_TRUE(shared.has_value()) << piece;
            EXPECT_TRUE(samePlanes(*whole, *shared)) << piece;
        }
    }
}

// Generated photographs of any size, quality, sampling and restart interval:
// the same planes whatever the pieces, and libjpeg's eighth to a level or two.
RC_GTEST_PROP(JpegEighth, GeneratedPhotographsAreLibjpegsEighthWhateverThePieces, ())
{
    TestPhotoForm form;
    form.Quality = *rc::gen::inRange(1, 101);
    form.Grey = *rc::gen::arbitrary<bool>();
    form.LumaAcross = *rc::gen::inRange(1, 3);
    form.LumaDown = *rc::gen::inRange(1, 3);
    form.Restart = *rc::gen::element(0, 0, 1, 2, 5, 40);
    const int width = *rc::gen::inRange(1, 260), height = *rc::gen::inRange(1, 200);
    const QByteArray jpeg = TestPhotoJpeg(width, height, form, *rc::gen::inRange(1u, 1000u));
    const QImage reference = libjpegEighth(jpeg);
    RC_ASSERT(!reference.isNull());
    const std::optional<JpegEighthPlanes> whole = eighth(jpeg, 1, 1 << 30);
    RC_ASSERT(whole.has_value());
    RC_ASSERT(whole->Size == reference.size());
    RC_ASSERT(largestDifference(*whole, reference) <= kLevels);
    const std::optional<JpegEighthPlanes> shared = eighth(jpeg, *rc::gen::inRange(2, 9), *rc::gen::inRange(1, 400));
    RC_ASSERT(shared.has_value());
    RC_ASSERT(samePlanes(*whole, *shared));
}

// A thread that waits for the decoding (the window's, once the user wants
// the picture) takes pieces of it beside the decoding's own thread: the
// planes are the single pass's whoever decoded which piece.
TEST(JpegEighth, AThreadLentToTheDecodingTakesPiecesOfItAndThePlanesAreTheSame)
{
    for (const Case& c : {kCases[0], kCases[1]}) {
        SCOPED_TRACE(c.Name);
        const QByteArray jpeg = TestPhotoJpeg(c.Width * 4, c.Height * 4, c.Form);
        const std::optional<JpegEighthPlanes> whole = eighth(jpeg, 1, 1 << 30);
        ASSERT_TRUE(whole.has_value());
        // Whether the lent thread comes in before the decoding's own thread
        // took every piece is the system's to say: a few tries.
        int taken = 0;
        for (int attempt = 0; attempt < 50 && taken == 0; ++attempt) {
            DecodingHands hands;
            std::optional<JpegEighthPlanes> lent;
            std::thread decoding([&] {
                const DecodingHands::Use use(&hands);
                lent = eighth(jpeg, 1, 64);
                hands.Finish();
            });
            hands.Lend();
            decoding.join();
            ASSERT_TRUE(lent.has_value());
            EXPECT_TRUE(samePlanes(*whole, *lent));
            taken = hands.PiecesTaken();
        }
        EXPECT_GT(taken, 0);
    }
}

TEST(JpegEighth, LeavesToLibjpegWhatItDoesNotTake)
{
    const std::vector<uint8_t> samples = {200, 30, 90};
    const struct {
        const char* Name;
        QByteArray Jpeg;
    } others[] = {
        {"progressive", TestJpeg(90, 70, samples, {JCS_RGB, JCS_UNKNOWN, true, false})},
        {"arithmetic", TestJpeg(90, 70, samples, {JCS_RGB, JCS_UNKNOWN, false, true})},
        {"CMYK", TestJpeg(90, 70, {10, 200, 30, 40}, {JCS_CMYK, JCS_UNKNOWN, false, false})},
        {"RGB stored", TestJpeg(90, 70, samples, {JCS_RGB, JCS_RGB, false, false})},
    };
    for (const auto& o : others) {
        SCOPED_TRACE(o.Name);
        EXPECT_FALSE(eighth(o.Jpeg, 4, 16).has_value());
    }
    const QByteArray photo = TestPhotoJpeg(400, 300, {});
    EXPECT_FALSE(eighth(photo.left(photo.size() / 2), 4, 16).has_value()) << "cut short";
    EXPECT_FALSE(eighth(photo.left(photo.size() - 2), 4, 16).has_value()) << "no end marker";
}

// The eighth through DecodeJpeg, shrunk further, is libjpeg's road's picture,
// and exactly the eighth's pixels at the nearest places, on any threads.
TEST(JpegEighth, DecodeJpegShrinksThePhotographAsBefore)
{
    QTemporaryDir dir;
    for (const bool grey : {false, true}) {
        const QString path = dir.filePath(grey ? "grey.jpg" : "photo.jpg");
        const QByteArray jpeg = TestPhotoJpeg(1203, 907, {90, 2, 2, grey, 0});
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(jpeg);
        }
        const QImage reference = libjpegEighth(jpeg);
        const std::optional<JpegEighthPlanes> whole = eighth(jpeg, 1, 1 << 30);
        ASSERT_TRUE(whole.has_value());
        for (const QSize size : {QSize(100, 75), QSize(150, 113)})
            for (int threads : {1, 4}) {
                SCOPED_TRACE(testing::Message()
                             << (grey ? "grey, " : "") << size.width() << " x " << size.height() << ", " << threads);
                SetPictureDecodingThreads([threads] { return threads; });
                const DecodedPicture d = DecodeJpeg(path, 0xFFFFFF, size, int64_t(1) << 30, int64_t(1) << 30);
                ASSERT_EQ(d.Image.size(), size);
                EXPECT_FALSE(d.Incomplete);
                EXPECT_GT(d.DecoderPeakBytes, 0u);
                int most = 0, unlike = 0;
                for (int y = 0; y < size.height(); ++y)
                    for (int x = 0; x < size.width(); ++x) {
                        const int across = NearestSource(x, size.width(), reference.width()),
                                  down = NearestSource(y, size.height(), reference.height());
                        const QRgb a = d.Image.pixel(x, y), b = reference.pixel(across, down);
                        most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                         std::abs(qBlue(a) - qBlue(b))});
                        unlike += a != whole->Pixel(across, down);
                    }
                EXPECT_LE(most, kLevels);
                EXPECT_EQ(unlike, 0);
            }
    }
    SetPictureDecodingThreads(nullptr);
}

// Damaged and cut data: never a crash, the same with pieces as without, and
// a picture only where libjpeg reads the data without a complaint.
RC_GTEST_PROP(JpegEighth, DamagedDataIsLeftToLibjpegOrReadAsItReadsIt, ())
{
    static const QByteArray plain = TestPhotoJpeg(150, 110, {75, 2, 2, false, 0}, 3);
    static const QByteArray restarts = TestPhotoJpeg(150, 110, {75, 2, 1, false, 2}, 4);
    QByteArray jpeg = *rc::gen::element(plain, restarts);
    const int flips = *rc::gen::inRange(0, 4);
    for (int i = 0; i < flips; ++i) {
        const int at = *rc::gen::inRange(0, int(jpeg.size()));
        jpeg[at] = char(*rc::gen::inRange(0, 256));
    }
    if (*rc::gen::arbitrary<bool>())
        jpeg.truncate(*rc::gen::inRange(0, int(jpeg.size())));
    const std::optional<JpegEighthPlanes> whole = eighth(jpeg, 1, 1 << 30);
    const std::optional<JpegEighthPlanes> shared = eighth(jpeg, 5, *rc::gen::inRange(1, 300));
    RC_ASSERT(whole.has_value() == shared.has_value());
    if (!whole)
        return;
    RC_ASSERT(samePlanes(*whole, *shared));
    const QImage reference = libjpegEighth(jpeg);
    RC_ASSERT(!reference.isNull());
    RC_ASSERT(largestDifference(*whole, reference) <= kLevels);
}

} // namespace test_JpegEighth
