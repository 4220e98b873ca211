#pragma once
// The list dump window that lists the chart's back stitches.
#include "app/ListDumpForm.h"

// The list dump's window with one line per back stitch.
class TBackStitchListForm : public TListDumpForm {
    Q_OBJECT
public:
    explicit TBackStitchListForm(QWidget* parent = nullptr) : TListDumpForm("BackStitchListForm", true, false, parent) {}
};
