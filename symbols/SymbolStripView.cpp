/*
 * Shows the strip through two scroll bars whose values are the offset of the visible part;
 * painting asks the cells for just the exposed columns at that offset. The bars' ranges depend on
 * both the cells and the viewport's size, so a change of either goes through updateScrollBars.
 */
#include "symbols/SymbolStripView.h"
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

SymbolStripView::SymbolStripView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void SymbolStripView::SetCells(SymbolStripCells cells)
{
    cells_ = std::move(cells);
    updateScrollBars();
    viewport()->update();
}

int SymbolStripView::CellRoom() const
{
    // Room for the horizontal bar is taken off whether or not it is showing, so the answer does
    // not change as the bar comes and goes.
    return std::max(1, height() - 2 * frameWidth() - horizontalScrollBar()->sizeHint().height());
}

void SymbolStripView::updateScrollBars()
{
    const QSize area = viewport()->size();
    // A scroll bar counts in int: a strip wider than that stops there.
    const int width = int(std::min<int64_t>(cells_.Width(), INT_MAX));
    // A strip 3200 wide in an area 800 wide scrolls from 0 to 2400; one that fits gets 0, which
    // hides the bar.
    horizontalScrollBar()->setRange(0, std::max(0, width - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    horizontalScrollBar()->setSingleStep(std::max(cells_.CellSize(), 1));
    verticalScrollBar()->setRange(0, std::max(0, cells_.Height() - area.height()));
    verticalScrollBar()->setPageStep(area.height());
    verticalScrollBar()->setSingleStep(std::max(cells_.CellSize() / 4, 1));
}

void SymbolStripView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void SymbolStripView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void SymbolStripView::paintEvent(QPaintEvent* event)
{
    const QRect exposed = event->rect();
    // Summed in 64 bits, since the bar's value can be near INT_MAX.
    const int64_t left = int64_t(horizontalScrollBar()->value()) + exposed.left();
    // Past the strip's end the box shows its own background.
    const int width = int(std::clamp<int64_t>(cells_.Width() - left, 0, exposed.width()));
    if (width == 0)
        return;
    const int top = verticalScrollBar()->value();
    const platform::Bitmap part = cells_.Picture(left, width, platform::DeviceScale(*viewport()));
    QPainter painter(viewport());
    painter.drawImage(QPoint(exposed.left(), -top), part.Image());
}
