#include "app/PictureBox.h"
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
    QPainter painter(this);
    painter.drawImage(QRectF(target), picture.Image(), QRectF(source));
}
