#pragma once
// The list dump window that lists the blends of the floss range.
#include "app/ListDumpForm.h"

// The list dump's window with one line per blend of the floss range.
class TBlendListForm : public TListDumpForm {
    Q_OBJECT
public:
    explicit TBlendListForm(QWidget* parent = nullptr) : TListDumpForm("BlendListForm", false, true, parent) {}
};
