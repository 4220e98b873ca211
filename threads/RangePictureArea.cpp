/*
 * Shows an image that its owner paints and forwards mouse and resize events to optional callbacks.
 * Surface is not resized here; OnResize gives the owner the chance to do so. InvertFocusRect()
 * changes Surface itself and then asks for a repaint.
 */
#include "threads/RangePictureArea.h"
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <set>
#include <utility>

RangePictureArea::RangePictureArea(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void RangePictureArea::InvertFocusRect(const QPoint& a, const QPoint& b)
{
    // The points may come in either order, as a drag can go in any direction.
    const int left = std::min(a.x(), b.x()), right = std::max(a.x(), b.x());
    const int top = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y());
    if (right <= left || bottom <= top || Surface.isNull())
        return;
    // Each outline pixel once, so shared corners are not inverted twice.
    std::set<std::pair<int, int>> outline;
    for (int x = left; x < right; ++x) {
        outline.insert({x, top});
        outline.insert({x, bottom - 1});
    }
    for (int y = top; y < bottom; ++y) {
        outline.insert({left, y});
        outline.insert({right - 1, y});
    }
    for (const auto& [x, y] : outline) {
        // The pattern depends on the surface position alone, so a second call hits the same
        // pixels. Points (2,1) and (5,4) give eight outline pixels, of which four have an even
        // sum.
        if ((x + y) % 2 != 0 || x < 0 || y < 0 || x >= Surface.width() || y >= Surface.height())
            continue;
        // The cast needs a Surface with 32 bits per pixel; the mask leaves the top byte, alpha,
        // unchanged.
        QRgb* row = reinterpret_cast<QRgb*>(Surface.scanLine(y));
        row[x] ^= 0x00FFFFFF;
    }
    update();
}

void RangePictureArea::paintEvent(QPaintEvent*)
{
    if (Surface.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, Surface);
}

void RangePictureArea::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event->button(), event->position().toPoint());
}

void RangePictureArea::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(event->position().toPoint());
}

void RangePictureArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp)
        OnMouseUp(event->button(), event->position().toPoint());
}

void RangePictureArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (OnResize)
        OnResize();
}
