#pragma once
// A picture on a form: shows a bitmap at one pixel per pixel, sized to it, or
// stretched over the control. The bitmap is the box's own, or one owned
// elsewhere that the box only shows. Every pixel shows in its colour: the
// chart's fabric left unstitched shows as the fabric, as in the mock-up.
#include "platform/Bitmap.h"
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The box's own picture, shown unless ShowPicture names another.
    platform::Bitmap Picture;
    // Shows `picture`, which outlives the box, instead of its own.
    void ShowPicture(const platform::Bitmap& picture);
    // The picture shown. After changing it call PictureChanged().
    const platform::Bitmap& Shown() const { return shown_ ? *shown_ : Picture; }
    void PictureChanged();

    bool AutoSize = true;        // the control takes the picture's size
    bool Stretch = false;        // the picture fills the control

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const platform::Bitmap* shown_ = nullptr;   // owned elsewhere
};
