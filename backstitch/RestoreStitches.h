#pragma once
// "Restore Deleted Stitches": lists deleted back stitches, each in its
// thread's colour, and keeps which of them the user chooses to bring back.
// The back-stitch window restores the chosen ones itself.
#include "backstitch/BackStitchRecords.h"
#include <QDialog>
#include <vector>

class QKeyEvent;
class QListWidget;
class QPushButton;

class TRestoreStitchesForm : public QDialog {
    Q_OBJECT
public:
    explicit TRestoreStitchesForm(QWidget* owner = nullptr);
    ~TRestoreStitchesForm() override;

    std::vector<restorestitch> Stitches;   // one per list line, in order

    // One line per stitch: "   Start = x , y   End = x , y".
    void FillList();
    // A mouse press: inverts the choice of the line the list holds selected.
    void StitchListMouseDown();
    void InvertButtonClick();
    // The help's section on bringing deleted stitches back.
    void HelpContentsClick();

    QListWidget* StitchList = nullptr;
    QPushButton *OKButton = nullptr, *InvertButton = nullptr, *CancelButton = nullptr;

protected:
    // F1: the help's own section, not the page of the window behind.
    void keyPressEvent(QKeyEvent* event) override;
};
