#include "app/PictureBox.h"
#include "platform/Colour.h"
#include <QBitmap>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::PictureChanged()
{
    dirty_ = true;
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
    dirty_ = true;
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    // The shown copy is made when it is painted, so a picture that changes
    // several times within one command is converted once.
    if (dirty_) {
        dirty_ = false;
        shown_ = Picture.Empty() ? QPixmap() : QPixmap::fromImage(Picture.Image());
        if (transparent_ && !shown_.isNull()) {
            const QRgb key = platform::toQRgb(transparentColour_);
            QBitmap mask = QBitmap::fromImage(Picture.Image().createMaskFromColor(key, Qt::MaskInColor));
            mask.setDevicePixelRatio(Picture.Scale());
            shown_.setMask(mask);
        }
    }
    if (shown_.isNull())
        return;
    QPainter painter(this);
    if (Stretch)
        painter.drawPixmap(rect(), shown_);
    else
        painter.drawPixmap(0, 0, shown_);
}
