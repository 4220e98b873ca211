#pragma once
// The list dump window that lists the threads of the floss range.
#include "app/ListDumpForm.h"

// The list dump's window with one line per thread of the floss range.
class TDMCListForm : public TListDumpForm {
    Q_OBJECT
public:
    explicit TDMCListForm(QWidget* parent = nullptr) : TListDumpForm("DMCListForm", false, true, parent) {}
};
