#pragma once
// An owner-drawn list box of the library dialogs: each row is drawn by its
// form on a canvas the size of the row, in the list's font, and each row's height is measured by
// the form when the row is added (rows of varying height), or fixed.
#include "platform/Canvas.h"
#include <QListWidget>
#include <functional>

class LibraryListBox : public QListWidget {
    Q_OBJECT
public:
    // Draws row `index` in `rect` (the whole picture of the row).
    using DrawItem = std::function<void(platform::Canvas& canvas, int index, const QRect& rect, bool selected)>;
    // The height of row `index`, asked once when the row is added.
    using MeasureItem = std::function<int(int index)>;

    // The standard row height of a list box with the forms' 8-point font.
    static constexpr int StandardItemHeight = 13;

    LibraryListBox(DrawItem draw, MeasureItem measure, QWidget* parent);

    void AddItem(const QString& text);
    int ItemHeight(int index) const;
    // The row under a point of the list; -1 below the last row.
    int ItemAt(QPoint point) const;
    // Draws row `index` as the list shows it, on a picture of its size at
    // the screen's resolution; the canvas starts with the list's font.
    QImage RowPicture(int index, bool selected) const;
    platform::FontSpec ListFont() const;

private:
    DrawItem draw_;
    MeasureItem measure_;
};
