/*
 * Hands item painting to a delegate and mouse presses to a callback, and translates between points
 * and item positions.
 */
#include "symbols/OwnerDrawList.h"
#include <QMouseEvent>

OwnerDrawList::OwnerDrawList(int itemHeight, OwnerDrawDelegate::DrawItem draw, QWidget* parent)
    : QListWidget(parent)
{
    setItemDelegate(new OwnerDrawDelegate(itemHeight, std::move(draw), this));
    // The view may measure one item for all, as their heights agree.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    // Items are as wide as the list: there is nothing to scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int OwnerDrawList::ItemAt(QPoint point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

QPoint OwnerDrawList::ItemPoint(int index) const
{
    return visualItemRect(item(index)).center();
}

void OwnerDrawList::mousePressEvent(QMouseEvent* event)
{
    // The list handles the press first, so its selection is up to date when the callback runs.
    QListWidget::mousePressEvent(event);
    if (OnMouseDown)
        OnMouseDown(event->button(), event->position().toPoint());
}
