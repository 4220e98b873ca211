#pragma once
// The list dump window that lists the entries of the used-thread key.
#include "app/ListDumpForm.h"

// The list dump's window with one line per entry of the used-thread key.
class TPaletteListForm : public TListDumpForm {
    Q_OBJECT
public:
    explicit TPaletteListForm(QWidget* parent = nullptr) : TListDumpForm("PaletteListForm", true, true, parent) {}
};
