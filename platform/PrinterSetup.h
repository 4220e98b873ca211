#pragma once
// The printer set-up dialog: which printer the document goes to, its paper
// and its orientation. It only sets the printer up; nothing is printed from it.
#include <QDialog>

class QButtonGroup;
class QComboBox;
class QDialogButtonBox;
class QRadioButton;

namespace platform {

class PrinterSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrinterSetupDialog(QWidget* parent = nullptr);

    // The choices go to the program's printer when the dialog is accepted.
    void accept() override;

    QComboBox *PrinterName = nullptr, *PaperSize = nullptr;
    QRadioButton *Portrait = nullptr, *Landscape = nullptr;
    QDialogButtonBox* Buttons = nullptr;

private:
    // The papers the chosen printer takes, the current one selected.
    void FillPaperSizes();
};

} // namespace platform
