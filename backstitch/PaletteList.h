#pragma once
// A palette list of the back-stitch windows: one row per entry, filled with
// the entry's colour and showing its name in white on dark colours; a
// selected row looks the same. The rows are the palette itself, read as
// they are drawn: a key of millions of colours costs the list nothing per
// row, and every row is as high as the others, so no row is measured before
// it is shown.
#include "common/Stitchstructures.h"
#include <QAbstractListModel>
#include <QFont>
#include <QListView>
#include <functional>
#include <vector>

// The palette's entries as rows: the name (also its tool tip), the colour and
// whether it is dark, made when the view asks for them.
class PaletteRows : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // The rows become the palette's entries; the palette is read, not copied,
    // and stays alive (and unchanged) until the next call.
    void Show(const std::vector<ColourData>* palette);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const std::vector<ColourData>* palette_ = nullptr;
    int rows_ = 0;
};

class PaletteList : public QListView {
    Q_OBJECT
public:
    PaletteList(int itemHeight, QWidget* parent = nullptr);

    // Shows the palette's names, in order. The palette is read as rows are
    // drawn: it stays alive, and is shown again after any change.
    void Fill(const std::vector<ColourData>& palette);
    int count() const;
    // The name shown on the row.
    QString Text(int row) const;
    // The first selected row, -1 when none.
    int FirstSelected() const;
    // Makes the row the current and only selected one.
    void setCurrentRow(int row);
    // Selects a row and scrolls it to the top.
    void SelectAtTop(int row);
    // Scrolls the selected row to the top.
    void SelectedToTop();
    std::function<void()> OnDblClick;

    // As wide as the longest name needs, with the room of the scroll bar, in the list's font.
    QSize minimumSizeHint() const override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The widest name in the list's font, found once per palette and font.
    int WidestName() const;

    PaletteRows* rows_;
    const std::vector<ColourData>* palette_ = nullptr;
    mutable int widest_ = -1;   // -1: not yet measured
    mutable QFont measuredIn_;
};
