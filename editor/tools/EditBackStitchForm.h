#pragma once
// "Edit Back Stitch": the two ends of a back stitch typed as numbers. The
// caller sets the caption and the four texts and reads them back on OK.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TEditBackStitchForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditBackStitchForm(QWidget* owner);

    QLineEdit *StartX = nullptr, *StartY = nullptr, *EndX = nullptr, *EndY = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;
};
