#pragma once
// An owner-drawn list box with items of one fixed height, drawn by its form
// (OwnerDrawDelegate), which also hears every mouse-down on it, whatever the
// button, with the point in the list's own coordinates.
#include "symbols/OwnerDrawDelegate.h"
#include <QListWidget>
#include <functional>

class OwnerDrawList : public QListWidget {
    Q_OBJECT
public:
    OwnerDrawList(int itemHeight, OwnerDrawDelegate::DrawItem draw, QWidget* parent);

    std::function<void(Qt::MouseButton button, QPoint point)> OnMouseDown;

    // The position of the item under a point of the list; -1 where there is
    // none (below the last item).
    int ItemAt(QPoint point) const;
    // A point inside item `index` (its centre).
    QPoint ItemPoint(int index) const;
    void Repaint() { viewport()->update(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
