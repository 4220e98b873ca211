#pragma once
#include <QImage>
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace platform {

// The largest picture, in pixels, that a file may hold: a 12000 x 9000
// photograph opens.
inline constexpr int64_t LargestPicturePixels = 150'000'000;

// Raised when a picture file cannot be read or written.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A 24-bit picture addressed in colour values (red in the low byte).
// New pixels are white, as a new bitmap of the class library is.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height);               // filled white
    // Converted to RGB32; transparent parts are laid over white.
    explicit Bitmap(const QImage& image);
    Bitmap(const Bitmap&) = default;
    Bitmap(Bitmap&&) = default;
    ~Bitmap();
    // Replacing the picture first ends the drawing of a canvas open on it
    // (the canvas starts again on the new picture at its next call).
    Bitmap& operator=(const Bitmap& other);
    Bitmap& operator=(Bitmap&& other) noexcept;

    int Width() const { return img_.width(); }
    int Height() const { return img_.height(); }
    bool Empty() const { return img_.isNull() || img_.width() == 0 || img_.height() == 0; }

    // Changes the size; the overlap of old and new keeps its pixels, new area is white.
    void SetSize(int width, int height);

    // Pixel reads outside the picture return `outside` (-1 unless a caller asks otherwise).
    int32_t Pixel(int x, int y, int32_t outside = -1) const;
    void SetPixel(int x, int y, int32_t colour);   // ignored outside the picture
    void Fill(int32_t colour);

    // Row access for fast loops: QRgb values (0xFFRRGGBB), convert with toColourValue.
    QRgb* ScanLine(int y) { return reinterpret_cast<QRgb*>(img_.scanLine(y)); }
    const QRgb* ScanLine(int y) const { return reinterpret_cast<const QRgb*>(img_.constScanLine(y)); }

    // Loads by the lower-cased extension: .bmp .jpg .jpeg .gif .png .emf.
    // Transparent parts are laid over `background` (a colour value).
    // Throws PictureError with a clear message when the file cannot be decoded.
    // A picture that is only wanted smaller names that size in `reducedTo`:
    // a JPEG is then decoded at a fraction of its size and scaled, and a
    // metafile drawn, straight to it, which saves the time and memory of the
    // whole picture; other pictures come whole (their colours stay exact), for
    // the caller to shrink.
    void LoadFromFile(const QString& path, int32_t background = 0xFFFFFF, QSize reducedTo = QSize());
    // Always writes a 24-bit Windows bitmap, whatever the extension. Throws PictureError.
    void SaveToFile(const QString& path) const;

    // A canvas open on this bitmap draws into this image: while one is open,
    // replace the picture through the methods above, not by assigning here.
    QImage& Image() { return img_; }
    const QImage& Image() const { return img_; }

    bool operator==(const Bitmap& other) const;

private:
    void releasePainter();
    QImage img_;
};

// The size in pixels that a picture file declares, read from its header
// without decoding the picture. Throws PictureError when the file holds no
// picture header that the program reads.
QSize PictureFileSize(const QString& path);

// The picture file extensions the program opens (".bmp" or "bmp", lower case).
bool IsPictureExtension(const QString& lowerCaseExtension);

} // namespace platform
