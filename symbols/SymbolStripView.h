#pragma once
// The scroll box that shows the symbol strip.
#include "symbols/SymbolStripCells.h"
#include <QAbstractScrollArea>

// The scroll box of the symbol strip. It paints only the cells in sight, each
// time they come into sight, so a strip of any length costs what the box
// shows; the strip may be wider than any widget could be.
class SymbolStripView : public QAbstractScrollArea {
public:
    explicit SymbolStripView(QWidget* parent = nullptr);

    // Shows these cells from now on, scrolled as before as far as they reach.
    void SetCells(SymbolStripCells cells);
    const SymbolStripCells& Cells() const { return cells_; }
    // The side of the largest cell the box shows whole above its scroll bar.
    int CellRoom() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBars();
    SymbolStripCells cells_;
};
