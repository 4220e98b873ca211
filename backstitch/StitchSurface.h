#pragma once
// The drawing surface of the back-stitch windows: shows its own bitmap, which
// the window sizes to the control and draws on, and passes the mouse on
// through handler slots the window fills and swaps as its tools change.
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <QWidget>
#include <functional>

class StitchSurface : public QWidget {
    Q_OBJECT
public:
    explicit StitchSurface(QWidget* parent = nullptr);

    platform::Bitmap Picture;
    // Sizes the bitmap to the control (new area white), at the screen's resolution.
    void FitPicture();
    void Repaint() { update(); }
    // Where set, draws the control straight onto the screen instead of the
    // picture, at the screen's own resolution (the rulers' marks and numbers
    // as sharp at 150 % as the window's texts).
    std::function<void(platform::Canvas& canvas)> Paint;

    using MouseHandler = std::function<void(Qt::MouseButton button, int x, int y)>;
    MouseHandler OnMouseDown, OnMouseUp;
    std::function<void(int x, int y)> OnMouseMove;
    std::function<void()> OnDblClick;
    // A left press and release inside the control; the second click of a double click is none.
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool leftPressed_ = false;
    // The button whose press the surface took, and whether that press was
    // given up: another button pressed while it was held, or a menu or
    // another window taking the mouse. A press given up is no click and has
    // no release, and the surface takes no press or release until every
    // button is up.
    Qt::MouseButton held_ = Qt::NoButton;
    bool givenUp_ = false;
};
