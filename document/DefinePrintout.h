#pragma once
// "Define Chart Document Components to be Printed": the sections, texts,
// fonts and page choice of the printed chart document, with printer set-up,
// margins, a preview of the whole document, and Print, Accept Settings or Cancel.
#include "document/DocumentDefinitionForm.h"
#include <QString>
#include <functional>

class QToolButton;

class TDefinePrintoutForm : public TDocumentDefinitionForm {
    Q_OBJECT
public:
    TDefinePrintoutForm(DocumentOwner& owner, QWidget* parent = nullptr);

    bool Accepted = false;   // closed with "Accept Settings ": store, don't print
    // Why a definition's margins leave too little of the printer's paper for a
    // readable page; empty when they leave enough. The margins dialog asks it
    // at OK, and a printer set up anew is checked with it.
    std::function<QString(const printout&)> MarginProblem;
    // Why a definition leaves the printer's pages too small to read, even
    // without margins; empty when they hold enough. A printer set up anew and
    // another chart font or size chosen are checked with it.
    std::function<QString(const printout&)> SmallPagesProblem;
    // Told the pages of the dialog's definition after each change made in
    // it, which its page list shows: the main window shows their count too.
    std::function<void(const pagegrid&)> PagesListed;

    void FormCreate();
    void PrintSetupButtonClick();
    void MarginsButtonClick();
    void PrintPreviewButtonClick();
    void AcceptButtonClick();

    QToolButton *PrintSetupButton = nullptr, *MarginsButton = nullptr;
    QPushButton *OKButton = nullptr, *PrintPreviewButton = nullptr, *AcceptButton = nullptr, *CancelButton = nullptr;

protected:
    QString MarginProblemOf(const printout& d) override;
    QString MarginsButtonName() const override { return "Margins"; }
    pagegrid PreviewGrid() override;
    PreviewScale PreviewPageScale(int printerCellSize, int ppi) override;

private:
    // The page list of this dialog's definition, its margins and chart font on
    // the printer's paper; a list of other pages than shown starts from "All".
    // Run after each change of them and of the printer (the window's own pages
    // are laid out again first).
    void RefreshPageList();
    // Another chart font or size: the page list follows, and pages it leaves
    // too small to read, or margins it makes give way, are told.
    void ChartFontChosen();
    // Tells, under the dialog's caption, of pages of this dialog's definition
    // too small to read on the printer's paper, and of margins that give way.
    void TellOfPageRoom();
};
