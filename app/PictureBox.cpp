#include "PictureBox.h"
#include "platform/Colour.h"
#include <QBitmap>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::PictureChanged()
{
    if (Picture.Empty()) {
        shown_ = QPixmap();
    } else {
        shown_ = QPixmap::fromImage(Picture.Image());
        if (transparent_) {
            const QColor key = QColor::fromRgb(platform::toQRgb(transparentColour_));
            shown_.setMask(QBitmap::fromImage(Picture.Image().createMaskFromColor(key.rgb(), Qt::MaskInColor)));
        }
    }
    if (AutoSize)
        resize(Picture.Empty() ? QSize(0, 0) : QSize(Picture.Width(), Picture.Height()));
    update();
}

void PictureBox::SetTransparent(bool transparent, int32_t colour)
{
    if (transparent == transparent_ && colour == transparentColour_)
        return;
    transparent_ = transparent;
    transparentColour_ = colour;
    PictureChanged();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (shown_.isNull())
        return;
    QPainter painter(this);
    if (Stretch)
        painter.drawPixmap(rect(), shown_);
    else
        painter.drawPixmap(0, 0, shown_);
}
