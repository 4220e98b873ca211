#include "threads/ThreadColourDelegate.h"
#include "platform/Colour.h"
#include "threads/ColourMaths.h"
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

ThreadColourDelegate::ThreadColourDelegate(int itemHeight, QObject* parent)
    : QStyledItemDelegate(parent), itemHeight_(itemHeight)
{
}

void ThreadColourDelegate::PaintItem(QPainter& painter, const QRect& rect, const QString& text, int32_t colour,
                                     bool dark)
{
    painter.save();
    painter.fillRect(rect, QColor::fromRgb(platform::toQRgb(colour)));
    painter.setPen(QColor::fromRgb(platform::toQRgb(TextColourOn(colour, dark))));
    // A name longer than its row ends in "…" (the list shows it whole as the row's tip).
    const QString shown = painter.fontMetrics().elidedText(Indent + text, Qt::ElideRight, rect.width());
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

void ThreadColourDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    PaintItem(*painter, option.rect, index.data(Qt::DisplayRole).toString(), index.data(ColourRole).toInt(),
              index.data(DarkRole).toBool());
}

QSize ThreadColourDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Never lower than its text in the list's font.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(),
                 std::max(itemHeight_, option.fontMetrics.height() + 2));
}

int ThreadColourDelegate::ListWidthFor(const QListWidget* list)
{
    const QFontMetrics metrics = list->fontMetrics();
    int widest = 0;
    for (int row = 0; row < list->count(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(Indent + list->item(row)->text()));
    // A little room after the last letter, as the rows' text is drawn.
    return widest + metrics.horizontalAdvance(QLatin1Char(' ')) + 2 * list->frameWidth() +
           list->verticalScrollBar()->sizeHint().width();
}
