#pragma once
// "De-Register Thread Range": lists the registered floss ranges, takes them
// off by a double click (undoable, last first) and on OK rewrites the
// settings file's [ThreadSettings] section from the ranges kept. The range
// files stay on disk; the supplied ranges and the current range stay.
//
//   TDeleteThreadRangeForm form(owner);    // reads the settings file
//   if (platform::ShowModal(form) == platform::mrOk) ... read the range paths and CurrentRange again
#include "threads/RangeRegistry.h"
#include <QDialog>
#include <vector>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TDeleteThreadRangeForm : public QDialog {
    Q_OBJECT
public:
    explicit TDeleteThreadRangeForm(QWidget* owner);

    std::vector<threadfile> Ranges;    // the ranges kept; entry p is settings entry p + 3
    std::vector<threadfile> Removed;   // the undo list, the last removed last
    int32_t CurrentRange = 0;          // follows the current range through removals and undos

    void FormCreate();
    void FillRangeList();

    // Handlers, named as the form's events.
    void RangeListDblClick();
    void RangeListClick();
    void UndoButtonClick();
    void OKButtonClick();

    QPlainTextEdit* NoteText = nullptr;
    QListWidget* RangeList = nullptr;
    QToolButton* UndoButton = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;

    void setVisible(bool visible) override;

private:
    // The note as large as its text in the font shown, the list and the
    // buttons below it, the window around them.
    void FitToNote();
};
