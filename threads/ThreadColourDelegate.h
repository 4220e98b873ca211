#pragma once
// Paints the rows of a list of thread colours: the row filled with the
// thread's colour and, after two blanks, its text on one vertically centred
// line, white for a dark thread and otherwise in the colour that reads on the
// row's colour (TextColourOn). Selection does not change
// a row's colours. The colour value and the dark flag are the item's data
// under ColourRole and DarkRole.
#include <QString>
#include <QStyledItemDelegate>
#include <cstdint>

class QListWidget;

class ThreadColourDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int ColourRole = Qt::UserRole + 1;
    static constexpr int DarkRole = Qt::UserRole + 2;
    // What comes before each row's text.
    static inline const QString Indent = QStringLiteral("  ");

    ThreadColourDelegate(int itemHeight, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The width a list painted by this delegate needs to show its longest
    // row whole beside its vertical scroll bar.
    static int ListWidthFor(const QListWidget* list);

    // One row, as the lists and the closed drop-down lists draw it.
    static void PaintItem(QPainter& painter, const QRect& rect, const QString& text, int32_t colour, bool dark);

private:
    int itemHeight_;
};
