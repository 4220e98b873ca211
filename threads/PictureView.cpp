/*
 * Shows a bitmap in a widget, either as its stored pixels or by running the kept drawing again.
 * Draw() fills Picture and remembers both the drawing and the image's cache key; paintEvent()
 * compares that key to choose between the two ways. Mouse events are passed on to whichever
 * callbacks are set.
 */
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

void PictureView::Draw(int width, int height, std::function<void(platform::Canvas&)> drawing)
{
    Picture = platform::Bitmap(width, height);
    {
        // The inner scope ends the canvas before the image's key is taken below.
        platform::Canvas canvas(Picture);
        drawing(canvas);
    }
    drawing_ = std::move(drawing);
    drawnKey_ = Picture.Image().cacheKey();
    PictureChanged();
}

void PictureView::paintEvent(QPaintEvent*)
{
    if (Picture.Empty())
        return;
    // A QImage gets a new cache key when its pixels change, so a picture altered after Draw()
    // fails this test and is shown as stored.
    if (drawing_ && Picture.Image().cacheKey() == drawnKey_ && devicePixelRatioF() != 1) {
        platform::Canvas canvas(this, 96);
        canvas.Painter().setClipRect(0, 0, Picture.Width(), Picture.Height());
        canvas.brush = platform::Brush{0xFFFFFF, platform::BrushStyle::Solid};
        canvas.FillRect(0, 0, Picture.Width(), Picture.Height());
        drawing_(canvas);
        return;
    }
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
