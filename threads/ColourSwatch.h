#pragma once
// A framed rectangle filled with one colour, as the forms show a thread or
// fabric colour; a mouse release over it runs OnMouseUp (the end of a press a
// menu or another window took over is none).
#include <QWidget>
#include <cstdint>
#include <functional>

class ColourSwatch : public QWidget {
    Q_OBJECT
public:
    explicit ColourSwatch(QWidget* parent = nullptr);

    void SetColour(int32_t colour);   // a colour value
    int32_t Colour() const { return colour_; }

    std::function<void(Qt::MouseButton)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int32_t colour_ = 0xFFFFFF;
};
