#pragma once
// The picture area of the range editor: a drawing surface as large as the
// control, which the editor paints (the zoomed picture, the rubber band) and
// the control shows. Presses, moves and releases reach the editor in the
// control's own coordinates.
#include <QImage>
#include <QWidget>
#include <functional>

class RangePictureArea : public QWidget {
    Q_OBJECT
public:
    explicit RangePictureArea(QWidget* parent = nullptr);

    QImage Surface;

    // Inverts every other pixel of the outline of the rectangle spanned by two
    // points (left and top edges included, right and bottom excluded), so
    // drawing the same band twice leaves the surface as it was.
    void InvertFocusRect(const QPoint& a, const QPoint& b);

    std::function<void(Qt::MouseButton, const QPoint&)> OnMouseDown;
    std::function<void(const QPoint&)> OnMouseMove;
    std::function<void(Qt::MouseButton, const QPoint&)> OnMouseUp;
    std::function<void()> OnResize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
