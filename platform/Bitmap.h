#pragma once
// The picture class the chart, its windows and its files work with, and its file reading
// and writing.
#include "platform/MemoryAccount.h"
#include "platform/SafeFile.h"
#include <QImage>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

// The largest picture, in pixels, that a file may hold: a 12000 x 9000
// photograph opens, a file that declares far more is refused before it is
// decoded.
inline constexpr int64_t LargestPicturePixels = 150'000'000;

// The largest picture file read: the largest picture in its least
// compressed form (32 bits a pixel, uncompressed) is not so large. The
// decoders that look at the whole file map it, so its size is checked first.
inline constexpr int64_t LargestPictureFileBytes = int64_t(1) << 30;

// What the pictures decoded for one chart may take together: the chart
// picture (which its page index repeats) and the pictures its project names.
// With the program's own needs the process stays under a gigabyte.
inline constexpr int64_t PictureMemoryBudget = int64_t(768) << 20;

// The memory a picture of that size takes once decoded.
inline int64_t PictureBytes(QSize size)
{
    return int64_t(std::max(0, size.width())) * std::max(0, size.height()) * 4;
}

// The largest picture the chart keeps at its full size: it is held twice, as
// the chart picture and as its page index.
inline constexpr int64_t LargestFullSizeChartPixels = PictureMemoryBudget / 8;

// Raised when a picture file cannot be read or written.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PictureBreak;

// A 24-bit picture addressed in colour values (red in the low byte).
// New pixels are white, as a new bitmap of the class library is.
//
// A picture for a screen of device pixel ratio 2 has a scale of 2: its size
// and coordinates are the screen's logical pixels, its image holds twice the
// pixels each way, and a canvas draws on it at the screen's own resolution.

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height);               // filled white
    Bitmap(int width, int height, int scale);    // filled white; scale pixels of the image to a pixel
    // Converted to RGB32; transparent parts are laid over white. An image
    // handed over is taken as it is where it needs no change, not copied.
    explicit Bitmap(const QImage& image);
    explicit Bitmap(QImage&& image);
    Bitmap(const Bitmap& other) : img_(other.img_), scale_(other.scale_) {}
    Bitmap(Bitmap&& other) noexcept : img_(std::move(other.img_)), scale_(other.scale_) {}
    ~Bitmap();
    // Replacing the picture first ends the drawing of a canvas open on it
    // (the canvas starts again on the new picture at its next call).
    Bitmap& operator=(const Bitmap& other);
    Bitmap& operator=(Bitmap&& other) noexcept;

    int Width() const { return scale_ == 1 ? img_.width() : img_.width() / scale_; }
    int Height() const { return scale_ == 1 ? img_.height() : img_.height() / scale_; }
    int Scale() const { return scale_; }
    bool Empty() const { return img_.isNull() || img_.width() == 0 || img_.height() == 0; }

    // Changes the size; the overlap of old and new keeps its pixels, new area is white.
    void SetSize(int width, int height);
    // Changes the size and the scale; every pixel is white.
    void Reset(int width, int height, int scale);
    // Takes the same image as a picture of `scale` image pixels to a pixel:
    // a picture drawn that many times larger becomes its finer version.
    void SetScale(int scale);
    // The picture at one image pixel a pixel, each taking its image's first
    // pixel (as Pixel reads it): what copies of a view give other programs.
    Bitmap AtScaleOne() const;

    // Pixel reads outside the picture return `outside` (-1 unless a caller asks otherwise).
    int32_t Pixel(int x, int y, int32_t outside = -1) const;
    void SetPixel(int x, int y, int32_t colour);   // ignored outside the picture
    void Fill(int32_t colour);

    // Row access for fast loops: QRgb values (0xFFRRGGBB), convert with
    // toColourValue. Rows and columns of the image: Width() x Scale() of them.
    // Writing to a picture that shares its pixels with a copy makes its own
    // pixels first, refused (MemoryRefused) with the picture as it was.
    QRgb* ScanLine(int y)
    {
        Detach();
        return reinterpret_cast<QRgb*>(img_.scanLine(y));
    }
    const QRgb* ScanLine(int y) const { return reinterpret_cast<const QRgb*>(img_.constScanLine(y)); }

    // Loads by the lower-cased extension: .bmp .jpg .jpeg .gif .png .emf .wmf.
    // Transparent parts are laid over `background` (a colour value).
    // Throws PictureError with a clear message when the file cannot be decoded.
    // A picture that is only wanted smaller names that size in `reducedTo`:
    // a JPEG is then decoded at a fraction of its size and scaled, a PNG, a
    // GIF or a plain BMP row by row, each pixel the one nearest its place
    // (colours stay exact), and a metafile drawn, straight to it, which saves
    // the time and memory of the whole picture; a compressed BMP is decoded
    // in its compact form and unpacked to that size a row at a time.
    // Only BMP, JPEG, GIF and PNG content is read (whatever the extension
    // says), and no file whose decoding costs more than PictureMemoryBudget.
    // Returns false when the file ends or breaks off before the whole
    // picture: what was read is loaded, the rest is the background (a
    // progressive JPEG's decoder fills it grey); `broken` then says which.
    bool LoadFromFile(const QString& path, int32_t background = 0xFFFFFF, QSize reducedTo = QSize(),
                      PictureBreak* broken = nullptr);
    // Always writes a 24-bit Windows bitmap, whatever the extension. Throws PictureError.
    void SaveToFile(const QString& path) const;
    // The bytes SaveToFile writes. Throws PictureError.
    std::string BmpBytes() const;
    // Writes those bytes into `sink` a row at a time, so that a save holds
    // no copy of the picture; stops when the sink refuses a write. Throws
    // PictureError when the picture cannot be encoded.
    void WriteBmp(FileSink& sink) const;
    // The same as the contents of a file saved with other files, written
    // from this picture, which must stay until the save is done.
    ContentsWriter BmpContents() const
    {
        return [this](FileSink& sink) { WriteBmp(sink); };
    }

    // A canvas open on this bitmap draws into this image: while one is open,
    // replace the picture through the methods above, not by assigning here.
    QImage& Image() { return img_; }
    const QImage& Image() const { return img_; }

    bool operator==(const Bitmap& other) const;

private:
    void releasePainter();
    void Detach();
    QImage img_;
    int scale_ = 1;
    // On the memory account for as long as the picture exists.
    PictureEntry entry_{img_};
};

// The image pixels to a pixel of a picture shown on the device: 2 on a
// screen of device pixel ratio 2, 1 at 150 % (never more than the screen has).
int DeviceScale(const QPaintDevice& device);

// Why and where a picture was read only in part. The user's question: is
// the part read worth opening.
struct PictureBreak {
    bool Damaged = false;   // its data is damaged where the file goes on; else the file ends early
    int Row = 0;            // the row, of Height, where reading ended or met the damage (0: not known)
    int Height = 0;         // the picture's height as its file declares it
};
// The question put to the user about the part read of a picture file named
// `name` (as shown), broken off as `broken` says.
QString PartReadQuestion(const QString& name, const PictureBreak& broken);

// The size in pixels that a picture file declares, read from its header
// without decoding the picture. Throws PictureError when the file holds no
// picture header that the program reads (BMP, JPEG, GIF, PNG, or a metafile
// by its extension).
QSize PictureFileSize(const QString& path);

// The size in pixels a picture file's first bytes `head` declare (a PNG's,
// BMP's, JPEG's or GIF's header, as PictureFileSize reads it), as soon as
// they hold the header whole; an invalid size before, or where they hold no
// header the program reads.
QSize DeclaredPictureSize(const QByteArray& head);

// What decoding a picture file costs at its own size or at `reducedTo`, in
// bytes, from its header: the picture made and what the decoder holds on
// the way (a progressive JPEG's coefficients, an interlaced PNG or a
// compressed BMP read whole, the pictures a metafile holds). Throws
// PictureError as PictureFileSize does.
int64_t PictureDecodingBytes(const QString& path, QSize reducedTo = QSize());

// The picture file extensions the program opens as chart pictures (".bmp" or
// "bmp", lower case); Windows metafiles load only where a command lists them.
bool IsPictureExtension(const QString& lowerCaseExtension);

} // namespace platform
