#pragma once
// A scroll area with its frame drawn whole at every desktop scale. A scroll
// area's own frame is a line on its last column and row, which its view and
// scroll bars cover at a fractional scale (150 %): they are placed by their
// rounded screen pixels, one more than they take. Here the frame is drawn
// by a box around the scroll area as a band a pixel wide inside the box
// (DrawFrameInside), which keeps a whole screen pixel of it in sight.
#include <QWidget>

class QScrollArea;

namespace platform {

class FramedScrollArea : public QWidget {
    Q_OBJECT
public:
    explicit FramedScrollArea(QWidget* parent = nullptr);
    // The scroll area inside the frame (frameless itself).
    QScrollArea* Area() const { return area_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QScrollArea* area_;
};

} // namespace platform
