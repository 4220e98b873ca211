#pragma once
// A picture on a form: shows a bitmap at one pixel per pixel, sized to it, or
// stretched over the control. While Transparent is set, the pixels of
// TransparentColour show the form beneath them; the bitmap itself keeps them.
// The bitmap is the box's own, or one owned elsewhere that the box only shows.
#include "platform/Bitmap.h"
#include <QWidget>
#include <cstdint>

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
    void SetTransparent(bool transparent, int32_t colour);
    bool Transparent() const { return transparent_; }
    int32_t TransparentColour() const { return transparentColour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool transparent_ = false;
    int32_t transparentColour_ = 0xFFFFFF;
    const platform::Bitmap* shown_ = nullptr;   // owned elsewhere
};
