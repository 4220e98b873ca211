/*
 * Draws a list of colours as a fixed-width grid of squares and maps a position back to a colour's
 * index. SetColours sizes the widget, while painting and IndexAt rest on the same PerRow and Pitch
 * arithmetic, so they must change together.
 */
#include "threads/SwatchGrid.h"
#include "platform/Colour.h"
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

SwatchGrid::SwatchGrid(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void SwatchGrid::SetColours(std::vector<int32_t> colours)
{
    colours_ = std::move(colours);
    const qint64 rows = qint64(colours_.size()) / PerRow + 1;
    resize(PerRow * Pitch, int(std::min<qint64>(rows * Pitch, QWIDGETSIZE_MAX)));
    update();
}

int SwatchGrid::IndexAt(int x, int y) const
{
    // Division truncates toward zero, so without this test x = -3 would fall in column 0.
    if (x < 0 || y < 0 || x >= PerRow * Pitch)
        return -1;
    // (25, 12) is row 1, column 2: index 17.
    const qint64 index = qint64(y / Pitch) * PerRow + x / Pitch;
    return index < qint64(colours_.size()) ? int(index) : -1;
}

QSize SwatchGrid::sizeHint() const
{
    return QSize(PerRow * Pitch, Pitch);
}

void SwatchGrid::paintEvent(QPaintEvent* event)
{
    const QRect shown = event->rect() & rect();
    if (shown.isEmpty())
        return;
    QPainter painter(this);
    painter.fillRect(shown, Qt::white);
    const qint64 first = qint64(shown.top() / Pitch) * PerRow;
    // The row holding the last visible pixel counts whole: bottom 19 ends at 30, or at the last
    // colour.
    const qint64 end = std::min<qint64>(qint64(shown.bottom() / Pitch + 1) * PerRow, qint64(colours_.size()));
    for (qint64 k = first; k < end; ++k)
        painter.fillRect(int(k % PerRow) * Pitch, int(k / PerRow) * Pitch, Side, Side,
                         QColor(platform::toQRgb(colours_[size_t(k)])));
}

void SwatchGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(event->position().toPoint().x(), event->position().toPoint().y());
}
