#include "platform/PictureDecoders.h"
#include "platform/LongWork.h"
#include "platform/InputFile.h"
#include "platform/JpegEighth.h"
#include "platform/MemoryAccount.h"
#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <csetjmp>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <memory>
#include <mutex>
#include <set>
#include <new>
#include <jerror.h>
#include <png.h>
#include <vector>

namespace platform {

namespace {
std::mutex readerLimitLock;
std::multiset<int> readerLimitsHeld;
int readerLimitFound = 0;
} // namespace

ReaderAllocationLimit::ReaderAllocationLimit(int megabytes) : megabytes_(megabytes)
{
    const std::lock_guard<std::mutex> hold(readerLimitLock);
    if (readerLimitsHeld.empty())
        readerLimitFound = QImageReader::allocationLimit();
    readerLimitsHeld.insert(megabytes);
    QImageReader::setAllocationLimit(*readerLimitsHeld.rbegin());
}

ReaderAllocationLimit::~ReaderAllocationLimit()
{
    const std::lock_guard<std::mutex> hold(readerLimitLock);
    readerLimitsHeld.erase(readerLimitsHeld.find(megabytes_));
    QImageReader::setAllocationLimit(readerLimitsHeld.empty() ? readerLimitFound : *readerLimitsHeld.rbegin());
}


namespace {

// The largest metadata chunk (text, colour profile) a PNG may hold.
constexpr png_alloc_size_t kPngChunkLimit = 32u << 20;
// Besides its rows, libpng holds its own structures and the inflater's window.
constexpr size_t kPngOverhead = 4u << 20;
// A band of BMP rows decoded at once holds about this many pixels.
constexpr int64_t kBmpBandPixels = 2 << 20;
// A JPEG's every scan passes over all the blocks of its components, however
// few bytes it holds; no picture needs more scans than this, nor more passes
// over its blocks than this in all (the largest picture a chart may take, in
// the usual ten scans, makes less than a fifth of them).
constexpr int kJpegMaxScans = 500;
constexpr int64_t kJpegMaxBlockPasses = 100'000'000;

QRgb over(QRgb argb, QRgb background)
{
    const uint a = qAlpha(argb);
    if (a == 255)
        return argb;
    if (a == 0)
        return background | 0xFF000000u;
    const auto mix = [a](uint s, uint b) { return (s * a + b * (255 - a) + 127) / 255; };
    return qRgb(int(mix(qRed(argb), qRed(background))), int(mix(qGreen(argb), qGreen(background))),
                int(mix(qBlue(argb), qBlue(background))));
}

QImage newImage(QSize size, QRgb background)
{
    QImage image(size, QImage::Format_RGB32);
    if (!image.isNull())
        image.fill(background | 0xFF000000u);
    return image;
}

// An RGB32 image of `size` whose pixels are left unset, in memory of large
// pages (AllocateLargePages); null when there is not enough memory.
QImage largePagesImage(QSize size)
{
    struct Pixels {
        void* At;
        size_t Bytes;
    };
    const qsizetype stride = qsizetype(size.width()) * 4;
    auto pixels = std::make_unique<Pixels>(Pixels{nullptr, size_t(stride) * size_t(size.height())});
    try {
        pixels->At = AllocateLargePages(pixels->Bytes);
    } catch (const std::bad_alloc&) {
        return QImage();
    }
    Pixels* held = pixels.release();
    return QImage(
        static_cast<uchar*>(held->At), size.width(), size.height(), stride, QImage::Format_RGB32,
        [](void* info) {
            const std::unique_ptr<Pixels> p(static_cast<Pixels*>(info));
            FreeLargePages(p->At, p->Bytes);
        },
        held);
}

// ---- PNG

// libpng's allocations, counted and held to a limit.
struct PngBudget {
    size_t Used = 0, Peak = 0, Limit = 0;
};

constexpr size_t kBlockHeader = alignof(std::max_align_t);

png_voidp budgetMalloc(png_structp png, png_alloc_size_t size)
{
    auto* budget = static_cast<PngBudget*>(png_get_mem_ptr(png));
    if (size > budget->Limit || budget->Used > budget->Limit - size)
        return nullptr;
    auto* block = static_cast<char*>(std::malloc(size + kBlockHeader));
    if (!block)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    budget->Used += size;
    budget->Peak = std::max(budget->Peak, budget->Used);
    return block + kBlockHeader;
}

void budgetFree(png_structp png, png_voidp pointer)
{
    if (!pointer)
        return;
    auto* budget = static_cast<PngBudget*>(png_get_mem_ptr(png));
    char* block = static_cast<char*>(pointer) - kBlockHeader;
    png_alloc_size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    budget->Used -= size;
    std::free(block);
}

// What the decoding steps share; they run under libpng's long jump and keep
// their state here, not in locals.
struct PngRead {
    QFile* File = nullptr;
    PngBudget Budget;
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    char Message[160] = "";
    png_uint_32 Width = 0, Height = 0;
    int Interlace = PNG_INTERLACE_NONE;
    int Passes = 1;
    png_bytep Row = nullptr;            // one decoded row, BGRA
    png_bytepp Rows = nullptr;          // every row, for an interlaced picture
    uint32_t RowsRead = 0;
    bool FileEnded = false;   // the rows asked for more than the file holds
    qint64 BytesRead = 0;
    // The most of the file the rows may take: libpng reads a picture's
    // compressed data to its end at the last row, and a few megabytes past
    // what the rows need can unpack to gigabytes.
    qint64 DataLimit = -1;
};

void pngReadData(png_structp png, png_bytep data, size_t length)
{
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    if (read->File->read(reinterpret_cast<char*>(data), qint64(length)) != qint64(length)) {
        read->FileEnded = true;
        png_error(png, "the file ends before the picture does");
    }
    read->BytesRead += qint64(length);
    if (read->DataLimit >= 0 && read->BytesRead > read->DataLimit)
        png_error(png, "its compressed data goes on far past its rows");
}

void pngError(png_structp png, png_const_charp message)
{
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(read->Message, sizeof read->Message, "%s", message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

bool pngReadHeader(PngRead* r)
{
    if (setjmp(png_jmpbuf(r->Png)))
        return false;
    png_set_chunk_malloc_max(r->Png, kPngChunkLimit);
    png_set_chunk_cache_max(r->Png, 1000);
    png_set_crc_action(r->Png, PNG_CRC_DEFAULT, PNG_CRC_WARN_DISCARD);
    png_read_info(r->Png, r->Info);
    int depth = 0, colour = 0;
    png_get_IHDR(r->Png, r->Info, &r->Width, &r->Height, &depth, &colour, &r->Interlace, nullptr, nullptr);
    // Every kind of pixel becomes 8-bit blue, green, red and alpha: QRgb in memory.
    png_set_expand(r->Png);
    png_set_scale_16(r->Png);
    png_set_gray_to_rgb(r->Png);
    png_set_bgr(r->Png);
    png_set_filler(r->Png, 0xFF, PNG_FILLER_AFTER);
    r->Passes = png_set_interlace_handling(r->Png);
    png_read_update_info(r->Png, r->Info);
    // Eight bytes a pixel and a filter byte a row at most, stored as it is
    // with a little to spare, and the chunks' own bytes.
    const double rows = double(r->Height) * (double(r->Width) * 8 + 1) * 1.01 + double(1 << 20);
    r->DataLimit = r->BytesRead + qint64(std::min(rows, 1e18));
    return true;
}

bool pngAllocateRow(PngRead* r)
{
    if (setjmp(png_jmpbuf(r->Png)))
        return false;
    r->Row = static_cast<png_bytep>(png_malloc(r->Png, png_get_rowbytes(r->Png, r->Info)));
    return true;
}

// Reads the rows in order, handing each to `take`; stops at the first
// damage, or when `take` refuses a row, with the rows read so far counted.
template <class Take>
bool pngReadRows(PngRead* r, Take* take)
{
    if (setjmp(png_jmpbuf(r->Png)))
        return false;
    for (; r->RowsRead < r->Height; ++r->RowsRead) {
        png_read_row(r->Png, r->Row, nullptr);
        if (!(*take)(int(r->RowsRead), reinterpret_cast<const QRgb*>(r->Row)))
            return false;
    }
    return true;
}

// Reads every pass of an interlaced picture into `r->Rows`.
bool pngReadPasses(PngRead* r)
{
    if (setjmp(png_jmpbuf(r->Png)))
        return false;
    for (int pass = 0; pass < r->Passes; ++pass)
        for (png_uint_32 y = 0; y < r->Height; ++y)
            png_read_row(r->Png, r->Rows[y], nullptr);
    r->RowsRead = r->Height;
    return true;
}

// ---- BMP

uint32_t u32(const uchar* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void putU32(QByteArray& b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// ---- JPEG

struct JpegRead {
    jpeg_decompress_struct Info{};
    jpeg_error_mgr Errors{};
    jpeg_source_mgr Source{};
    jpeg_progress_mgr Progress{};
    jmp_buf Jump;
    std::unique_ptr<InputFile> Input;
    bool RanOut = false;   // the picture's data ended before the picture did
    bool FileEnded = false;   // the decoder asked for more than the file holds
    bool Corrupt = false;     // the decoder met damaged data
    JDIMENSION BrokenAt = 0;  // the decoded row being read when the data ended or the damage was met
    int Scan = 0;              // the scan whose blocks were last counted
    int64_t BlockPasses = 0;   // the blocks the scans so far pass over
    char Message[JMSG_LENGTH_MAX] = "";
    bool Started = false;

    JpegRead() = default;
    JpegRead(const JpegRead&) = delete;
    JpegRead& operator=(const JpegRead&) = delete;
    ~JpegRead()
    {
        if (Started)
            jpeg_destroy_decompress(&Info);
    }
};

JpegRead* jpegRead(j_common_ptr info)
{
    return static_cast<JpegRead*>(info->client_data);
}

// The decoded row being read when the data ended or broke off: the first time only.
void jpegNoteBreak(JpegRead* r)
{
    if (!r->RanOut && !r->Corrupt)
        r->BrokenAt = r->Info.output_scanline;
}

void jpegErrorExit(j_common_ptr info)
{
    JpegRead* r = jpegRead(info);
    jpegNoteBreak(r);
    info->err->format_message(info, r->Message);
    longjmp(r->Jump, 1);
}

// Warnings are not shown; the one that a scan's data ended at a marker (the
// end of the file's data, as a rule) before the scan did is noted, and so are
// those of data that cannot be what an encoder wrote.
void jpegWarning(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    JpegRead* r = jpegRead(info);
    const int code = info->err->msg_code;
    const bool corrupt = code == JWRN_HUFF_BAD_CODE || code == JWRN_MUST_RESYNC || code == JWRN_NOT_SEQUENTIAL ||
                         (code == JWRN_HIT_MARKER && !r->FileEnded);
    if (code == JWRN_HIT_MARKER || corrupt)
        jpegNoteBreak(r);
    if (code == JWRN_HIT_MARKER)
        r->RanOut = true;
    if (corrupt)
        r->Corrupt = true;
}

// Called as the decoder goes: a file of more scans than any picture needs,
// or whose scans pass over more blocks, is refused as soon as the scan past
// that begins.
void jpegProgress(j_common_ptr info)
{
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    JpegRead* r = jpegRead(info);
    if (decompress->input_scan_number != r->Scan) {
        r->Scan = decompress->input_scan_number;
        for (int c = 0; c < decompress->comps_in_scan; ++c)
            r->BlockPasses += int64_t(decompress->cur_comp_info[c]->width_in_blocks) *
                              decompress->cur_comp_info[c]->height_in_blocks;
    }
    if (r->Scan > kJpegMaxScans)
        std::snprintf(r->Message, sizeof r->Message, "it holds more than %d scans, more than any picture needs",
                      kJpegMaxScans);
    else if (r->BlockPasses > kJpegMaxBlockPasses)
        std::snprintf(r->Message, sizeof r->Message,
                      "its scans pass over its picture more often than any picture needs");
    else
        return;
    longjmp(r->Jump, 1);
}

void jpegInitSource(j_decompress_ptr) {}

// The whole file is handed over at once: a decoder that asks for more has
// reached its end before the picture's, and is given an end marker, as
// libjpeg's own sources do.
boolean jpegFillInput(j_decompress_ptr info)
{
    static const JOCTET end[] = {0xFF, JPEG_EOI};
    JpegRead* r = jpegRead(reinterpret_cast<j_common_ptr>(info));
    jpegNoteBreak(r);
    r->RanOut = true;
    r->FileEnded = true;
    info->src->next_input_byte = end;
    info->src->bytes_in_buffer = sizeof end;
    return TRUE;
}

void jpegSkipInput(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    if (size_t(count) > info->src->bytes_in_buffer) {
        jpegFillInput(info);
        return;
    }
    info->src->next_input_byte += count;
    info->src->bytes_in_buffer -= size_t(count);
}

void jpegTermSource(j_decompress_ptr) {}

// Opens the file and reads its header under libjpeg's long jump; false when
// the file cannot be read or its header is damaged (Message says why).
bool jpegReadHeader(JpegRead* r, const QString& path)
{
    r->Input = std::make_unique<InputFile>(path);
    if (!r->Input->IsOpen()) {
        std::snprintf(r->Message, sizeof r->Message, "%s", qPrintable(r->Input->Problem()));
        return false;
    }
    QFile& file = r->Input->File();
    if (file.size() < 4) {
        std::snprintf(r->Message, sizeof r->Message, "the file ends inside its header");
        return false;
    }
    const uchar* data = file.map(0, file.size());
    if (!data) {
        std::snprintf(r->Message, sizeof r->Message, "it cannot be read");
        return false;
    }
    r->Info.err = jpeg_std_error(&r->Errors);
    r->Errors.error_exit = jpegErrorExit;
    r->Errors.emit_message = jpegWarning;
    jpeg_create_decompress(&r->Info);
    r->Info.client_data = r;
    r->Started = true;
    r->Source.init_source = jpegInitSource;
    r->Source.fill_input_buffer = jpegFillInput;
    r->Source.skip_input_data = jpegSkipInput;
    r->Source.resync_to_restart = jpeg_resync_to_restart;
    r->Source.term_source = jpegTermSource;
    r->Source.next_input_byte = data;
    r->Source.bytes_in_buffer = size_t(file.size());
    r->Info.src = &r->Source;
    r->Progress.progress_monitor = jpegProgress;
    r->Info.progress = &r->Progress;
    if (setjmp(r->Jump))
        return false;
    jpeg_read_header(&r->Info, TRUE);
    return true;
}

// The fraction n / 8 of its size at which the picture is decoded for
// `reducedTo`: the smallest that is not smaller; 8 for the picture's own size.
int jpegEighths(const jpeg_decompress_struct& info, QSize reducedTo)
{
    if (!reducedTo.isValid() || reducedTo.isEmpty())
        return 8;
    for (int n = 1; n < 8; ++n)
        if ((int64_t(info.image_width) * n + 7) / 8 >= reducedTo.width() &&
            (int64_t(info.image_height) * n + 7) / 8 >= reducedTo.height())
            return n;
    return 8;
}

// What decoding the picture of this header costs: a picture of several scans
// (progressive, as a rule) is held whole as coefficients, two bytes a sample
// of every component, while its scans come in; the picture made (at its own
// size, or at `reducedTo` with a row of the fraction decoded); and rows of
// samples on the way. Or, for an eighth the program decodes itself
// (JpegEighth.h), what that decoding holds, when it is more.
int64_t jpegCost(const jpeg_decompress_struct& info, QSize reducedTo)
{
    int64_t coefficients = 0;
    int64_t samples = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        const int64_t h = std::max(1, component.h_samp_factor), v = std::max(1, component.v_samp_factor);
        const int64_t across = (int64_t(component.width_in_blocks) + h - 1) / h * h;
        const int64_t down = (int64_t(component.height_in_blocks) + v - 1) / v * v;
        coefficients += across * down * int64_t(sizeof(JBLOCK));
        samples += across * 8 * v * 8;
    }
    const int eighths = jpegEighths(info, reducedTo);
    const int64_t width = (int64_t(info.image_width) * eighths + 7) / 8;
    const int64_t height = (int64_t(info.image_height) * eighths + 7) / 8;
    const int64_t picture = !reducedTo.isValid() || reducedTo.isEmpty()
                                ? width * height * 4
                                : int64_t(reducedTo.width()) * reducedTo.height() * 4 + width * 4;
    const int64_t libjpegs =
        (jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct*>(&info)) ? coefficients : 0) + picture + samples;
    // An eighth the program decodes itself holds its own record of every
    // block while its pieces are joined.
    if (eighths == 1 && reducedTo.isValid() && !reducedTo.isEmpty())
        if (const int64_t own = JpegEighthBytes(info); own >= 0)
            return std::max(libjpegs, own + picture);
    return libjpegs;
}

// A row of four-component samples as colours. libjpeg hands CMYK over as it
// is stored: inverted where the file says it was written so (an Adobe
// marker), as nearly every CMYK JPEG is.
void cmykToRgb(const uchar* from, QRgb* to, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, from += 4) {
        const int c = inverted ? from[0] : 255 - from[0], m = inverted ? from[1] : 255 - from[1],
                  y = inverted ? from[2] : 255 - from[2], k = inverted ? from[3] : 255 - from[3];
        to[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

// Where the decoded rows go: the picture at its own size, a row for each
// row decoded, or the reduced picture, each row and column the nearest.
// Kept out of the decoding's locals, which libjpeg's long jump skips.
struct JpegTarget {
    QSize Size;                  // the picture made
    QRgb Background = 0;         // of a reduced picture's rows the data never reached
    uchar* Pixels = nullptr;     // the picture at its own size, taken from the system as rows are written
    QImage Reduced;              // the reduced picture
    uchar* Rows = nullptr;       // the picture's first row
    size_t Stride = 0;           // bytes from a row to the next
    std::vector<int> Column;     // reduced: the decoded column each pixel takes
    std::vector<uchar> Line;     // one decoded row
    std::vector<QRgb> Colours;   // one decoded row of CMYK, as colours
    JDIMENSION RowsRead = 0;     // decoded rows read
    int RowsMade = 0;            // rows of the picture made
};

// Decodes under libjpeg's long jump a row at a time into the target; false
// when it stopped at an error.
bool jpegDecodeRows(JpegRead* r, int eighths, int64_t memoryLimit, JpegTarget& t)
{
    if (setjmp(r->Jump))
        return false;
    jpeg_decompress_struct& info = r->Info;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;   // QRgb in memory
    info.scale_num = unsigned(eighths);
    info.scale_denom = 8;
    // libjpeg keeps a progressive picture's coefficients in memory up to this
    // limit, and past it asks for a store on disk, which it has none of.
    info.mem->max_memory_to_use = long(std::min<int64_t>(memoryLimit, LONG_MAX));
    jpeg_start_decompress(&info);
    const int width = int(info.output_width), height = int(info.output_height);
    const bool reduced = t.Size.isValid() && t.Size != QSize(width, height);
    if (reduced) {
        t.Reduced = newImage(t.Size, t.Background);
        t.Rows = t.Reduced.isNull() ? nullptr : t.Reduced.bits();
        t.Stride = size_t(t.Reduced.bytesPerLine());
    } else {
        t.Size = QSize(width, height);
        t.Stride = size_t(width) * 4;
        // Pages of the rows are taken from the system only as rows are written.
        t.Rows = t.Pixels = static_cast<uchar*>(std::malloc(t.Stride * size_t(height)));
    }
    if (!t.Rows) {
        std::snprintf(r->Message, sizeof r->Message, "%s", NoMemoryProblem);
        return false;
    }
    const bool inverted = info.saw_Adobe_marker;
    if (reduced) {
        t.Column.resize(size_t(t.Size.width()));
        for (int x = 0; x < t.Size.width(); ++x)
            t.Column[size_t(x)] = NearestSource(x, t.Size.width(), width);
    }
    if (cmyk || reduced)
        t.Line.resize(size_t(width) * 4);
    if (reduced && cmyk)
        t.Colours.resize(size_t(width));
    // A sequential picture's rows come in the order of its data: once the
    // data has run out, the rows after it hold nothing of the picture.
    const bool sequential = !jpeg_has_multiple_scans(&info);
    while (info.output_scanline < info.output_height && !(sequential && r->RanOut)) {
        const int y = int(info.output_scanline);
        // Long work that decodes a large picture shows its rows and stops on
        // Cancel; its caller then raises.
        if (StepCancelled(y, height))
            return false;
        uchar* own = t.Rows + t.Stride * size_t(y);
        JSAMPROW row = cmyk || reduced ? t.Line.data() : own;
        jpeg_read_scanlines(&info, &row, 1);
        t.RowsRead = info.output_scanline;
        if (!reduced) {
            if (cmyk)
                cmykToRgb(t.Line.data(), reinterpret_cast<QRgb*>(own), width, inverted);
            t.RowsMade = y + 1;
            continue;
        }
        const QRgb* from = reinterpret_cast<const QRgb*>(t.Line.data());
        if (cmyk) {
            cmykToRgb(t.Line.data(), t.Colours.data(), width, inverted);
            from = t.Colours.data();
        }
        while (t.RowsMade < t.Size.height() && NearestSource(t.RowsMade, t.Size.height(), height) == y) {
            QRgb* to = reinterpret_cast<QRgb*>(t.Rows + t.Stride * size_t(t.RowsMade++));
            for (int x = 0; x < t.Size.width(); ++x)
                to[x] = from[t.Column[size_t(x)]] | 0xFF000000u;
        }
    }
    if (r->RanOut && !sequential)
        t.RowsMade = t.Size.height();   // every row holds what the scans that came gave it
    return true;
}

} // namespace

QByteArray PictureContentKind(const QString& path)
{
    InputFile input(path);
    const QByteArray head = input.IsOpen() ? input.File().read(8) : QByteArray();
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (head.startsWith("BM"))
        return "bmp";
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return "gif";
    if (head.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    return QByteArray();
}

QImage FlattenOver(QImage image, QRgb background)
{
    if (image.isNull())
        return QImage();
    const int64_t needed = int64_t(image.width()) * image.height() * 4;
    if (!image.hasAlphaChannel()) {
        image = Allocated(image.convertToFormat(QImage::Format_RGB32), needed);
    } else {
        image = Allocated(image.format() != QImage::Format_ARGB32 ? image.convertToFormat(QImage::Format_ARGB32)
                          : image.isDetached()                    ? std::move(image)
                                                                  : image.copy(),
                          needed);
        for (int y = 0; y < image.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = over(row[x], background);
        }
        image.reinterpretAsFormat(QImage::Format_RGB32);
    }
    return image;
}

QSize PngFileSize(const QString& path)
{
    InputFile input(path);
    const QByteArray head = input.IsOpen() ? input.File().read(24) : QByteArray();
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return QSize();
    const auto be = [&head](int at) {
        return uint32_t(uchar(head[at])) << 24 | uint32_t(uchar(head[at + 1])) << 16 |
               uint32_t(uchar(head[at + 2])) << 8 | uint32_t(uchar(head[at + 3]));
    };
    const uint32_t w = be(16), h = be(20);
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
        return QSize();
    return QSize(int(w), int(h));
}

DecodedPicture DecodePng(const QString& path, QRgb background, QSize reducedTo, int64_t largestPixels)
{
    DecodedPicture out;
    InputFile input(path);
    if (!input.IsOpen()) {
        out.Problem = input.Problem();
        return out;
    }
    QFile& file = input.File();
    out.Declared = PngFileSize(path);
    if (!out.Declared.isValid()) {
        out.Problem = "it holds no PNG header";
        return out;
    }
    if (int64_t(out.Declared.width()) * out.Declared.height() > largestPixels)
        return out;

    PngRead r;
    r.File = &file;
    // A row of the widest pixels (16-bit, with alpha) three times over, the
    // largest chunk and libpng's own structures.
    r.Budget.Limit = size_t(out.Declared.width()) * 8 * 3 + kPngChunkLimit + kPngOverhead;
    r.Png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &r, pngError, pngWarning, &r.Budget, budgetMalloc,
                                     budgetFree);
    if (!r.Png) {
        out.Problem = "the decoder could not start";
        return out;
    }
    r.Info = png_create_info_struct(r.Png);
    png_set_read_fn(r.Png, &r, pngReadData);
    const bool reduced = reducedTo.isValid() && !reducedTo.isEmpty();
    QImage image;
    bool whole = false;
    if (r.Info && pngReadHeader(&r) && pngAllocateRow(&r)) {
        const QSize natural(int(r.Width), int(r.Height));
        const QSize size = reduced ? reducedTo : natural;
        if (r.Interlace == PNG_INTERLACE_NONE) {
            std::vector<int> sourceColumn(size_t(size.width()));
            for (int x = 0; x < size.width(); ++x)
                sourceColumn[size_t(x)] = NearestSource(x, size.width(), natural.width());
            int target = 0;
            // The picture is made when its first row has been read: a file
            // broken before that costs nothing.
            auto take = [&](int y, const QRgb* row) {
                // Long work that decodes a large picture shows its rows and
                // stops on Cancel; its caller then raises.
                if (StepCancelled(y, natural.height()))
                    return false;
                if (image.isNull() && (image = newImage(size, background)).isNull())
                    return false;
                while (target < size.height() && NearestSource(target, size.height(), natural.height()) == y) {
                    QRgb* to = reinterpret_cast<QRgb*>(image.scanLine(target++));
                    for (int x = 0; x < size.width(); ++x)
                        to[x] = over(row[sourceColumn[size_t(x)]], background);
                }
                return true;
            };
            whole = pngReadRows(&r, &take) && !image.isNull();
        } else {
            // Each pass adds pixels to every row: the whole picture is read,
            // then laid over the background and, when wanted, shrunk.
            QImage passes(natural, QImage::Format_ARGB32);
            if (!passes.isNull()) {
                passes.fill(0);
                std::vector<png_bytep> rows(r.Height);
                for (png_uint_32 y = 0; y < r.Height; ++y)
                    rows[y] = passes.scanLine(int(y));
                r.Rows = rows.data();
                whole = pngReadPasses(&r);
                r.RowsRead = whole ? r.Height : 1;   // a pass broken off leaves something of every row
                r.Rows = nullptr;
                passes = FlattenOver(std::move(passes), background);
                if (!reduced) {
                    image = std::move(passes);
                } else if (!(image = newImage(size, background)).isNull()) {
                    for (int y = 0; y < size.height(); ++y) {
                        const QRgb* from = reinterpret_cast<const QRgb*>(
                            passes.constScanLine(NearestSource(y, size.height(), natural.height())));
                        QRgb* to = reinterpret_cast<QRgb*>(image.scanLine(y));
                        for (int x = 0; x < size.width(); ++x)
                            to[x] = from[NearestSource(x, size.width(), natural.width())];
                    }
                }
            }
        }
        if (image.isNull() && r.Message[0] == '\0')
            std::snprintf(r.Message, sizeof r.Message, "%s", NoMemoryProblem);
    }
    if (r.Row)
        png_free(r.Png, r.Row);
    out.DecoderPeakBytes = r.Budget.Peak;
    png_destroy_read_struct(&r.Png, r.Info ? &r.Info : nullptr, nullptr);
    if (whole) {
        out.Image = std::move(image);
    } else if (!image.isNull() && r.RowsRead > 0) {
        out.Image = std::move(image);
        out.Incomplete = true;
        out.Damaged = !r.FileEnded;
        out.BrokenAtRow = r.Interlace == PNG_INTERLACE_NONE ? int(std::min(r.RowsRead + 1, r.Height)) : 0;
    } else {
        out.Problem = QString::fromLocal8Bit(r.Message);
    }
    return out;
}

std::optional<DecodedPicture> DecodeBmpInBands(const QString& path, QRgb background, QSize reducedTo,
                                               int64_t largestPixels)
{
    InputFile input(path);
    if (!input.IsOpen())
        return std::nullopt;
    QFile& file = input.File();
    QByteArray header = file.read(14 + 40);
    if (header.size() < 14 + 40 || !header.startsWith("BM"))
        return std::nullopt;
    const auto* h = reinterpret_cast<const uchar*>(header.constData());
    const uint32_t dataOffset = u32(h + 10), infoSize = u32(h + 14), compression = u32(h + 30);
    const int32_t width = int32_t(u32(h + 18)), rawHeight = int32_t(u32(h + 22));
    const int bitCount = h[28] | h[29] << 8;
    const bool knownDepth = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
                            bitCount == 32;
    // The header and its colour table or masks, which every band repeats.
    if (infoSize < 40 || infoSize > 124 || dataOffset < 14 + infoSize || dataOffset > (1u << 16) || !knownDepth ||
        (compression != 0 && compression != 3) || width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN)
        return std::nullopt;
    const bool topDown = rawHeight < 0;
    const int height = topDown ? -rawHeight : rawHeight;
    DecodedPicture out;
    out.Declared = QSize(width, height);
    if (int64_t(width) * height > largestPixels)
        return out;
    file.seek(0);
    header = file.read(dataOffset);
    if (header.size() != qsizetype(dataOffset))
        return std::nullopt;
    const qint64 stride = ((int64_t(width) * bitCount + 31) / 32) * 4;
    // The rows the file holds, counted from its first.
    const int rowsInFile = int(std::min<int64_t>(height, std::max<int64_t>(0, file.size() - dataOffset) / stride));
    out.Incomplete = rowsInFile < height;
    if (rowsInFile == 0) {
        out.Problem = "it holds no rows of pixels";
        return out;
    }
    const bool reduced = reducedTo.isValid() && !reducedTo.isEmpty();
    const QSize size = reduced ? reducedTo : out.Declared;
    QImage image = newImage(size, background);
    if (image.isNull()) {
        out.Problem = NoMemoryProblem;
        return out;
    }

    // Rows [first, first + count) of the picture, top first, as a small BMP of their own.
    const auto band = [&](int first, int count) -> QImage {
        // The file's rows for them: a bottom-up file holds the last row first.
        const int fileRow = topDown ? first : height - first - count;
        QByteArray bytes = header;
        putU32(bytes, 2, uint32_t(dataOffset + stride * count));
        putU32(bytes, 22, uint32_t(topDown ? -count : count));
        putU32(bytes, 34, uint32_t(stride * count));
        file.seek(dataOffset + qint64(fileRow) * stride);
        bytes += file.read(stride * count);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "bmp");
        const ReaderAllocationLimit limit(int((int64_t(width) * count * 4) >> 20) + 2);
        return FlattenOver(reader.read(), background);
    };
    // Picture rows present: the first rows of the file.
    const auto present = [&](int y) { return topDown ? y < rowsInFile : y >= height - rowsInFile; };
    size_t peak = 0;
    if (reduced) {
        std::vector<int> sourceColumn(size_t(size.width()));
        for (int x = 0; x < size.width(); ++x)
            sourceColumn[size_t(x)] = NearestSource(x, size.width(), width);
        for (int y = 0; y < size.height(); ++y) {
            const int source = NearestSource(y, size.height(), height);
            ReportProgress(y, size.height());
            if (!present(source))
                continue;
            const QImage row = band(source, 1);
            if (row.isNull())
                return std::nullopt;
            peak = std::max(peak, size_t(row.sizeInBytes()) + size_t(stride));
            const QRgb* from = reinterpret_cast<const QRgb*>(row.constScanLine(0));
            QRgb* to = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                to[x] = from[sourceColumn[size_t(x)]];
        }
    } else {
        const int bandRows = int(std::max<int64_t>(1, kBmpBandPixels / width));
        for (int first = 0; first < height; first += bandRows) {
            const int count = std::min(bandRows, height - first);
            ReportProgress(first, height);
            int from = first, to = first + count;
            while (from < to && !present(from))
                ++from;
            while (to > from && !present(to - 1))
                --to;
            if (from == to)
                continue;
            const QImage rows = band(from, to - from);
            if (rows.isNull() || rows.width() != width)
                return std::nullopt;
            peak = std::max(peak, size_t(rows.sizeInBytes()) + size_t(stride) * size_t(to - from));
            for (int y = from; y < to; ++y)
                std::memcpy(image.scanLine(y), rows.constScanLine(y - from), size_t(width) * sizeof(QRgb));
        }
    }
    out.Image = std::move(image);
    out.DecoderPeakBytes = peak;
    return out;
}

std::optional<DecodedPicture> DecodeGif(const QString& path, QRgb background, QSize reducedTo, int64_t largestPixels)
{
    InputFile input(path);
    if (!input.IsOpen())
        return std::nullopt;
    const qint64 size = input.Size();
    const uchar* d = size >= 13 ? input.File().map(0, size) : nullptr;
    if (!d || std::memcmp(d, "GIF8", 4) != 0)
        return std::nullopt;
    const auto u16 = [d](qint64 at) { return int(d[at] | d[at + 1] << 8); };
    const int screenWidth = u16(6), screenHeight = u16(8);
    if (screenWidth == 0 || screenHeight == 0)
        return std::nullopt;
    DecodedPicture out;
    out.Declared = QSize(screenWidth, screenHeight);
    if (int64_t(screenWidth) * screenHeight > largestPixels)
        return out;
    const auto tableBytes = [](uchar flags) { return flags & 0x80 ? qint64(3) << ((flags & 7) + 1) : 0; };
    const uchar* globalTable = d + 13;
    qint64 globalCount = tableBytes(d[10]) / 3;
    qint64 pos = 13 + globalCount * 3;
    int transparent = -1;
    // The blocks before the first picture: extensions, of which the graphic
    // control gives the transparent colour.
    while (pos + 1 < size && d[pos] == 0x21) {
        const uchar label = d[pos + 1];
        pos += 2;
        if (label == 0xF9 && pos + 5 <= size && d[pos] == 4 && (d[pos + 1] & 1))
            transparent = d[pos + 4];
        while (pos < size && d[pos] != 0)
            pos += 1 + d[pos];
        ++pos;
    }
    if (pos + 10 > size || d[pos] != 0x2C)
        return std::nullopt;
    const int left = u16(pos + 1), top = u16(pos + 3), width = u16(pos + 5), height = u16(pos + 7);
    const uchar flags = d[pos + 9];
    pos += 10;
    const uchar* table = globalTable;
    qint64 colours = globalCount;
    if (flags & 0x80) {
        table = d + pos;
        colours = tableBytes(flags) / 3;
        pos += colours * 3;
    }
    // What this decoder declines past here is damage, which the whole-picture
    // decoder would take as a picture of whatever its codes give.
    if (pos >= size) {
        out.Problem = "the file ends before its picture's data";
        return out;
    }
    if (width == 0 || height == 0) {
        out.Problem = QString("its picture is %1 x %2 pixels").arg(width).arg(height);
        return out;
    }
    const int minimumCodeSize = d[pos++];
    if (minimumCodeSize < 2 || minimumCodeSize > 11) {
        out.Problem = QString("its picture data is damaged (a code size of %1)").arg(minimumCodeSize);
        return out;
    }

    const QSize target = reducedTo.isValid() && !reducedTo.isEmpty() ? reducedTo : out.Declared;
    // The picture is made with its first row: a file broken before that costs nothing.
    QImage image;
    bool noMemory = false;
    const int tw = target.width(), th = target.height();
    // The target rows each screen row gives: a run, as the nearest source rises with the target.
    std::vector<int> firstTarget(size_t(screenHeight) + 1, th);
    for (int y = th - 1; y >= 0; --y)
        firstTarget[size_t(NearestSource(y, th, screenHeight))] = y;
    std::vector<int> sourceColumn(static_cast<size_t>(tw));
    for (int x = 0; x < tw; ++x)
        sourceColumn[size_t(x)] = NearestSource(x, tw, screenWidth);
    std::vector<uchar> row(static_cast<size_t>(width));
    const auto emitRow = [&](int frameRow) {
        if (image.isNull() && (image = newImage(target, background)).isNull()) {
            noMemory = true;
            return;
        }
        const int screenRow = top + frameRow;
        if (screenRow >= screenHeight)
            return;
        for (int y = firstTarget[size_t(screenRow)]; y < th && NearestSource(y, th, screenHeight) == screenRow; ++y) {
            QRgb* to = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < tw; ++x) {
                const int column = sourceColumn[size_t(x)] - left;
                if (column < 0 || column >= width)
                    continue;
                const int index = row[size_t(column)];
                to[x] = index == transparent ? (background | 0xFF000000u)
                        : index < colours    ? qRgb(table[index * 3], table[index * 3 + 1], table[index * 3 + 2])
                                             : qRgb(0, 0, 0);
            }
        }
    };

    // The picture's data: sub-blocks of codes, least significant bit first.
    qint64 blockEnd = pos;
    uint32_t bits = 0;
    int bitCount = 0;
    const auto nextByte = [&](uchar& byte) {
        if (pos >= blockEnd) {
            if (blockEnd >= size || d[blockEnd] == 0)
                return false;
            pos = blockEnd + 1;
            blockEnd = pos + d[blockEnd];
            if (blockEnd > size)
                blockEnd = size;
            if (pos >= blockEnd)
                return false;
        }
        byte = d[pos++];
        return true;
    };
    const int clear = 1 << minimumCodeSize, end = clear + 1;
    int codeSize = minimumCodeSize + 1, next = clear + 2, previous = -1, first = 0;
    std::vector<uint16_t> prefix(4096);
    std::vector<uchar> suffix(4096), stack;
    stack.reserve(4097);
    for (int i = 0; i < clear; ++i)
        suffix[size_t(i)] = uchar(i);
    static const int passStart[] = {0, 4, 2, 1}, passStep[] = {8, 8, 4, 2};
    const bool interlaced = flags & 0x40;
    int pass = 0, frameRow = 0, rowsDone = 0, column = 0;
    bool done = false;
    while (!done) {
        while (bitCount < codeSize) {
            uchar byte = 0;
            if (!nextByte(byte)) {
                done = true;
                break;
            }
            bits |= uint32_t(byte) << bitCount;
            bitCount += 8;
        }
        if (done)
            break;
        int code = int(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        bitCount -= codeSize;
        if (code == clear) {
            codeSize = minimumCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end)
            break;
        stack.clear();
        const int read = code;
        if (previous == -1) {
            if (code > clear)
                break;
            stack.push_back(uchar(code));
            first = code;
        } else {
            if (code > next || (code == next && next >= 4096))
                break;
            if (code == next) {
                stack.push_back(uchar(first));
                code = previous;
            }
            while (code > clear && stack.size() < 4097) {
                stack.push_back(suffix[size_t(code)]);
                code = prefix[size_t(code)];
            }
            if (code >= clear)
                break;
            first = code;
            stack.push_back(uchar(first));
            if (next < 4096) {
                prefix[size_t(next)] = uint16_t(previous);
                suffix[size_t(next)] = uchar(first);
                ++next;
                if (next == (1 << codeSize) && codeSize < 12)
                    ++codeSize;
            }
        }
        previous = read;
        for (auto it = stack.rbegin(); it != stack.rend() && !done; ++it) {
            row[size_t(column++)] = *it;
            if (column < width)
                continue;
            column = 0;
            emitRow(frameRow);
            // Long work that decodes a large picture shows its rows and
            // stops on Cancel; its caller then raises.
            if (noMemory || ++rowsDone == height || StepCancelled(rowsDone, height)) {
                done = true;
                break;
            }
            if (!interlaced) {
                ++frameRow;
            } else {
                frameRow += passStep[pass];
                while (frameRow >= height && pass < 3)
                    frameRow = passStart[++pass];
            }
        }
    }
    out.Incomplete = rowsDone < height;
    if (rowsDone == 0 || image.isNull()) {
        out.Problem = image.isNull() && noMemory ? QString(NoMemoryProblem) : QString("it holds no rows of pixels");
        return out;
    }
    out.Image = std::move(image);
    out.DecoderPeakBytes = row.size() + stack.capacity() + 4096 * 3 + (sourceColumn.size() + firstTarget.size()) * 4;
    return out;
}

qsizetype JpegLengthWithinLimits(const uchar* d, qsizetype size)
{
    const auto be16 = [d](qsizetype at) { return int(d[at]) << 8 | d[at + 1]; };
    struct Component {
        int Id;
        int64_t Blocks;
    };
    std::vector<Component> components;
    int scans = 0;
    int64_t passes = 0;
    qsizetype pos = 2;
    while (pos + 4 <= size) {
        if (d[pos] != 0xFF) {   // entropy-coded data, up to the next marker
            ++pos;
            continue;
        }
        const uchar marker = d[pos + 1];
        if (marker == 0xFF || marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (marker == 0xD9)
            return pos + 2;
        const qsizetype length = be16(pos + 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && pos + 10 <= size) {
            const int64_t height = be16(pos + 5), width = be16(pos + 7);
            const int count = d[pos + 9];
            int most[2] = {1, 1};
            for (int c = 0; c < count && pos + 13 + 3 * c <= size; ++c) {
                most[0] = std::max(most[0], d[pos + 11 + 3 * c] >> 4);
                most[1] = std::max(most[1], d[pos + 11 + 3 * c] & 15);
            }
            components.clear();
            for (int c = 0; c < count && pos + 13 + 3 * c <= size; ++c) {
                const int across = d[pos + 11 + 3 * c] >> 4, down = d[pos + 11 + 3 * c] & 15;
                components.push_back({d[pos + 10 + 3 * c], ((width * across + most[0] - 1) / most[0] + 7) / 8 *
                                                               ((height * down + most[1] - 1) / most[1] + 7) / 8});
            }
        }
        if (marker == 0xDA && pos + 5 <= size) {
            ++scans;
            for (int c = 0; c < d[pos + 4] && pos + 6 + 2 * c <= size; ++c)
                for (const Component& component : components)
                    if (component.Id == d[pos + 5 + 2 * c])
                        passes += component.Blocks;
            if (scans > kJpegMaxScans || passes > kJpegMaxBlockPasses)
                return -1;
        }
        pos += 2 + length;
    }
    return size;
}

int64_t JpegDecodingBytes(const QString& path, QSize reducedTo)
{
    JpegRead r;
    if (!jpegReadHeader(&r, path))
        return -1;
    return jpegCost(r.Info, reducedTo);
}

DecodedPicture DecodeJpeg(const QString& path, QRgb background, QSize reducedTo, int64_t largestPixels,
                          int64_t memoryLimit)
{
    DecodedPicture out;
    JpegRead r;
    if (!jpegReadHeader(&r, path)) {
        out.Problem = QString::fromLocal8Bit(r.Message);
        return out;
    }
    out.Declared = QSize(int(r.Info.image_width), int(r.Info.image_height));
    if (int64_t(r.Info.image_width) * r.Info.image_height > largestPixels)
        return out;
    const bool reduced = reducedTo.isValid() && !reducedTo.isEmpty();
    const int64_t cost = jpegCost(r.Info, reducedTo);
    if (cost > memoryLimit) {
        out.Problem = QString("decoding its %1 x %2 pixels needs %3 MB, more than a picture may take (%4 MB)")
                          .arg(out.Declared.width())
                          .arg(out.Declared.height())
                          .arg(cost >> 20)
                          .arg(memoryLimit >> 20);
        return out;
    }
    if (reduced && jpegEighths(r.Info, reducedTo) == 1) {
        // The eighth of a common photograph is decoded over the free
        // processors; a picture that road does not take, or whose data it
        // cannot vouch for, is read below as any other.
        // Its memory is on the cost checked above.
        const uchar* data = r.Source.next_input_byte;
        std::optional<JpegEighthPlanes> eighth;
        try {
            eighth = DecodeJpegEighth(r.Info, data, data + r.Source.bytes_in_buffer, PictureDecodingThreads());
        } catch (const std::exception&) {
            eighth.reset();   // memory or a thread refused: libjpeg's road needs less
        }
        // Stopped by the user's Cancel: its caller raises.
        if (CancelRequested())
            return out;
        if (eighth) {
            // Every pixel is written from the eighth, into pages as the
            // decoder's own (JpegEighth.h).
            QImage image = largePagesImage(reducedTo);
            if (image.isNull()) {
                out.Problem = NoMemoryProblem;
                return out;
            }
            std::vector<int> column(size_t(reducedTo.width())), row(size_t(reducedTo.height()));
            for (int x = 0; x < reducedTo.width(); ++x)
                column[size_t(x)] = NearestSource(x, reducedTo.width(), eighth->Size.width());
            for (int y = 0; y < reducedTo.height(); ++y)
                row[size_t(y)] = NearestSource(y, reducedTo.height(), eighth->Size.height());
            eighth->Pick(image, column, row, PictureDecodingThreads());
            out.DecoderPeakBytes = eighth->PeakBytes;
            out.Image = std::move(image);
            return out;
        }
    }
    JpegTarget t;
    t.Background = background;
    if (reduced)
        t.Size = reducedTo;
    const bool decoded = jpegDecodeRows(&r, jpegEighths(r.Info, reducedTo), memoryLimit, t);
    const QString why = r.Errors.msg_code == JERR_NO_BACKING_STORE
                            ? QString("decoding it needs more memory than a picture may take")
                            : QString::fromLocal8Bit(r.Message);
    out.DecoderPeakBytes = size_t(cost);
    if (t.RowsMade == 0) {
        std::free(t.Pixels);
        out.Problem = decoded ? QString("it holds no rows of pixels") : why;
        return out;
    }
    out.Incomplete = !decoded || r.RanOut || r.Corrupt || int(t.RowsRead) < int(r.Info.output_height);
    // Data that breaks off where the file goes on is damaged; a file that
    // ends early was cut short.
    out.Damaged = out.Incomplete && !r.FileEnded && (r.Corrupt || !decoded);
    if (out.Incomplete) {
        const JDIMENSION at = r.RanOut || r.Corrupt || !decoded ? r.BrokenAt : t.RowsRead;
        out.BrokenAtRow = std::min(out.Declared.height(),
                                   int(int64_t(at) * out.Declared.height() / std::max<JDIMENSION>(1, r.Info.output_height)) + 1);
    }
    if (!t.Reduced.isNull()) {
        out.Image = std::move(t.Reduced);
        return out;
    }
    // The rows read become the picture; the rest of the rows' room goes back.
    uchar* pixels = static_cast<uchar*>(std::realloc(t.Pixels, t.Stride * size_t(t.RowsMade)));
    pixels = pixels ? pixels : t.Pixels;
    out.Image = QImage(pixels, t.Size.width(), t.RowsMade, qsizetype(t.Stride), QImage::Format_RGB32, std::free,
                       pixels);
    return out;
}

} // namespace platform
