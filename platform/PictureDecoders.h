#pragma once
// The decoders of raster picture files whose memory the program bounds
// itself, each straight to the size wanted: PNG row by row through libpng,
// uncompressed BMP in bands of rows, a GIF's first picture as it is
// unpacked, a JPEG of any kind as far as its data reaches, within a memory
// limit set before anything is decoded.
// Bitmap::LoadFromFile uses them.
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

// Why a decoder read nothing where the system refused it the picture's memory.
inline constexpr const char* NoMemoryProblem = "there is not enough memory for it";

// A picture decoded from a file.
struct DecodedPicture {
    QImage Image;              // RGB32, transparent parts over the background; null when nothing was read
    QSize Declared;            // the size the file's header declares
    bool Incomplete = false;   // the file ended, or its data broke off, before the whole picture
    bool Damaged = false;      // incomplete because its data is damaged, not because its file ends early
    int BrokenAtRow = 0;       // incomplete: the row (of Declared, from 1) where reading ended or met the damage
    QString Problem;           // why nothing was read (Image null), when the file is at fault
    size_t DecoderPeakBytes = 0;   // the most the decoder held at once besides the picture itself
};

// The raster format the file's first bytes announce: "png", "bmp", "gif",
// "jpeg", or empty for any other content.
QByteArray PictureContentKind(const QString& path);

// The size a PNG file declares, from its header. Throws nothing: an invalid
// size when the header cannot be read.
QSize PngFileSize(const QString& path);

// Decodes a PNG file row by row at its own size or, when `reducedTo` is
// given, straight to that size, each pixel the one nearest its place (the
// colours stay exact). The decoder's own allocations are held to what a row
// of the declared size needs and a bounded metadata chunk; a larger chunk
// refuses the file. A picture of more than `largestPixels` is not decoded
// (Image null, Problem empty, Declared set).
DecodedPicture DecodePng(const QString& path, QRgb background, QSize reducedTo, int64_t largestPixels);

// Decodes an uncompressed BMP file (BI_RGB or BI_BITFIELDS, Windows header)
// in bands of rows, at its own size or straight to `reducedTo`; rows the file
// lacks are the background. Nothing (no value) for other BMP files, which
// the whole-picture decoder reads.
std::optional<DecodedPicture> DecodeBmpInBands(const QString& path, QRgb background, QSize reducedTo,
                                               int64_t largestPixels);

// Decodes the first picture of a GIF file on its logical screen, a row at a
// time as its data is unpacked, at its own size or straight to `reducedTo`,
// each pixel the nearest; the screen outside the picture, its transparent
// colour and rows the file lacks are the background. Nothing (no value) for
// a file this decoder does not take, which the whole-picture decoder reads;
// a picture whose data is damaged past its header has a Problem.
std::optional<DecodedPicture> DecodeGif(const QString& path, QRgb background, QSize reducedTo, int64_t largestPixels);

// What decoding a JPEG file costs, in bytes, at its own size or at
// `reducedTo`: a picture of several scans (progressive, as a rule) is held
// whole as coefficients, two bytes a sample of every component, while its
// scans come in; then the picture made. -1 when its header cannot be read.
int64_t JpegDecodingBytes(const QString& path, QSize reducedTo);

// The bytes a JPEG held in memory takes, from its start to its end marker
// (or `size`), walked by its markers alone; -1 when its scans pass what any
// picture needs (as DecodeJpeg holds them: at most 500 scans, passing over at
// most 100 million blocks in all). For a JPEG inside another file, which
// another decoder reads.
qsizetype JpegLengthWithinLimits(const uchar* data, qsizetype size);

// Decodes a JPEG file of any coding (baseline, progressive, arithmetic) and
// colour form (grey, YCbCr, RGB, CMYK, YCCK) as far as its data reaches.
// At its own size, a band of rows at a time: a sequential picture whose data
// ends early gives the rows it reached, and the rows it never reached cost
// nothing. At `reducedTo`, decoded at the smallest eighth of its size that
// is not smaller and each pixel taken from the nearest; rows the data never
// reached are the background. Incomplete is set when the data ends before
// the picture's last scan does. A picture of more than `largestPixels` is
// not decoded (Image null, Problem empty, Declared set); one whose decoding
// would cost more than `memoryLimit` (JpegDecodingBytes) is refused with a
// Problem before anything is decoded.
DecodedPicture DecodeJpeg(const QString& path, QRgb background, QSize reducedTo, int64_t largestPixels,
                          int64_t memoryLimit);

// QImageReader's allocation limit holds for every reader of the program: a
// read that needs a limit of its own sets it for its life. Reads on other
// threads may overlap: while any holds one, the largest of theirs is in
// force, and the limit found before the first is put back after the last
// (each putting back what it found would leave a later read's lower limit
// in force for good).
class ReaderAllocationLimit {
public:
    explicit ReaderAllocationLimit(int megabytes);
    ~ReaderAllocationLimit();
    ReaderAllocationLimit(const ReaderAllocationLimit&) = delete;
    ReaderAllocationLimit& operator=(const ReaderAllocationLimit&) = delete;

private:
    int megabytes_;
};

// Lays a decoded picture over a plain background, in place where its format
// allows: RGB32.
QImage FlattenOver(QImage image, QRgb background);

// The source row or column whose centre lies nearest that of `target` of
// `targetCount`, in `sourceCount`.
inline int NearestSource(int target, int targetCount, int sourceCount)
{
    return int((int64_t(2 * target + 1) * sourceCount) / (2 * int64_t(targetCount)));
}

} // namespace platform
