#include "app/PictureBox.h"
#include "platform/Colour.h"
#include <QBitmap>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::ShowPicture(const platform::Bitmap& picture)
{
    shown_ = &picture;
    PictureChanged();
}

void PictureBox::PictureChanged()
{
    dirty_ = true;
    const platform::Bitmap& picture = Shown();
    if (AutoSize)
        resize(picture.Empty() ? QSize(0, 0) : QSize(picture.Width(), picture.Height()));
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
        const platform::Bitmap& picture = Shown();
        pixmap_ = picture.Empty() ? QPixmap() : QPixmap::fromImage(picture.Image());
        if (transparent_ && !pixmap_.isNull()) {
            const QRgb key = platform::toQRgb(transparentColour_);
            QBitmap mask = QBitmap::fromImage(picture.Image().createMaskFromColor(key, Qt::MaskInColor));
            mask.setDevicePixelRatio(picture.Scale());
            pixmap_.setMask(mask);
        }
    }
    if (pixmap_.isNull())
        return;
    QPainter painter(this);
    if (Stretch)
        painter.drawPixmap(rect(), pixmap_);
    else
        painter.drawPixmap(0, 0, pixmap_);
}
