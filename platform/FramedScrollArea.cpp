/*
 * Holds a frameless scroll area inside a widget that paints the frame itself, and fits the area
 * anew at each resize.
 */
#include "platform/FramedScrollArea.h"
#include "platform/PixelFrame.h"
#include <QPainter>
#include <QScrollArea>

namespace platform {

FramedScrollArea::FramedScrollArea(QWidget* parent) : QWidget(parent), area_(new QScrollArea(this))
{
    area_->setFrameShape(QFrame::NoFrame);
}

void FramedScrollArea::paintEvent(QPaintEvent*)
{
    // The colour the style frames a scroll area with.
    QPainter painter(this);
    DrawFrameInside(painter, rect(), palette().mid().color());
}

void FramedScrollArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // One pixel stays free on each side, or the area would cover the frame.
    area_->setGeometry(rect().adjusted(1, 1, -1, -1));
}

} // namespace platform
