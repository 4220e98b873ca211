#include "platform/Canvas.h"
#include "platform/Colour.h"
#include "platform/Fonts.h"
#include <QFontInfo>
#include <QPaintEngine>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

QColor qcolour(int32_t colour)
{
    return QColor::fromRgb(toQRgb(colour));
}

// The dash patterns of the one-pixel styled pens, in pixels.
QList<qreal> dashPattern(PenStyle style)
{
    switch (style) {
    case PenStyle::Dash: return {18, 6};
    case PenStyle::Dot: return {3, 3};
    case PenStyle::DashDot: return {9, 6, 3, 6};
    case PenStyle::DashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

QPainter::CompositionMode composition(PenMode mode)
{
    switch (mode) {
    case PenMode::Not: return QPainter::RasterOp_NotDestination;
    case PenMode::Xor: return QPainter::RasterOp_SourceXorDestination;
    case PenMode::NotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case PenMode::Copy: break;
    }
    return QPainter::CompositionMode_SourceOver;
}

// The box of Rectangle, Ellipse and the arcs: corners in either order,
// right and bottom excluded.
QRect normalisedBox(int left, int top, int right, int bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    return QRect(left, top, right - left, bottom - top);
}

// Start and sweep in sixteenths of a degree for an arc of the ellipse in
// `box`, running counter-clockwise from the ray through (x3, y3) to the ray
// through (x4, y4). The rays are geometric, Qt's angles parametric: a ray at
// direction (dx, -dy) meets the ellipse at the parameter atan2(-dy·a, dx·b).
void arcAngles(const QRect& box, int x3, int y3, int x4, int y4, int& start, int& sweep)
{
    const double cx = box.left() + box.width() / 2.0;
    const double cy = box.top() + box.height() / 2.0;
    const double a = box.width() / 2.0, b = box.height() / 2.0;
    auto parameter = [&](int x, int y) {
        return std::atan2(-(y - cy) * a, (x - cx) * b) * 180.0 / std::numbers::pi;
    };
    const double from = parameter(x3, y3);
    double span = parameter(x4, y4) - from;
    while (span <= 1e-9)
        span += 360.0;
    start = int(std::lround(from * 16));
    sweep = int(std::lround(span * 16));
}

// A curve, or a line of a wide pen, runs through the centres of the pixels
// its points name: Qt puts integer coordinates on pixel corners when it
// traces such paths, so they move by half a pixel.
class PixelCentres {
public:
    PixelCentres(QPainter& painter, const Pen& pen, bool curve = false)
        : painter_(painter), shift_(curve || (pen.Style != PenStyle::Clear && pen.Width > 1))
    {
        if (shift_)
            painter_.translate(0.5, 0.5);
    }
    ~PixelCentres()
    {
        if (shift_)
            painter_.translate(-0.5, -0.5);
    }
    PixelCentres(const PixelCentres&) = delete;
    PixelCentres& operator=(const PixelCentres&) = delete;

private:
    QPainter& painter_;
    bool shift_;
};

} // namespace

Canvas::Canvas(Bitmap& bitmap) : bitmap_(&bitmap), painter_(std::make_unique<QPainter>()) {}

Canvas::Canvas(QPaintDevice* device, int dpi, CanvasUse use)
    : device_(device), use_(use), painter_(std::make_unique<QPainter>()), dpi_(dpi)
{
}

Canvas::~Canvas()
{
    if (painter_->isActive())
        painter_->end();
}

// Opens the painter when it is not open: at the first drawing call, after
// the bitmap replaced its picture, or after another canvas drew on the same
// picture. Returns false when there is nothing to draw on.
bool Canvas::begin()
{
    if (painter_->isActive())
        return true;
    if (use_ == CanvasUse::MeasureOnly)
        return false;
    QPaintDevice* target = nullptr;
    if (bitmap_) {
        if (bitmap_->Empty())
            return false;
        target = &bitmap_->Image();
    } else {
        target = device_;
    }
    if (!target)
        return false;
    // One picture, one painter: a second canvas on the same picture takes
    // over from the first, which starts again at its own next call.
    if (target->devType() == QInternal::Image && target->paintingActive())
        if (QPaintEngine* engine = target->paintEngine())
            if (QPainter* other = engine->painter())
                other->end();
    if (!painter_->begin(target))
        return false;
    // On a screen at a fractional scale the canvas draws with the screen's
    // own pixels: a one-pixel line is one of them thick wherever it lies.
    scale_ = bitmap_ ? bitmap_->Scale() : std::max<qreal>(1, target->devicePixelRatioF());
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painterPen_ = PainterPen::Unknown;
    brushApplied_ = false;
    modeApplied_ = false;
    painterFontValid_ = false;
    return true;
}

void Canvas::applyPen(bool closedShape)
{
    if (painterPen_ == PainterPen::Canvas && appliedPen_ == pen && appliedClosed_ == closedShape)
        return;
    QPen qpen(Qt::NoPen);
    if (pen.Style != PenStyle::Clear) {
        if (pen.Width <= 1) {
            // A one-pixel line leaves out its last point, which a flat cap
            // does; outlines of shapes keep every point of their edge.
            qpen = QPen(qcolour(pen.Colour), 1, Qt::SolidLine, closedShape ? Qt::SquareCap : Qt::FlatCap,
                        Qt::MiterJoin);
            qpen.setCosmetic(true);
            if (pen.Style != PenStyle::Solid)
                qpen.setDashPattern(dashPattern(pen.Style));
        } else {
            // Wider pens draw solid whatever their style, with round ends and joins.
            qpen = QPen(qcolour(pen.Colour), pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        }
    }
    painter_->setPen(qpen);
    painterPen_ = PainterPen::Canvas;
    appliedPen_ = pen;
    appliedClosed_ = closedShape;
}

void Canvas::applyBrush()
{
    if (brushApplied_ && appliedBrush_ == brush)
        return;
    if (brush.Style == BrushStyle::Solid)
        painter_->setBrush(qcolour(brush.Colour));
    else
        painter_->setBrush(Qt::NoBrush);
    brushApplied_ = true;
    appliedBrush_ = brush;
}

void Canvas::applyMode(PenMode mode)
{
    if (modeApplied_ && appliedMode_ == mode)
        return;
    painter_->setCompositionMode(composition(mode));
    modeApplied_ = true;
    appliedMode_ = mode;
}

const QFontMetrics& Canvas::metrics()
{
    if (!fontCached_ || !(cachedFont_ == font)) {
        cachedFont_ = font;
        qfont_ = QtFont();
        QPaintDevice* device = bitmap_ ? (bitmap_->Empty() ? nullptr : &bitmap_->Image()) : device_;
        metrics_ = std::make_unique<QFontMetrics>(qfont_, device);
        fontCached_ = true;
        painterFontValid_ = false;
    }
    return *metrics_;
}

void Canvas::applyFont()
{
    metrics();
    if (!painterFontValid_) {
        painter_->setFont(qfont_);
        painterFontValid_ = true;
    }
    if (painterPen_ != PainterPen::Text || appliedTextColour_ != font.Colour) {
        painter_->setPen(qcolour(font.Colour));
        painterPen_ = PainterPen::Text;
        appliedTextColour_ = font.Colour;
    }
}

void Canvas::fill(const QRect& r, int32_t colour)
{
    applyMode(PenMode::Copy);
    painter_->fillRect(r, qcolour(colour));
}

void Canvas::SetBrushColour(int32_t colour)
{
    brush.Colour = colour;
    brush.Style = BrushStyle::Solid;
}

void Canvas::MoveTo(int x, int y)
{
    penPos_ = QPoint(x, y);
}

void Canvas::LineTo(int x, int y)
{
    const QPoint from = penPos_;
    penPos_ = QPoint(x, y);
    if (!begin() || pen.Style == PenStyle::Clear)
        return;
    applyMode(pen.Mode);
    if (pen.Width <= 1 && pen.Style == PenStyle::Solid) {
        solidLine(from, penPos_);
        return;
    }
    applyPen(false);
    const PixelCentres centred(*painter_, pen);
    painter_->drawLine(from, penPos_);
}

void Canvas::solidLine(QPoint from, QPoint to)
{
    // Every point from the start up to, but not including, the end, in
    // whichever direction the line runs; runs along the major axis are
    // filled as one rectangle each. On a picture of a finer screen the line
    // is traced over the screen's own pixels, one of them thin.
    const QColor colour = qcolour(pen.Colour);
    const int64_t fromX = std::llround(from.x() * scale_), fromY = std::llround(from.y() * scale_);
    const int64_t toX = std::llround(to.x() * scale_), toY = std::llround(to.y() * scale_);
    const int64_t dx = std::abs(toX - fromX), dy = std::abs(toY - fromY);
    const int sx = toX >= fromX ? 1 : -1, sy = toY >= fromY ? 1 : -1;
    const bool flat = dx >= dy;
    const int64_t steps = flat ? dx : dy;
    const int64_t minor = flat ? dy : dx;
    // The point after i steps: the error starts at half the steps, loses the
    // minor length each step and takes a side step whenever it falls below 0.
    const auto sideSteps = [&](int64_t i) {
        const int64_t owed = i * minor - steps / 2;
        return owed <= 0 ? int64_t(0) : (owed + steps - 1) / steps;
    };
    const auto pointAt = [&](int64_t i) {
        const int64_t major = i, side = sideSteps(i);
        return flat ? std::pair(fromX + sx * major, fromY + sy * side) : std::pair(fromX + sx * side, fromY + sy * major);
    };
    // Only the steps that land on the picture are walked: a line from far
    // outside would otherwise take as long as it is long. Both coordinates
    // move one way only, so the steps inside form one stretch.
    int64_t first = 0, last = steps - 1;
    const int device = painter_->device()->devType();
    if ((device == QInternal::Image || device == QInternal::Pixmap) && painter_->transform().isIdentity() &&
        steps > 0) {
        const QRect area(0, 0, painter_->device()->width(), painter_->device()->height());
        const auto inside = [&](int64_t i) {
            const auto [x, y] = pointAt(i);
            return x >= area.left() && x <= area.right() && y >= area.top() && y <= area.bottom();
        };
        // Outside before the stretch, inside within it, outside after: found
        // by halving on each coordinate's own order.
        const auto beforeArea = [&](int64_t i) {
            const auto [x, y] = pointAt(i);
            return (sx > 0 ? x < area.left() : x > area.right()) || (sy > 0 ? y < area.top() : y > area.bottom());
        };
        int64_t lo = 0, hi = steps;   // first step not before the area
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            if (beforeArea(mid))
                lo = mid + 1;
            else
                hi = mid;
        }
        first = lo;
        if (first >= steps || !inside(first))
            return;
        lo = first;
        hi = steps - 1;   // last step inside
        while (lo < hi) {
            const int64_t mid = hi - (hi - lo) / 2;
            if (inside(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        last = lo;
    }
    auto [x64, y64] = pointAt(first);
    int x = int(x64), y = int(y64);
    int64_t error = steps / 2 - first * minor + sideSteps(first) * steps;
    int runStart = flat ? x : y;
    auto flush = [&](int runEnd) {
        const int lo = std::min(runStart, runEnd), len = std::abs(runEnd - runStart) + 1;
        fillDevice(flat ? QRect(lo, y, len, 1) : QRect(x, lo, 1, len), colour);
    };
    for (int64_t i = first; i <= last; ++i) {
        const int here = flat ? x : y;
        error -= minor;
        const bool sideStep = error < 0;
        if (sideStep || i == last)
            flush(here);
        if (flat)
            x += sx;
        else
            y += sy;
        if (sideStep) {
            error += steps;
            if (flat)
                y += sy;
            else
                x += sx;
        }
        if (sideStep)
            runStart = flat ? x : y;
    }
}

void Canvas::fillDevice(const QRect& r, const QColor& colour)
{
    if (scale_ == 1)
        painter_->fillRect(r, colour);
    else
        painter_->fillRect(QRectF(QPointF(r.topLeft()) / scale_, QSizeF(r.size()) / scale_), colour);
}

QRect Canvas::deviceBox(const QRect& box) const
{
    if (scale_ == 1)
        return box;
    const int left = int(std::lround(box.left() * scale_)), top = int(std::lround(box.top() * scale_));
    const int right = std::max(left + 1, int(std::lround((box.right() + 1) * scale_)));
    const int bottom = std::max(top + 1, int(std::lround((box.bottom() + 1) * scale_)));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void Canvas::frame(const QRect& box, const QColor& colour)
{
    // The edge pixels of the box; on a finer screen its outermost pixels.
    const QRect d = deviceBox(box);
    fillDevice(QRect(d.left(), d.top(), d.width(), 1), colour);
    fillDevice(QRect(d.left(), d.bottom(), d.width(), 1), colour);
    fillDevice(QRect(d.left(), d.top(), 1, d.height()), colour);
    fillDevice(QRect(d.right(), d.top(), 1, d.height()), colour);
}

void Canvas::Rectangle(int left, int top, int right, int bottom)
{
    const QRect box = normalisedBox(left, top, right, bottom);
    if (box.isEmpty() || !begin())
        return;
    if (pen.Style == PenStyle::Clear) {
        // Without an outline the filled area is one pixel smaller each way.
        if (brush.Style == BrushStyle::Solid && box.width() > 1 && box.height() > 1) {
            applyMode(pen.Mode);
            painter_->fillRect(box.adjusted(0, 0, -1, -1), qcolour(brush.Colour));
        }
        return;
    }
    if (pen.Style == PenStyle::Solid && pen.Width <= 1 && pen.Mode == PenMode::Copy) {
        // The common case, filled directly: outline on the box's edge pixels.
        const QColor outline = qcolour(pen.Colour);
        applyMode(PenMode::Copy);
        if (brush.Style == BrushStyle::Solid) {
            const QRect device = deviceBox(box);
            fillDevice(device, outline);
            if (box.width() > 2 && box.height() > 2)
                fillDevice(device.adjusted(1, 1, -1, -1), qcolour(brush.Colour));
        } else {
            frame(box, outline);
        }
        return;
    }
    applyPen(true);
    applyBrush();
    applyMode(pen.Mode);
    const PixelCentres centred(*painter_, pen);
    painter_->drawRect(box.adjusted(0, 0, -1, -1));
}

void Canvas::Ellipse(int left, int top, int right, int bottom)
{
    const QRect box = normalisedBox(left, top, right, bottom);
    if (box.isEmpty() || !begin())
        return;
    applyMode(pen.Mode);
    if (pen.Style == PenStyle::Clear) {
        // Without an outline the filled area is one pixel smaller each way:
        // the ellipse of the smaller box, outlined in the brush colour, keeps
        // the shape the same in all four quarters.
        if (brush.Style == BrushStyle::Clear || box.width() < 2 || box.height() < 2)
            return;
        QPen edge(qcolour(brush.Colour), 1);
        edge.setCosmetic(true);
        painter_->setPen(edge);
        painterPen_ = PainterPen::Unknown;
        applyBrush();
        painter_->drawEllipse(box.adjusted(0, 0, -2, -2));
        return;
    }
    applyPen(true);
    applyBrush();
    // Qt's own ellipse rule covers the box's pixels, right and bottom edge
    // excluded, with the same shape in all four quarters.
    const PixelCentres centred(*painter_, pen);
    painter_->drawEllipse(box.adjusted(0, 0, -1, -1));
}

void Canvas::FillRect(const QRect& r)
{
    if (brush.Style == BrushStyle::Clear || !begin())
        return;
    fill(r, brush.Colour);
}

void Canvas::FillRect(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    FillRect(QRect(left, top, right - left, bottom - top));
}

void Canvas::FrameRect(int left, int top, int right, int bottom)
{
    const QRect box = normalisedBox(left, top, right, bottom);
    if (box.isEmpty() || brush.Style == BrushStyle::Clear || !begin())
        return;
    applyMode(PenMode::Copy);
    frame(box, qcolour(brush.Colour));
}

void Canvas::Polygon(const std::vector<QPoint>& points)
{
    if (points.size() < 2 || !begin())
        return;
    applyPen(true);
    applyBrush();
    applyMode(pen.Mode);
    const PixelCentres centred(*painter_, pen);
    painter_->drawPolygon(points.data(), int(points.size()), Qt::OddEvenFill);
}

void Canvas::Polyline(const std::vector<QPoint>& points)
{
    if (points.size() < 2 || pen.Style == PenStyle::Clear || !begin())
        return;
    applyPen(false);
    applyMode(pen.Mode);
    const PixelCentres centred(*painter_, pen);
    painter_->drawPolyline(points.data(), int(points.size()));
}

void Canvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    const QRect box = normalisedBox(x1, y1, x2, y2);
    if (box.isEmpty() || pen.Style == PenStyle::Clear || !begin())
        return;
    int start = 0, sweep = 0;
    arcAngles(box, x3, y3, x4, y4, start, sweep);
    applyPen(true);
    applyMode(pen.Mode);
    const PixelCentres centred(*painter_, pen, true);
    painter_->drawArc(box.adjusted(0, 0, -1, -1), start, sweep);
}

void Canvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    filledArc(false, x1, y1, x2, y2, x3, y3, x4, y4);
}

void Canvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    filledArc(true, x1, y1, x2, y2, x3, y3, x4, y4);
}

void Canvas::filledArc(bool chord, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    const QRect box = normalisedBox(x1, y1, x2, y2);
    if (box.isEmpty() || !begin())
        return;
    int start = 0, sweep = 0;
    arcAngles(box, x3, y3, x4, y4, start, sweep);
    applyPen(true);
    applyBrush();
    applyMode(pen.Mode);
    const PixelCentres centred(*painter_, pen, true);
    if (chord)
        painter_->drawChord(box.adjusted(0, 0, -1, -1), start, sweep);
    else
        painter_->drawPie(box.adjusted(0, 0, -1, -1), start, sweep);
}

void Canvas::TextOut(int x, int y, const QString& text)
{
    if (text.isEmpty() || !begin())
        return;
    const QFontMetrics& fm = metrics();
    const QRect cell(0, 0, fm.horizontalAdvance(text), fm.height());
    applyMode(PenMode::Copy);
    const bool turned = font.Angle % 3600 != 0;
    QTransform before;
    if (turned) {
        before = painter_->transform();
        painter_->translate(x, y);
        painter_->rotate(-font.Angle / 10.0);
    }
    const QPoint origin = turned ? QPoint(0, 0) : QPoint(x, y);
    if (brush.Style == BrushStyle::Solid)
        painter_->fillRect(cell.translated(origin), qcolour(brush.Colour));
    applyFont();
    painter_->drawText(origin.x(), origin.y() + fm.ascent(), text);
    if (turned)
        painter_->setTransform(before);
}

int Canvas::TextWidth(const QString& text)
{
    return metrics().horizontalAdvance(text);
}

int Canvas::TextHeight(const QString&)
{
    return metrics().height();
}

void Canvas::StretchDraw(const QRect& target, const Bitmap& picture, bool smoothShrink)
{
    if (picture.Empty() || target.isEmpty() || !begin())
        return;
    applyMode(PenMode::Copy);
    const QImage& image = picture.Image();
    const QSize shown = (QSizeF(target.size()) * painter_->device()->devicePixelRatioF()).toSize();
    if (smoothShrink && (shown.width() < image.width() || shown.height() < image.height()))
        painter_->drawImage(target, image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        painter_->drawImage(target, image);
}

void Canvas::Draw(int x, int y, const Bitmap& picture)
{
    if (picture.Empty() || !begin())
        return;
    applyMode(PenMode::Copy);
    painter_->drawImage(QPoint(x, y), picture.Image());
}

void Canvas::CopyRect(const QRect& target, const Bitmap& source, const QRect& sourceRect)
{
    if (source.Empty() || target.isEmpty() || sourceRect.isEmpty() || !begin())
        return;
    applyMode(PenMode::Copy);
    // The part is named in the source's own pixels, its image may hold finer ones.
    const int s = source.Scale();
    const QRect part(sourceRect.topLeft() * s, sourceRect.size() * s);
    if (target.size() == sourceRect.size())
        painter_->drawImage(target.topLeft(), source.Image(), part);
    else
        painter_->drawImage(target, source.Image(), part);
}

int32_t Canvas::Pixel(int x, int y) const
{
    if (bitmap_)
        return bitmap_->Pixel(x, y, -1);
    if (device_ && device_->devType() == QInternal::Image) {
        const QImage* image = static_cast<const QImage*>(device_);
        if (x < 0 || y < 0 || x >= image->width() || y >= image->height())
            return -1;
        return toColourValue(image->pixel(x, y));
    }
    return -1;
}

void Canvas::SetPixel(int x, int y, int32_t colour)
{
    if (bitmap_) {
        bitmap_->SetPixel(x, y, colour);
        return;
    }
    if (begin())
        fill(QRect(x, y, 1, 1), colour);
}

QFont Canvas::QtFont() const
{
    const int pixels = font.Height != 0 ? std::abs(font.Height) : PointsToPixels(std::abs(font.Size), dpi_);
    QFont f = MakeFont(font.Name, pixels, font.Bold, font.Italic, font.Underline, font.StrikeOut);
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::NoAntialias));
    return f;
}

QPainter& Canvas::Painter()
{
    begin();
    painterPen_ = PainterPen::Unknown;
    brushApplied_ = false;
    modeApplied_ = false;
    painterFontValid_ = false;
    return *painter_;
}

} // namespace platform

namespace platform {

FontSpec FontSpecOf(const QFont& font)
{
    FontSpec spec;
    spec.Name = font.family();
    spec.Height = QFontInfo(font).pixelSize();
    spec.Bold = font.bold();
    spec.Italic = font.italic();
    return spec;
}

} // namespace platform
