#include "editor/library/LibraryListBox.h"
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(const LibraryListBox& list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (option.rect.width() <= 0 || option.rect.height() <= 0)
            return;
        const platform::Bitmap row = list_.RowPicture(index.row(), (option.state & QStyle::State_Selected) != 0);
        painter->drawImage(option.rect.topLeft(), row.Image());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {option.rect.width(), list_.ItemHeight(index.row())};
    }

private:
    const LibraryListBox& list_;
};

} // namespace

LibraryListBox::LibraryListBox(DrawItem draw, MeasureItem measure, QWidget* parent)
    : QListWidget(parent), draw_(std::move(draw)), measure_(std::move(measure))
{
    setItemDelegate(new RowDelegate(*this, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void LibraryListBox::AddItem(const QString& text)
{
    auto* row = new QListWidgetItem(text, this);
    // A name too long for its row ends in "…" there; the whole name shows as its tip.
    row->setToolTip(text);
    const int height = measure_ ? measure_(count() - 1) : StandardItemHeight;
    row->setData(Qt::UserRole, height);
}

int LibraryListBox::ItemHeight(int index) const
{
    const QListWidgetItem* row = item(index);
    return row ? row->data(Qt::UserRole).toInt() : StandardItemHeight;
}

int LibraryListBox::ItemAt(QPoint point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

platform::Bitmap LibraryListBox::RowPicture(int index, bool selected) const
{
    platform::Bitmap picture(std::max(1, viewport()->width()), std::max(1, ItemHeight(index)));
    if (draw_) {
        platform::Canvas canvas(picture);
        draw_(canvas, index, QRect(0, 0, picture.Width(), picture.Height()), selected);
    }
    return picture;
}
