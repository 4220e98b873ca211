#pragma once
// "Define Page Size and Margins": the paper of the PDF document, its
// orientation, the resolution of its pictures and its four margins.
#include "common/PageSizeRecords.h"
#include "document/PageGrid.h"
#include "platform/StatusText.h"
#include <QDialog>
#include <QString>
#include <functional>

class PictureView;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TPageSizeForm : public QDialog {
    Q_OBJECT
public:
    explicit TPageSizeForm(QWidget* owner = nullptr);

    pagesizedata PageSizeData;
    double LeftMargin = 6, TopMargin = 6, RightMargin = 6, BottomMargin = 6;   // mm
    bool ShowMarginTexts = true;
    // Why these margins leave too little of a paper they are used on (this
    // dialog's paper, and the printer's, whose document shares them) for a
    // readable page; empty when they leave enough. Asked at OK: the dialog
    // stays open on a problem.
    std::function<QString(const pagesizedata&, const PageMargins&)> MarginProblem;

    // Shows the paper and the margins in the controls and draws the preview.
    void ShowPageSize();

    void FormCreate();
    void PageSizeChange();
    void MarginEditChange(QLineEdit* sender);
    void ResolutionClick();

    PictureView* PagePreview = nullptr;
    QLabel* PageSizeCaption = nullptr;
    platform::StatusText* PaperSizeLabel = nullptr;   // the paper's size, and the margins' overlap
    QComboBox* PageSize = nullptr;
    QGroupBox* Orientation = nullptr;
    QButtonGroup* OrientationButtons = nullptr;
    QGroupBox* MarginsGroup = nullptr;
    QLineEdit *LeftEdit = nullptr, *RightEdit = nullptr, *TopEdit = nullptr, *BottomEdit = nullptr;
    QComboBox* Units = nullptr;
    QGroupBox* Resolution = nullptr;
    QButtonGroup* ResolutionButtons = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;

protected:
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double UnitFactor() const;
    // The margins' unit as the user is told of a margin: "cm", "inches", "mm".
    const char* UnitName() const;
    // Reads the margin typed in `edit` as complete (Enter): one that is no
    // number or past the margins any paper allows becomes the margin taken,
    // shown in the edit, and the user is told. True when the user was told.
    bool TakeTypedMargin(QLineEdit* edit);
    // Widens the window, as far as the screen has room, for the paper's size
    // at its longest (in mm, the margins overlapping) to show whole beside
    // its caption.
    void FitPaperSize();
    // What MarginProblem says of the paper and margins in the dialog.
    QString PaperProblem() const;
    void DrawPreview(bool overlap);
    // The paper's size keeps its right edge at the preview's, taking the room beside its caption.
    void PlacePaperSize();
};
