#include "symbols/OwnerDrawDelegate.h"
#include <QImage>
#include <QPainter>
#include <algorithm>

OwnerDrawDelegate::OwnerDrawDelegate(int itemHeight, DrawItem draw, QObject* parent)
    : QStyledItemDelegate(parent), itemHeight_(itemHeight), draw_(std::move(draw))
{
}

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    PaintItem(*painter, option.rect, index.row(), (option.state & QStyle::State_Selected) != 0, draw_);
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Never lower than a caption in the list's font.
    return {option.rect.width(), std::max(itemHeight_, option.fontMetrics.height() + 2)};
}

void OwnerDrawDelegate::PaintItem(QPainter& painter, const QRect& rect, int index, bool selected, const DrawItem& draw)
{
    if (rect.width() <= 0 || rect.height() <= 0 || !draw)
        return;
    // The item is drawn at the screen's own resolution: on a screen of ratio 2
    // a cell has twice the pixels each way, not an enlarged picture.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage picture((QSizeF(rect.size()) * ratio).toSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    {
        platform::Canvas canvas(&picture, 96);
        draw(canvas, index, QRect(0, 0, rect.width(), rect.height()), selected);
    }
    painter.drawImage(rect.topLeft(), picture);
}
