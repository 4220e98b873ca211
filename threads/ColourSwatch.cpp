/*
 * Paints one colour with a black frame and passes mouse releases to a callback; SetColour stores
 * the colour and schedules the repaint that shows it.
 */
#include "threads/ColourSwatch.h"
#include "platform/Colour.h"
#include "platform/InputRules.h"
#include "platform/PixelFrame.h"
#include <QMouseEvent>
#include <QPainter>

ColourSwatch::ColourSwatch(QWidget* parent) : QWidget(parent) {}

void ColourSwatch::SetColour(int32_t colour)
{
    colour_ = colour;
    update();
}

void ColourSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(platform::toQRgb(colour_)));
    platform::DrawFrameInside(painter, rect(), Qt::black);
}

// A release outside the rectangle is ignored, and so is one while OnMouseUp is unset.
void ColourSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    // A press a menu or another window took over is no click.
    if (OnMouseUp && rect().contains(event->position().toPoint()) && !platform::EndsADrag(*event))
        OnMouseUp(event->button());
}
