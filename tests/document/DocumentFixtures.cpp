/*
 * Turns painter calls into records that a test can read back. QPainter first sends its changed
 * transform, pen and clip to updateState(), and the draw functions use these stored values to work
 * out where a shape lands. Shapes and pictures go through keep(), which maps, widens and clips
 * them in that order; texts and lines are also stored apart, unclipped. The two checks at the end
 * read the recorded texts alone and return a message for each misplaced centre sign, so an empty
 * result means none was found.
 */
#include "tests/document/DocumentFixtures.h"
#include <QFontMetricsF>
#include <QPainterPath>
#include <QRect>
#include <QTextItem>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class RecordingEngine : public QPaintEngine {
public:
    // AllFeatures tells QPainter that nothing needs emulating, so coordinates arrive untransformed
    // and the engine must apply the transform itself.
    explicit RecordingEngine(RecordingPage& page) : QPaintEngine(AllFeatures), page_(page) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        // The transform is taken over before the clip, because the clip below is mapped with it:
        // when both change in one update, the old transform would misplace the clip.
        if (state.state() & DirtyTransform)
            transform_ = state.transform();
        if (state.state() & DirtyPen)
            pen_ = state.pen();
        // The clip as it lands on the page, kept with the transform it was set under.
        if (state.state() & (DirtyClipRegion | DirtyClipPath))
            clip_ = transform_.mapRect(state.state() & DirtyClipPath ? state.clipPath().boundingRect()
                                                                     : QRectF(state.clipRegion().boundingRect()));
        // Clipping can be switched off and on without a new clip shape, so the flag follows all
        // three changes while clip_ keeps its last rectangle.
        if (state.state() & (DirtyClipEnabled | DirtyClipRegion | DirtyClipPath))
            clipped_ = state.isClipEnabled() && state.clipOperation() != Qt::NoClip;
    }
    Type type() const override { return User; }
    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF&) override
    {
        keepPicture(r, pixmap.size());
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override
    {
        keepPicture(r, image.size());
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap&, const QPointF&) override { keep("picture", r); }
    void drawPath(const QPainterPath& path) override { keep("path", path.boundingRect(), true); }
    void drawPolygon(const QPointF* points, int n, PolygonDrawMode) override
    {
        keep("polygon", QPolygonF(QList<QPointF>(points, points + n)).boundingRect(), true);
    }
    void drawPolygon(const QPoint* points, int n, PolygonDrawMode) override
    {
        keep("polygon", QRectF(QPolygon(QList<QPoint>(points, points + n)).boundingRect()), true);
    }
    void drawRects(const QRect* rects, int n) override
    {
        for (int i = 0; i < n; ++i)
            keep("rectangle", QRectF(rects[i]), true);
    }
    void drawRects(const QRectF* rects, int n) override
    {
        for (int i = 0; i < n; ++i)
            keep("rectangle", rects[i], true);
    }
    void drawEllipse(const QRectF& r) override { keep("ellipse", r, true); }
    void drawEllipse(const QRect& r) override { keep("ellipse", QRectF(r), true); }
    void drawPoints(const QPointF* points, int n) override
    {
        for (int i = 0; i < n; ++i)
            keep("point", QRectF(points[i], QSizeF(0, 0)), true);
    }
    void drawPoints(const QPoint* points, int n) override
    {
        for (int i = 0; i < n; ++i)
            keep("point", QRectF(QPointF(points[i]), QSizeF(0, 0)), true);
    }
    void drawLines(const QLine* lines, int n) override
    {
        for (int i = 0; i < n; ++i) {
            const QLineF line(lines[i]);
            drawLines(&line, 1);
        }
    }
    void drawLines(const QLineF* lines, int n) override
    {
        for (int i = 0; i < n; ++i) {
            // The mapped line is stored without clipping or pen width. Lines and LinePens must
            // grow together, since readers pair them by index.
            const QLineF l = transform_.map(lines[i]);
            page_.Lines.push_back(l);
            page_.LinePens.push_back(pen_);
            // keep() does its own mapping, so it gets the original ends; passing `l` would
            // transform them twice. normalized() gives lines drawn leftwards or upwards a positive
            // size, which the widening and clipping rely on.
            keep("line", QRectF(lines[i].p1(), lines[i].p2()).normalized(), true);
        }
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QFontMetricsF metrics(item.font());
        const QPointF at = transform_.map(p);
        const int top = int(std::lround(at.y() - metrics.ascent()));
        const QFont& font = item.font();
        // pixelSize() is -1 for a font set in points. A font of 16 pixels at 96 dots an inch gives
        // 16 * 72 / 96 = 12 points.
        const double points = font.pixelSize() > 0 ? font.pixelSize() * 72.0 / page_.logicalDpiY() : font.pointSizeF();
        page_.Texts.push_back({item.text(), int(std::lround(at.x())), top, at.x() + item.width(),
                               int(std::lround(at.y() + metrics.descent())), points});
        // Texts bypass keep(): their bounds are neither clipped nor rounded, so a text past the
        // clip is still recorded.
        page_.Drawings.push_back(
            {"text", QRectF(QPointF(at.x(), at.y() - metrics.ascent()), QPointF(at.x() + item.width(), at.y() + metrics.descent()))});
    }

private:
    void keepPicture(const QRectF& bounds, const QSize& pixels)
    {
        keep("picture", bounds);
        page_.MostPicturePixels = std::max(page_.MostPicturePixels, int64_t(pixels.width()) * pixels.height());
    }

    // The bounds on the page; an outlined shape reaches half its pen's width
    // further (a line's round ends as well), no further than the clip.
    void keep(const char* kind, const QRectF& bounds, bool outlined = false)
    {
        QRectF r = transform_.mapRect(bounds);
        if (outlined && pen_.style() != Qt::NoPen) {
            const double half = pen_.widthF() / 2;
            r.adjust(-half, -half, half, half);
        }
        if (clipped_) {
            // Comparing the edges by hand keeps bounds of no width or height, such as a level line
            // without a pen, for which QRectF::intersected() would return an empty rectangle.
            // Bounds that just touch the clip are kept too.
            if (r.right() < clip_.left() || r.left() > clip_.right() || r.bottom() < clip_.top() ||
                r.top() > clip_.bottom())
                return;   // nothing of it lands on the page
            r = QRectF(QPointF(std::max(r.left(), clip_.left()), std::max(r.top(), clip_.top())),
                       QPointF(std::min(r.right(), clip_.right()), std::min(r.bottom(), clip_.bottom())));
        }
        page_.Drawings.push_back({kind, r});
    }

    RecordingPage& page_;
    QTransform transform_;
    QPen pen_;
    QRectF clip_;
    bool clipped_ = false;
};

} // namespace

RecordingPage::RecordingPage(int width, int height, int dpi)
    : width_(width), height_(height), dpi_(dpi), engine_(std::make_unique<RecordingEngine>(*this))
{
}

RecordingPage::~RecordingPage() = default;

QPaintEngine* RecordingPage::paintEngine() const
{
    // One engine serves every painter opened on the page, so records from several painters add up
    // in the order drawn.
    return engine_.get();
}

int RecordingPage::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return width_;
    case PdmHeight: return height_;
    case PdmWidthMM: return int(width_ * 25.4 / dpi_);
    case PdmHeightMM: return int(height_ * 25.4 / dpi_);
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return dpi_;
    case PdmDepth: return 32;
    case PdmNumColors: return INT_MAX;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    }
    return 0;
}

std::vector<RecordingPage::Text> RecordingPage::Find(const QString& value) const
{
    std::vector<Text> found;
    for (const Text& t : Texts)
        if (t.Value == value)
            found.push_back(t);
    return found;
}

RecordingPage::Text RecordingPage::Starting(const QString& prefix) const
{
    std::vector<Text> found;
    for (const Text& t : Texts)
        if (t.Value.startsWith(prefix))
            found.push_back(t);
    // EXPECT lets the test run on after a failure, so the return below must cope with no match,
    // giving a blank Text, and with several, giving the first.
    EXPECT_EQ(found.size(), 1u) << prefix.toStdString();
    return found.empty() ? Text{} : found.front();
}

std::vector<std::string> SignsOverNumbers(const RecordingPage& page)
{
    const auto box = [](const RecordingPage::Text& t) {
        // Each box loses a pixel on every side, so an overlap of up to two pixels does not count:
        // 10 to 20 and 19 to 30 shrink to 11 to 19 and 20 to 29.
        return QRectF(QPointF(t.X, t.Y), QPointF(t.Right, t.Bottom)).adjusted(1, 1, -1, -1);
    };
    std::vector<std::string> found;
    for (const RecordingPage::Text& sign : page.Texts) {
        if (sign.Value != "C" && sign.Value != "L")
            continue;
        for (const RecordingPage::Text& t : page.Texts) {
            bool number = false;
            t.Value.toInt(&number);
            if (number && box(sign).intersects(box(t)))
                found.push_back(QString("\"%1\" over \"%2\"").arg(sign.Value, t.Value).toStdString());
        }
    }
    return found;
}

std::vector<std::string> SignsAwayFromTheirLines(const RecordingPage& page, const SheetLayout& layout,
                                                 const DocumentSource& source, const SheetWindow& window)
{
    const int c = source.CellSize, W = source.ChartWidth(), H = source.ChartHeight();
    const int cx0 = window.Cx0(), cy0 = window.Cy0();
    // The last sheet can hold fewer cells than its window: with 40 stitches and a window of 30
    // from column 30, the grid ends 10 cells after X0.
    const int xr = layout.X0 + std::min(window.StitchesAcross, W - cx0) * c;
    const int yb = layout.Y0 + std::min(window.StitchesDown, H - cy0) * c;
    const int band = layout.T + layout.KeyHeight;
    const int reach = c + 1;
    // Each "C" with the "L" that overlaps it.
    std::vector<QRect> signs;
    for (const RecordingPage::Text& t : page.Texts)
        if (t.Value == "C") {
            QRect sign(QPoint(t.X, t.Y), QPoint(int(t.Right), t.Bottom));
            for (const RecordingPage::Text& l : page.Texts)
                if (l.Value == "L" && sign.intersects(QRect(QPoint(l.X, l.Y), QPoint(int(l.Right), l.Bottom))))
                    sign |= QRect(QPoint(l.X, l.Y), QPoint(int(l.Right), l.Bottom));
            signs.push_back(sign);
        }
    std::vector<std::string> away;
    const int mx = W / 2, my = H / 2;
    // Both comparisons are strict, so a centre line on the sheet's own edge is not checked: with
    // mx 20, neither a window of 0 to 20 nor one starting at 20 expects a sign.
    if (cx0 < mx && mx < cx0 + window.StitchesAcross) {
        const int xc = layout.X0 + (mx - cx0) * c;
        // none_of() is also true for an empty list, so a missing sign is reported as well. With
        // cells of 12, a sign from 100 to 110 accepts a line from 87 to 123.
        if (std::none_of(signs.begin(), signs.end(), [&](const QRect& s) {
                return s.top() >= band && s.top() < layout.Y0 && s.left() - reach <= xc && xc <= s.right() + reach;
            }))
            away.push_back("the column's sign away from x " + std::to_string(xc));
    }
    if (cy0 < my && my < cy0 + window.StitchesDown) {
        const int yc = layout.Y0 + (my - cy0) * c;
        if (std::none_of(signs.begin(), signs.end(), [&](const QRect& s) {
                // The row's sign belongs at the grid's right end: it may start at most its own
                // width left of that edge.
                return s.left() >= xr - s.width() && s.top() > band && s.bottom() <= yb + 1 && s.top() - reach <= yc &&
                       yc <= s.bottom() + reach;
            }))
            away.push_back("the row's sign away from y " + std::to_string(yc));
    }
    return away;
}
