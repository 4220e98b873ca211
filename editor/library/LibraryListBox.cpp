#include "editor/library/LibraryListBox.h"
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <QStyledItemDelegate>

namespace {

class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(const LibraryListBox& list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (option.rect.width() <= 0 || option.rect.height() <= 0)
            return;
        const QImage row = list_.RowPicture(index.row(), (option.state & QStyle::State_Selected) != 0);
        painter->drawImage(option.rect.topLeft(), row);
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
    // A row is at least as tall as a line of the list's text.
    const int height = std::max(measure_ ? measure_(count() - 1) : StandardItemHeight, fontMetrics().height() + 2);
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

QImage LibraryListBox::RowPicture(int index, bool selected) const
{
    // Drawn at the screen's own resolution, at any desktop scale (150 % among
    // them): the canvas's painter scales the drawing, so texts and lines are
    // as sharp as the list's own, not a picture enlarged to the screen.
    const QSize size(std::max(1, viewport()->width()), std::max(1, ItemHeight(index)));
    const qreal ratio = viewport()->devicePixelRatioF();
    QImage picture((QSizeF(size) * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    if (draw_) {
        platform::Canvas canvas(&picture, 96);   // the screen's resolution, as a picture's canvas has
        canvas.font = ListFont();
        draw_(canvas, index, QRect(QPoint(0, 0), size), selected);
    }
    return picture;
}

platform::FontSpec LibraryListBox::ListFont() const
{
    // The list's own font, as the desktop (or its style sheet) gives it.
    const QFont own = font();
    platform::FontSpec spec;
    spec.Name = own.family();
    if (own.pointSize() > 0)
        spec.Size = own.pointSize();
    else
        spec.Height = own.pixelSize();
    spec.Bold = own.bold();
    spec.Italic = own.italic();
    return spec;
}
