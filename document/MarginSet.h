#pragma once
// "Set Page Margins": the four page margins of a document definition, shown
// in centimetres or inches and kept in millimetres, with a picture of the
// printer's page and an undo list of its own.
#include "common/DocumentRecords.h"
#include "common/SnapshotHistory.h"
#include <QDialog>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

class PictureView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// Whether each named margin (mm) is a number its edit shows and lies within
// the margins any paper allows. The first that is not becomes the nearest
// margin allowed (or the margin taken for a text that is no number), its edit
// shows it, and the user is told, in the units shown (mm per unit, decimals
// shown, unit name); the edit gets the focus.
struct MarginEntry {
    const char* Name;
    double& Millimetres;
    QLineEdit* Edit;
};
bool MarginsWithinBounds(std::initializer_list<MarginEntry> margins, double unitFactor, int decimals,
                         const char* unitName);
// Whether `problem` is empty; otherwise tells the user, in a box with the
// dialog's caption, that the margins leave too little of a paper, and gives
// `edit` the focus.
bool MarginsLeaveRoom(const QString& problem, QLineEdit* edit);

class TMarginSetForm : public QDialog {
    Q_OBJECT
public:
    explicit TMarginSetForm(QWidget* owner = nullptr);
    ~TMarginSetForm() override;

    printout Printout;
    // Why these margins leave too little of a paper they are used on for a
    // readable page; empty when they leave enough. Asked at OK: the dialog
    // stays open on a problem. Without it only the largest paper bounds them.
    std::function<QString(const printout&)> MarginProblem;
    static constexpr size_t UndoLimit = 100;
    SnapshotHistory<printout> UndoList{UndoLimit};   // whole-record snapshots

    // Shows the margins in the units of DisplayUnits and redraws the preview.
    void ShowMargins();
    void DrawMarginPreview();

    void FormCreate();
    void TopChange(QLineEdit* sender);
    void UnitsChange();
    void ResetButtonClick();
    void UndoButtonClick();
    void HelpButtonClick();

    PictureView* PagePreview = nullptr;
    QLineEdit *Top = nullptr, *Bottom = nullptr, *Left = nullptr, *Right = nullptr;
    QComboBox* Units = nullptr;
    QToolButton *ResetButton = nullptr, *UndoButton = nullptr;
    QPushButton *OKButton = nullptr, *HelpButton = nullptr, *CancelButton = nullptr;

protected:
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<QWidget*> rightColumn_;
};
