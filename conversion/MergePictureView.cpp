/*
 * Draws the visible stitches of a magnified picture and passes mouse events on to callbacks. Show
 * stores the picture pointer, scale and pan and asks for a repaint; paintEvent then has TargetRect
 * place the whole picture and works back from that rectangle to the stitches inside the view. The
 * mouse handlers change none of this state themselves.
 */
#include "conversion/MergePictureView.h"
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

MergePictureView::MergePictureView(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void MergePictureView::Show(const platform::Bitmap* picture, int scale, int panX, int panY)
{
    picture_ = picture;
    // paintEvent divides by the scale, so it must never be 0.
    scale_ = std::max(1, scale);
    panX_ = panX;
    panY_ = panY;
    update();
}

QRect MergePictureView::TargetRect(QSize view, QSize picture, int scale, int panX, int panY)
{
    int left = -panX * scale, top = -panY * scale;
    int right = left + picture.width() * scale, bottom = top + picture.height() * scale;
    if (left > 0) {
        left = 0;
        right = picture.width() * scale;
    }
    if (top > 0) {
        top = 0;
        bottom = picture.height() * scale;
    }
    // Example: 40 stitches at scale 4 are 160 pixels wide; in a view of 100 a pan of 30 gives left
    // = -120 and right = 40, which is moved to right = 100 and left = -60. A picture narrower than
    // the view ends up against its right edge.
    if (right < view.width()) {
        right = view.width();
        left = view.width() - picture.width() * scale;
    }
    if (bottom < view.height()) {
        bottom = view.height();
        top = view.height() - picture.height() * scale;
    }
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void MergePictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!picture_ || picture_->Empty())
        return;
    const int w = picture_->Width(), h = picture_->Height();
    const QRect target = TargetRect(size(), QSize(w, h), scale_, panX_, panY_);
    // The stitches that fall inside the view, and where they go.
    const int x0 = std::clamp(-target.left() / scale_, 0, w);
    const int y0 = std::clamp(-target.top() / scale_, 0, h);
    // Rounded up so that a stitch only partly in view is still drawn; the lower bound x0 keeps the
    // width from going negative.
    const int x1 = std::clamp((width() - target.left() + scale_ - 1) / scale_, x0, w);
    const int y1 = std::clamp((height() - target.top() + scale_ - 1) / scale_, y0, h);
    if (x1 <= x0 || y1 <= y0)
        return;
    const QRect source(x0, y0, x1 - x0, y1 - y0);
    const QRect drawn(target.left() + x0 * scale_, target.top() + y0 * scale_, source.width() * scale_,
                      source.height() * scale_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(drawn, picture_->Image(), source);
}

void MergePictureView::mousePressEvent(QMouseEvent* event)
{
    // The left button picks a colour or drags the pictures; no other does.
    if (OnMouseDown && event->button() == Qt::LeftButton)
        OnMouseDown(this, event->position().toPoint().x(), event->position().toPoint().y());
}

void MergePictureView::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(this, event->position().toPoint().x(), event->position().toPoint().y());
}

void MergePictureView::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp && event->button() == Qt::LeftButton)
        OnMouseUp(this, event->position().toPoint().x(), event->position().toPoint().y());
}

void MergePictureView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is a double click followed by a second button press.
    if (OnDoubleClick)
        OnDoubleClick(this);
    // Qt delivers the second press of a double click as this event instead of a press, so
    // OnMouseDown would otherwise miss it.
    mousePressEvent(event);
}
