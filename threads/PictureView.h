#pragma once
// A picture shown at one screen pixel per picture pixel, its control sized to
// it. Forms follow the mouse over it through the three callbacks, which get
// the button and the position in picture pixels (unclamped while a drag
// carries the pointer outside).
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <QWidget>
#include <functional>

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    // The picture. After changing it call PictureChanged(), which also sizes
    // the control to it.
    platform::Bitmap Picture;
    void PictureChanged();
    // Makes the picture a white one of `width` x `height` pixels with
    // `drawing` on it, and keeps the drawing for the screen: on a screen of
    // another scale than 1 (125 %, 150 %, 200 %) the control draws it again
    // straight onto the screen with the screen's own pixels, so its lines
    // stay one screen pixel thin and its characters as sharp as the window's
    // texts instead of an enlarged picture. The drawing reads only what the
    // form holds, so both show the same.
    void Draw(int width, int height, std::function<void(platform::Canvas&)> drawing);

    std::function<void(Qt::MouseButton, int x, int y)> OnMouseDown;
    std::function<void(int x, int y)> OnMouseMove;
    std::function<void(Qt::MouseButton, int x, int y)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(platform::Canvas&)> drawing_;
    // The picture the drawing made: a picture set or changed since then is
    // shown as it is.
    qint64 drawnKey_ = 0;
};
