#pragma once
// The drawing surface with pens, brushes and fonts that the chart, the pages and the
// editor draw on.
#include "platform/Bitmap.h"
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QPaintDevice;

namespace platform {

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };
enum class BrushStyle { Solid, Clear };
enum class PenMode { Copy, Not, Xor, NotXor };

struct Pen {
    int32_t Colour = 0;          // colour value
    int Width = 1;               // 0 and 1 draw one pixel; wider pens have round ends and joins
    PenStyle Style = PenStyle::Solid;   // dashes only at width 1; wider styled pens draw solid
    PenMode Mode = PenMode::Copy;
    bool operator==(const Pen&) const = default;
};

struct Brush {
    int32_t Colour = 0xFFFFFF;
    BrushStyle Style = BrushStyle::Solid;
    bool operator==(const Brush&) const = default;
};

struct FontSpec {
    QString Name = "Arial";      // a Windows name is mapped to its installed substitute
    int Size = 8;                // points; used when Height is 0
    int Height = 0;              // pixel em height when non-zero (overrides Size)
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    int Angle = 0;               // tenths of a degree, anticlockwise (900 reads upward)
    int32_t Colour = 0;
    bool operator==(const FontSpec&) const = default;
};

// The font of a control (as the desktop or its style sheet gives it) for
// drawing its texts on a canvas: the same family, style and pixel height.
FontSpec FontSpecOf(const QFont& font);

// A canvas over a printer outside a print job can only measure text.
enum class CanvasUse { Draw, MeasureOnly };

// Drawing with the rules of the Windows graphics interface, without
// antialiasing: Rectangle, Ellipse and FillRect leave out the right and
// bottom edge, LineTo leaves out its last point, text is placed by its
// top-left corner. One canvas draws on a Bitmap or on any paint device
// (a printer page, a widget's picture).
class Canvas {
public:
    explicit Canvas(Bitmap& bitmap);
    // dpi of the device decides the pixel height of point-sized fonts. The
    // painter starts at the first drawing call.
    Canvas(QPaintDevice* device, int dpi, CanvasUse use = CanvasUse::Draw);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Pen pen;
    Brush brush;
    FontSpec font;

    int Dpi() const { return dpi_; }

    // Giving the brush a colour makes a clear brush solid.
    void SetBrushColour(int32_t colour);

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    QPoint PenPos() const { return penPos_; }

    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    void FillRect(const QRect& r);                 // brush only, r.left()..r.right() inclusive as QRect
    void FillRect(int left, int top, int right, int bottom);   // right and bottom excluded
    void FrameRect(int left, int top, int right, int bottom);  // one-pixel frame in the brush colour
    void Polygon(const std::vector<QPoint>& points);           // filled with the brush, outlined with the pen
    void Polyline(const std::vector<QPoint>& points);          // chain of LineTo
    // Counter-clockwise from the ray through (x3,y3) to the ray through (x4,y4),
    // measured from the box centre; equal rays give the whole ellipse.
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

    // Text cell's top-left at (x, y); a solid brush fills the cell first.
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text);
    int TextHeight(const QString& text);

    // Stretches a picture into target.width() x target.height() pixels. Each
    // pixel of the target takes the nearest pixel of the picture, so its
    // colours stay exact; `smoothShrink` instead lets every pixel of a picture
    // drawn smaller count towards the one it falls in (a page shown at half
    // its size keeps its one-pixel strokes and letters as grey).
    void StretchDraw(const QRect& target, const Bitmap& picture, bool smoothShrink = false);
    void Draw(int x, int y, const Bitmap& picture);
    void CopyRect(const QRect& target, const Bitmap& source, const QRect& sourceRect);

    int32_t Pixel(int x, int y) const;      // -1 outside the surface or on a device without pixels
    void SetPixel(int x, int y, int32_t colour);

    // The Qt font the current font spec stands for on this device.
    QFont QtFont() const;
    // The open painter, for drawing the rules above do not cover; the canvas
    // sets its own pen, brush and font again at its next call.
    QPainter& Painter();

private:
    enum class PainterPen { Unknown, Canvas, Text };
    bool begin();
    void applyPen(bool closedShape);
    void solidLine(QPoint from, QPoint to);
    // Fills a rectangle given in the pixels of the device's image.
    void fillDevice(const QRect& r, const QColor& colour);
    // A one-pixel frame on the edge pixels of the box.
    void frame(const QRect& box, const QColor& colour);
    // The device's pixels that the canvas's box covers: each edge at the
    // device pixel nearest to it, at least one pixel each way.
    QRect deviceBox(const QRect& box) const;
    // A pie (to the centre) or a chord (straight across), filled and outlined.
    void filledArc(bool chord, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void applyBrush();
    void applyMode(PenMode mode);
    void applyFont();
    const QFontMetrics& metrics();
    void fill(const QRect& r, int32_t colour);

    Bitmap* bitmap_ = nullptr;
    QPaintDevice* device_ = nullptr;
    CanvasUse use_ = CanvasUse::Draw;
    std::unique_ptr<QPainter> painter_;
    int dpi_ = 96;
    // Pixels of the device's image to one of the canvas: a picture's whole
    // scale, or a screen's own ratio (1.25 and 1.5 among them).
    qreal scale_ = 1;
    QPoint penPos_;

    // What the painter holds now, so unchanged settings are not set again.
    PainterPen painterPen_ = PainterPen::Unknown;
    Pen appliedPen_;
    bool appliedClosed_ = false;
    int32_t appliedTextColour_ = 0;
    bool brushApplied_ = false;
    Brush appliedBrush_;
    bool modeApplied_ = false;
    PenMode appliedMode_ = PenMode::Copy;
    bool painterFontValid_ = false;
    // The Qt font and metrics built for `cachedFont_`.
    bool fontCached_ = false;
    FontSpec cachedFont_;
    QFont qfont_;
    std::unique_ptr<QFontMetrics> metrics_;
};

} // namespace platform
