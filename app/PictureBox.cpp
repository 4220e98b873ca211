#include "app/PictureBox.h"
#include "platform/Colour.h"
#include <QPaintEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::ShowPicture(const platform::Bitmap& picture)
{
    shown_ = &picture;
    PictureChanged();
}

void PictureBox::PictureChanged()
{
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
    update();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    const platform::Bitmap& picture = Shown();
    if (picture.Empty())
        return;
    // Only the part in sight is drawn, straight from the picture: a copy of
    // the whole for the screen would hold a large chart twice.
    const int scale = picture.Scale();
    const QRect whole(0, 0, picture.Width(), picture.Height());
    const QRect target = Stretch ? rect() : event->rect() & whole;
    const QRect source = Stretch ? QRect(0, 0, picture.Image().width(), picture.Image().height())
                                 : QRect(target.topLeft() * scale, target.size() * scale);
    if (target.isEmpty())
        return;
    if (!transparent_) {
        // Nothing to change in what is drawn: no copy, not even of the part.
        QPainter painter(this);
        painter.drawImage(QRectF(target), picture.Image(), QRectF(source));
        return;
    }
    QImage part = picture.Image().copy(source).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = platform::toQRgb(transparentColour_) & 0xFFFFFF;
    for (int y = 0; y < part.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
            if ((row[x] & 0xFFFFFF) == key)
                row[x] = 0;
    }
    part.setDevicePixelRatio(scale);
    QPainter painter(this);
    painter.drawImage(target, part);
}
