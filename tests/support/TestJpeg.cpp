/*
 * Builds JPEGs in memory and alters finished ones. TestJpeg and TestPhotoJpeg each hand compress
 * one callback for the settings and one for the rows, and compress makes the library's calls in
 * the order it requires. The other two functions work on the bytes of a finished JPEG, finding its
 * markers without decoding the picture.
 */
#include "tests/support/TestJpeg.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Compresses the rows `row(y, samples)` gives into a JPEG in memory, with
// the settings `setUp` makes after the library's defaults.
template <typename SetUp, typename Row>
QByteArray compress(int width, int height, int components, J_COLOR_SPACE given, SetUp setUp, Row row)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Starting from null and 0, the library allocates the buffer itself and enlarges it as needed;
    // freeing it is left to the caller.
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = given;
    jpeg_set_defaults(&info);
    // Must stand between the defaults, which would overwrite its settings, and the start, which
    // fixes them.
    setUp(info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> samples(size_t(width) * size_t(components));
    while (info.next_scanline < info.image_height) {
        row(int(info.next_scanline), samples);
        JSAMPROW rows[] = {samples.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Pointer and size are final only after jpeg_finish_compress. QByteArray copies the bytes, so
    // the buffer can be freed.
    QByteArray jpeg(reinterpret_cast<const char*>(bytes), qsizetype(size));
    std::free(bytes);
    return jpeg;
}

} // namespace

QByteArray TestJpeg(int width, int height, const std::vector<uint8_t>& samples, TestJpegForm form)
{
    // The number of samples is the number of components, so it must fit form.Given: three for
    // JCS_RGB, one for JCS_GRAYSCALE, four for JCS_CMYK.
    return compress(
        width, height, int(samples.size()), form.Given,
        [&](jpeg_compress_struct& info) {
            if (form.Stored != JCS_UNKNOWN)
                jpeg_set_colorspace(&info, form.Stored);
            jpeg_set_quality(&info, 90, TRUE);
            info.arith_code = form.Arithmetic;
            if (form.Progressive)
                jpeg_simple_progression(&info);
        },
        [&](int, std::vector<JSAMPLE>& row) {
            // Repeats the pixel along the row: with three samples, index 4 takes samples[1].
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = samples[i % samples.size()];
        });
}

QByteArray JpegDeclaring(QByteArray jpeg, int width, int height)
{
    // Starts behind the two-byte start marker and goes from segment to segment.
    for (qsizetype at = 2; at + 9 < jpeg.size();) {
        const uchar marker = uchar(jpeg[at + 1]);
        // C4, C8 and CC lie in the range of the frame headers but are none.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            jpeg[at + 5] = char(height >> 8);   // high byte first
            jpeg[at + 6] = char(height & 0xFF);
            jpeg[at + 7] = char(width >> 8);
            jpeg[at + 8] = char(width & 0xFF);
            break;
        }
        // The length counts its own two bytes but not the marker: a length of 16 moves on by 18.
        at += 2 + (uchar(jpeg[at + 2]) << 8 | uchar(jpeg[at + 3]));
    }
    return jpeg;
}

QByteArray JpegRepeatingFirstScan(const QByteArray& jpeg, int times)
{
    const qsizetype scan = jpeg.indexOf("\xff\xda");
    if (scan < 0)
        return jpeg;
    // Its data runs up to the next marker: a 0xFF followed by neither a zero
    // byte nor a restart marker.
    qsizetype end = scan + 2;
    while (end + 1 < jpeg.size() && !(uchar(jpeg[end]) == 0xFF && uchar(jpeg[end + 1]) != 0 &&
                                      (uchar(jpeg[end + 1]) < 0xD0 || uchar(jpeg[end + 1]) > 0xD7)))
        ++end;
    return jpeg.left(end) + jpeg.mid(scan, end - scan).repeated(times) + jpeg.mid(end);
}

QByteArray TestPhotoJpeg(int width, int height, TestPhotoForm form, unsigned seed)
{
    const int components = form.Grey ? 1 : 3;
    unsigned noise = seed * 2654435761u + 12345u;
    return compress(
        width, height, components, form.Grey ? JCS_GRAYSCALE : JCS_RGB,
        [&](jpeg_compress_struct& info) {
            jpeg_set_quality(&info, form.Quality, TRUE);
            info.comp_info[0].h_samp_factor = form.Grey ? 1 : form.LumaAcross;
            info.comp_info[0].v_samp_factor = form.Grey ? 1 : form.LumaDown;
            info.restart_interval = unsigned(form.Restart);
        },
        [&](int y, std::vector<JSAMPLE>& row) {
            for (int x = 0; x < width; ++x) {
                // The state carries over from row to row, so the picture depends on rows being
                // asked for in order.
                noise = noise * 1103515245u + 12345u;
                // From -10 to 10, the same for all components of a pixel.
                const int grain = int((noise >> 16) % 21) - 10;
                // Cells of 13 x 7 pixels, one in five a patch: with seed 1, x = 52 and y = 0 give
                // 4 + 0 + 1 = 5, a patch.
                const bool patch = ((x / 13 + y / 7 + int(seed)) % 5) == 0;
                const int value[3] = {patch ? 230 : x * 255 / std::max(1, width - 1),
                                      patch ? 20 : y * 255 / std::max(1, height - 1),
                                      patch ? 40 : (x + y) * 127 / std::max(1, width + height - 2) + 64};
                for (int c = 0; c < components; ++c)
                    row[size_t(x * components + c)] = JSAMPLE(std::clamp(value[c] + grain, 0, 255));
            }
        });
}
