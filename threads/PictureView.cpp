#include "threads/PictureView.h"
#include <QMouseEvent>
#include <QPainter>

PictureView::PictureView(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void PictureView::PictureChanged()
{
    resize(Picture.Width(), Picture.Height());
    update();
}

void PictureView::paintEvent(QPaintEvent*)
{
    if (Picture.Empty())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, Picture.Image());
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event->button(), event->position().toPoint().x(), event->position().toPoint().y());
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(event->position().toPoint().x(), event->position().toPoint().y());
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp)
        OnMouseUp(event->button(), event->position().toPoint().x(), event->position().toPoint().y());
}
