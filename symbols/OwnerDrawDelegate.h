#pragma once
// Paints the items of a list or a drop-down list through a drawing function
// on a canvas, as owner-drawn lists are painted: each item is drawn into a
// picture of its own size, at the screen's resolution, which is then shown in
// its place. Every item has the same height.
#include "platform/Canvas.h"
#include <QStyledItemDelegate>
#include <functional>

class OwnerDrawDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Draws item `index` in `rect` (the whole picture); `selected` when it is
    // the selected item.
    using DrawItem = std::function<void(platform::Canvas& canvas, int index, const QRect& rect, bool selected)>;

    OwnerDrawDelegate(int itemHeight, DrawItem draw, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Draws one item into a picture of `rect`'s size and shows it there.
    static void PaintItem(QPainter& painter, const QRect& rect, int index, bool selected, const DrawItem& draw);

private:
    int itemHeight_;
    DrawItem draw_;
};
