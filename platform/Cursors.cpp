/*
 * Draws the tool cursors in code and keeps the one busy flag behind the application's override
 * cursor. NamedCursor looks a name up in a table of built cursors; on a miss it finds the drawing
 * for that name, paints it in black on a transparent image, adds the white rim and keeps the
 * result for the next call. The built cursors are dropped when the application object goes, while
 * the drawings, which hold no pixmaps, stay. SetBusy works apart from all this and touches Qt's
 * cursor stack only when the flag changes.
 */
#include "platform/Cursors.h"
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <functional>

namespace platform {

namespace {

bool busyShown = false;

// Side of the square image in pixels. The drawings use absolute coordinates from 0 to 31, so
// another size would not scale them.
constexpr int kSize = 32;
// Where the cross of the drawing tools sits; its centre is their hot spot.
constexpr int kCross = 7;

// Puts a white rim around the black drawing so that it shows on dark and
// light pictures alike.
void addRim(QImage& image)
{
    // The neighbours are read from a copy: in the image itself a fresh white pixel would count as
    // drawing for the next one, and the rim would spread across the picture.
    const QImage drawn = image.copy();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Whatever is painted stays as it is, white fills included; only transparent pixels
            // can become rim.
            if (qAlpha(drawn.pixel(x, y)) != 0)
                continue;
            bool nearDrawing = false;
            for (int dy = -1; dy <= 1 && !nearDrawing; ++dy)
                for (int dx = -1; dx <= 1 && !nearDrawing; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // The range tests come first, so pixel() is not asked for a point outside the
                    // image. A drawing that touches the edge has no rim on that side.
                    nearDrawing = nx >= 0 && ny >= 0 && nx < kSize && ny < kSize && qAlpha(drawn.pixel(nx, ny)) != 0;
                }
            if (nearDrawing)
                image.setPixel(x, y, qRgba(255, 255, 255, 255));
        }
}

// The arms stop two pixels short of the centre: the upper one ends at (7, 5), the lower one starts
// at (7, 9). The rim then fills the eight pixels around (7, 7) and leaves the hot spot itself
// transparent.
void drawCross(QPainter& p)
{
    p.drawLine(kCross, 0, kCross, kCross - 2);
    p.drawLine(kCross, kCross + 2, kCross, 2 * kCross);
    p.drawLine(0, kCross, kCross - 2, kCross);
    p.drawLine(kCross + 2, kCross, 2 * kCross, kCross);
}

// Expects a direction one pixel long along an axis, and the brush already set, since the head is
// filled with it. Tip (15, 1) with direction (0, -1) gives the base corners (18, 4) and (12, 4).
void arrowHead(QPainter& p, QPoint tip, QPoint direction)
{
    const QPoint side(-direction.y(), direction.x());
    p.drawPolygon(QPolygon({tip, tip - 3 * direction + 3 * side, tip - 3 * direction - 3 * side}));
}

struct CursorDrawing {
    QPoint hotSpot;
    // Gets a fresh painter with a thin black pen and no brush, so pens and brushes set in one
    // drawing do not reach another.
    std::function<void(QPainter&)> draw;
};

// The tool cursors, each a black drawing with a white rim.
QHash<QString, CursorDrawing> drawings()
{
    // Keys are in upper case because NamedCursor raises the name before it looks here.
    const QPoint cross(kCross, kCross), centre(15, 15);
    return {
        {"TARGET", {centre, [](QPainter& p) {
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPoint(15, 15), 8, 8);
             p.drawLine(15, 3, 15, 12);
             p.drawLine(15, 18, 15, 27);
             p.drawLine(3, 15, 12, 15);
             p.drawLine(18, 15, 27, 15);
         }}},
        {"DROPPER", {QPoint(2, 29), [](QPainter& p) {
             p.setPen(QPen(Qt::black, 3));
             p.drawLine(3, 28, 19, 12);
             p.setPen(Qt::black);
             p.drawEllipse(QPoint(23, 8), 5, 5);
             p.drawLine(15, 10, 21, 16);
         }}},
        {"FILL", {QPoint(22, 29), [](QPainter& p) {
             p.setBrush(Qt::white);
             p.drawPolygon(QPolygon({{10, 6}, {21, 17}, {13, 25}, {2, 14}}));
             p.drawLine(10, 6, 10, 1);
             p.setPen(QPen(Qt::black, 2));
             p.drawLine(22, 18, 22, 28);
         }}},
        {"DRAWCURSOR", {QPoint(2, 29), [](QPainter& p) {
             p.setBrush(Qt::white);
             p.drawPolygon(QPolygon({{5, 22}, {22, 5}, {26, 9}, {9, 26}}));
             p.setBrush(Qt::black);
             // The point of the pencil is the hot spot, and its other two corners are the lower
             // end of the white shaft.
             p.drawPolygon(QPolygon({{2, 29}, {5, 22}, {9, 26}}));
             p.drawLine(19, 8, 23, 12);
         }}},
        {"TEXT", {centre, [](QPainter& p) {
             p.drawLine(15, 6, 15, 24);
             p.drawLine(11, 5, 14, 5);
             p.drawLine(16, 5, 19, 5);
             p.drawLine(11, 25, 14, 25);
             p.drawLine(16, 25, 19, 25);
             p.drawLine(13, 14, 17, 14);
         }}},
        {"LINE", {cross, [](QPainter& p) {
             drawCross(p);
             p.setPen(QPen(Qt::black, 2));
             p.drawLine(17, 29, 29, 17);
         }}},
        {"DRAWRECTANGLE", {cross, [](QPainter& p) {
             drawCross(p);
             p.setBrush(Qt::NoBrush);
             p.drawRect(16, 18, 13, 10);
         }}},
        {"DRAWCIRCLE", {cross, [](QPainter& p) {
             drawCross(p);
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(16, 16, 13, 13);
         }}},
        {"DRAWBLOCK", {cross, [](QPainter& p) {
             drawCross(p);
             p.setBrush(Qt::black);
             p.drawRect(17, 17, 12, 12);
         }}},
        {"DRAWFREEFORM", {cross, [](QPainter& p) {
             drawCross(p);
             p.setPen(QPen(Qt::black, 2));
             p.drawPolyline(QPolygon({{16, 28}, {19, 20}, {23, 26}, {26, 18}, {30, 22}}));
         }}},
        {"DRAWBACKSTITCH", {cross, [](QPainter& p) {
             drawCross(p);
             p.setPen(QPen(Qt::black, 2));
             p.drawLine(17, 29, 29, 17);
             // Without a pen each square is exactly 3 by 3 pixels; a thin outline would make it 4
             // by 4.
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::black);
             for (const QPoint& hole : {QPoint(16, 27), QPoint(22, 21), QPoint(28, 15)})
                 p.drawRect(QRect(hole, QSize(3, 3)));
         }}},
        {"PANCURSOR", {centre, [](QPainter& p) {
             p.drawLine(15, 4, 15, 26);
             p.drawLine(4, 15, 26, 15);
             p.setBrush(Qt::black);
             arrowHead(p, {15, 1}, {0, -1});
             arrowHead(p, {15, 29}, {0, 1});
             arrowHead(p, {1, 15}, {-1, 0});
             arrowHead(p, {29, 15}, {1, 0});
         }}},
        {"MIRRORAREACURSOR", {cross, [](QPainter& p) {
             drawCross(p);
             p.setPen(QPen(Qt::black, 1, Qt::DotLine));
             p.drawLine(23, 16, 23, 30);
             // Back to a solid pen, or the arrows would be dotted like the axis.
             p.setPen(Qt::black);
             p.setBrush(Qt::black);
             p.drawLine(17, 23, 21, 23);
             p.drawLine(25, 23, 29, 23);
             arrowHead(p, {16, 23}, {-1, 0});
             arrowHead(p, {30, 23}, {1, 0});
         }}},
        {"FLIPAREACURSOR", {cross, [](QPainter& p) {
             drawCross(p);
             p.setPen(QPen(Qt::black, 1, Qt::DotLine));
             p.drawLine(16, 23, 30, 23);
             p.setPen(Qt::black);
             p.setBrush(Qt::black);
             p.drawLine(23, 17, 23, 21);
             p.drawLine(23, 25, 23, 29);
             arrowHead(p, {23, 16}, {0, -1});
             arrowHead(p, {23, 30}, {0, 1});
         }}},
        {"AUTOOUTLINE", {cross, [](QPainter& p) {
             drawCross(p);
             p.setBrush(Qt::NoBrush);
             p.setPen(QPen(Qt::black, 1, Qt::DotLine));
             p.drawRect(16, 16, 14, 14);
             p.setPen(Qt::black);
             p.setBrush(Qt::black);
             p.drawEllipse(19, 19, 8, 8);
         }}},
        {"GRAB", {centre, [](QPainter& p) {
             p.setBrush(Qt::white);
             for (int finger = 0; finger < 4; ++finger)
                 p.drawEllipse(9 + 4 * finger, 7, 4, 7);
             p.drawEllipse(4, 14, 6, 6);
             // Painted after the fingers and thumb, so that its white fill covers their inner
             // ends.
             p.drawRoundedRect(8, 11, 17, 15, 4, 4);
             p.setPen(Qt::white);
             // Wipes out the upper outline of the palm where the fingers join it.
             p.drawLine(10, 11, 23, 11);
         }}},
    };
}

QCursor buildCursor(const CursorDrawing& drawing)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the rim depends on untouched ones having alpha 0.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before addRim works on the image's pixels.
        QPainter p(&image);
        // Smoothed edges would leave half-transparent pixels, which addRim takes for drawing.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::black);
        drawing.draw(p);
    }
    addRim(image);
    return QCursor(QPixmap::fromImage(image), drawing.hotSpot.x(), drawing.hotSpot.y());
}

} // namespace

void SetBusy(bool busy)
{
    // Repeated calls with the same value stop here, so at most one override cursor is pushed:
    // after two SetBusy(true), a single SetBusy(false) takes it away.
    if (busy == busyShown)
        return;
    busyShown = busy;
    // Without a GUI application, or with none at all, only the flag changes; IsBusy still answers.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

bool IsBusy()
{
    return busyShown;
}

namespace {
// Built cursors hold pixmaps, which go before the application object does.
QHash<QString, QCursor>* builtCursors = nullptr;
void releaseCursors()
{
    delete builtCursors;
    // The null pointer makes a later NamedCursor start a new table rather than use the deleted
    // one.
    builtCursors = nullptr;
}
} // namespace

QCursor NamedCursor(const QString& name)
{
    const QString key = name.toUpper();
    if (builtCursors) {
        const auto found = builtCursors->constFind(key);
        if (found != builtCursors->constEnd())
            return *found;
    }
    static const QHash<QString, CursorDrawing> all = drawings();
    const auto drawing = all.constFind(key);
    // Unknown names are not stored, so the table holds drawn cursors only.
    if (drawing == all.constEnd())
        return QCursor(Qt::ArrowCursor);
    if (!builtCursors) {
        builtCursors = new QHash<QString, QCursor>;
        // Registered once for each table made; Qt runs it while the application object is being
        // destroyed.
        qAddPostRoutine(releaseCursors);
    }
    return *builtCursors->insert(key, buildCursor(*drawing));
}

} // namespace platform
