#pragma once
// An owner-drawn drop-down list: its items, and the item shown while it is
// closed, are drawn by its form (OwnerDrawDelegate), each of one fixed height.
#include "symbols/OwnerDrawDelegate.h"
#include <QComboBox>

class OwnerDrawCombo : public QComboBox {
    Q_OBJECT
public:
    OwnerDrawCombo(int itemHeight, OwnerDrawDelegate::DrawItem draw, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OwnerDrawDelegate::DrawItem draw_;
};
