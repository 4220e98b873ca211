#include "backstitch/StitchSurface.h"
#include "platform/InputRules.h"
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

StitchSurface::StitchSurface(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StitchSurface::FitPicture()
{
    // The picture has the screen's own resolution: twice the pixels each way at a ratio of 2.
    const int scale = platform::DeviceScale(*this);
    if (Picture.Scale() != scale)
        Picture.Reset(std::max(width(), 0), std::max(height(), 0), scale);
    else if (Picture.Width() != width() || Picture.Height() != height())
        Picture.SetSize(std::max(width(), 0), std::max(height(), 0));
}

void StitchSurface::paintEvent(QPaintEvent*)
{
    if (Paint) {
        platform::Canvas canvas(this, 96);
        Paint(canvas);
        return;
    }
    QPainter p(this);
    if (!Picture.Empty())
        p.drawImage(0, 0, Picture.Image());
}

void StitchSurface::mousePressEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    if (givenUp_)
        return;
    if (held_ != Qt::NoButton && e->button() != held_ && (e->buttons() & held_)) {
        givenUp_ = true;
        leftPressed_ = false;
        return;
    }
    held_ = e->button();
    if (e->button() == Qt::LeftButton)
        leftPressed_ = true;
    if (OnMouseDown)
        OnMouseDown(e->button(), at.x(), at.y());
}

void StitchSurface::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    if (OnMouseMove)
        OnMouseMove(at.x(), at.y());
}

void StitchSurface::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    // (The end of a press a menu or another window took over is no click,
    // nor any release of the surface's.)
    const bool givenUp = givenUp_ || platform::EndsADrag(*e);
    if (e->buttons() == Qt::NoButton) {
        held_ = Qt::NoButton;
        givenUp_ = false;
    }
    const bool click = e->button() == Qt::LeftButton && leftPressed_ && rect().contains(at) && !givenUp;
    if (e->button() == Qt::LeftButton)
        leftPressed_ = false;
    if (givenUp)
        return;
    if (click && OnClick)
        OnClick();
    if (OnMouseUp)
        OnMouseUp(e->button(), at.x(), at.y());
}

void StitchSurface::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The double click comes in place of the second press: it runs its own
    // handler, then the press handler the double click left in force; the
    // release that follows is no click.
    const QPoint at = e->position().toPoint();
    if (givenUp_ || (held_ != Qt::NoButton && e->button() != held_ && (e->buttons() & held_))) {
        givenUp_ = true;
        leftPressed_ = false;
        return;
    }
    held_ = e->button();
    if (OnDblClick)
        OnDblClick();
    if (OnMouseDown)
        OnMouseDown(e->button(), at.x(), at.y());
}
