#pragma once
// Colours shown as small squares on a white ground, fifteen a row, each
// square 8 pixels a side on a pitch of 10, the grid a row deeper than its
// colours fill: a range's threads and their blends are shown alike. Only the
// rows in sight are drawn, so a long list of blends holds no picture of its
// own. A form follows the mouse over it through OnMouseMove (the position in
// the grid's pixels). However many its colours, the grid scrolls inside the
// box that holds it: it asks the window for the width of its columns and a
// row (its size hint), never for room to show them all (the thousands of
// blends of a range would take the whole screen's height, and the window
// onto a scrolling page).
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class SwatchGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int PerRow = 15, Pitch = 10, Side = 8;

    explicit SwatchGrid(QWidget* parent = nullptr);

    // Shows `colours` (colour values) and sizes the control to the grid.
    void SetColours(std::vector<int32_t> colours);
    // The index of the colour whose square, with the gap after it, holds
    // (x, y); -1 where there is none.
    int IndexAt(int x, int y) const;
    QSize sizeHint() const override;

    std::function<void(int x, int y)> OnMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::vector<int32_t> colours_;
};
