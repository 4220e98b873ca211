#pragma once
// A palette list of the back-stitch windows: one row per entry, filled with
// the entry's colour and showing its name in white on dark colours; a
// selected row looks the same.
#include "common/Stitchstructures.h"
#include <QListWidget>
#include <functional>
#include <vector>

class PaletteList : public QListWidget {
    Q_OBJECT
public:
    PaletteList(int itemHeight, QWidget* parent = nullptr);

    // Replaces the rows by the palette's names, in order.
    void Fill(const std::vector<ColourData>& palette);
    // The first selected row, -1 when none.
    int FirstSelected() const;
    // Selects a row and scrolls it to the top.
    void SelectAtTop(int row);
    // Scrolls the selected row to the top.
    void SelectedToTop();
    std::function<void()> OnDblClick;

    // As wide as the longest name needs, with the room of the scroll bar, in the list's font.
    QSize minimumSizeHint() const override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
