#pragma once
// A picture shown at one screen pixel per picture pixel, its control sized to
// it. Forms follow the mouse over it through the three callbacks, which get
// the button and the position in picture pixels (unclamped while a drag
// carries the pointer outside).
#include "platform/Bitmap.h"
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

    std::function<void(Qt::MouseButton, int x, int y)> OnMouseDown;
    std::function<void(int x, int y)> OnMouseMove;
    std::function<void(Qt::MouseButton, int x, int y)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
