/*
 * Paints a drop-down's items and its closed field through one drawing function, handed to the
 * delegate for the open list and kept for paintEvent.
 */
#include "symbols/OwnerDrawCombo.h"
#include <QStyleOptionComboBox>
#include <QStylePainter>

OwnerDrawCombo::OwnerDrawCombo(int itemHeight, OwnerDrawDelegate::DrawItem draw, QWidget* parent)
    : QComboBox(parent), draw_(draw)
{
    // draw_ has taken its copy by now; moving draw any earlier would leave the closed field
    // nothing to draw with.
    setItemDelegate(new OwnerDrawDelegate(itemHeight, std::move(draw), this));
}

void OwnerDrawCombo::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    OwnerDrawDelegate::PaintItem(painter, field, currentIndex(), false, draw_);
}
