#pragma once
// "Define Chart Document Components to be Printed": the sections, texts,
// fonts and page choice of the printed chart document, with printer set-up,
// margins, a preview of the whole document, and Print, Accept Settings or Cancel.
#include "document/DocumentDefinitionForm.h"

class QToolButton;

class TDefinePrintoutForm : public TDocumentDefinitionForm {
    Q_OBJECT
public:
    TDefinePrintoutForm(DocumentOwner& owner, QWidget* parent = nullptr);

    bool Accepted = false;   // closed with "Accept Settings ": store, don't print

    void FormCreate();
    void PrintSetupButtonClick();
    void MarginsButtonClick();
    void PrintPreviewButtonClick();
    void AcceptButtonClick();

    QToolButton *PrintSetupButton = nullptr, *MarginsButton = nullptr;
    QPushButton *OKButton = nullptr, *PrintPreviewButton = nullptr, *AcceptButton = nullptr, *CancelButton = nullptr;

protected:
    pagegrid PreviewGrid() override;
    PreviewScale PreviewPageScale(int printerCellSize, int ppi) override;

private:
    // After the printer or the margins change: the chart's layout again, and
    // the page list of this dialog's margins.
    void RefreshPageList();
};
