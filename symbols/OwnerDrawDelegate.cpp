#include "OwnerDrawDelegate.h"
#include "platform/Bitmap.h"
#include <QPainter>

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
    return {option.rect.width(), itemHeight_};
}

void OwnerDrawDelegate::PaintItem(QPainter& painter, const QRect& rect, int index, bool selected, const DrawItem& draw)
{
    if (rect.width() <= 0 || rect.height() <= 0 || !draw)
        return;
    platform::Bitmap picture(rect.width(), rect.height());
    {
        platform::Canvas canvas(picture);
        draw(canvas, index, QRect(0, 0, rect.width(), rect.height()), selected);
    }
    painter.drawImage(rect.topLeft(), picture.Image());
}
