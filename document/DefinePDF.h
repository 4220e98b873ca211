#pragma once
// "Define PDF Components to be Saved.": the PDF twin of the print definition
// dialog. It adds the PDF paper and margins, the three fonts the PDF writer
// offers, the full-size mock-up, and a preview laid out on the chosen paper.
#include "common/ChartRecords.h"
#include "common/PageSizeRecords.h"
#include "document/DocumentDefinitionForm.h"
#include <functional>

class QToolButton;

class TDefinePDFForm : public TDocumentDefinitionForm {
    Q_OBJECT
public:
    TDefinePDFForm(DocumentOwner& owner, QWidget* parent = nullptr);

    pagesizedata PDFPage;
    bool MockupFullSize = false;
    stitchingdata Stitching;

    // The page grid of the PDF document for a definition and a paper. The
    // page list and the preview need it; while no layout is given the preview
    // button is disabled and the page list is the one the dialog was given.
    std::function<pagegrid(const printout&, const pagesizedata&)> LayoutPDFPages;
    // The pages of the detailed key, and the per-page tables built into the
    // owner, as the PDF document lays them out on a paper: the preview counts
    // the pages the file will have.
    std::function<int32_t(const printout&, const pagesizedata&)> CountPDFKeyPages;
    std::function<void(const printout&, const pagesizedata&)> BuildPDFPageTables;
    // The rows of a page of the PDF's detailed key: the preview's key pages
    // hold the lines the file's pages hold.
    std::function<int(const printout&, const pagesizedata&)> PDFKeyRowsPerPage;
    // The paper the PDF document writes its full-size mock-up page on, for a
    // definition, the document's paper and the stitching settings.
    std::function<pagesizedata(const printout&, const pagesizedata&, const stitchingdata&)> FullSizeMockupPaper;
    // Why a definition's margins leave too little of a paper they are used
    // on (the PDF paper given, and the printer's) for a readable page; empty
    // when they leave enough. The page size dialog asks it at OK.
    std::function<QString(const printout&, const pagesizedata&)> MarginProblem;
    // Why a definition leaves the PDF document's pages on a paper too small to
    // read, even without margins; empty when they hold enough. Another paper
    // and another chart font or size chosen are checked with it.
    std::function<QString(const printout&, const pagesizedata&)> SmallPagesProblem;

    // Maps the three fonts the PDF writer provides, then shows the record and
    // lists the pages of the PDF document.
    void LoadPrintout() override;
    printout StorePrintout() override;

    void FormCreate();
    void PageSizeButtonClick();
    void PreviewButtonClick();
    void HelpButtonClick();
    // False, after telling the user, when the page chosen in the page list is
    // not a page of the PDF document on its paper.
    bool ChosenPageIsInTheDocument();

    QCheckBox* FullSize = nullptr;
    QToolButton* PageSizeButton = nullptr;
    QPushButton *OKButton = nullptr, *PreviewButton = nullptr, *HelpButton = nullptr, *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    QString MarginProblemOf(const printout& d) override;
    QString MarginsButtonName() const override { return "Page Size & Margins"; }
    pagegrid PreviewGrid() override;
    PreviewScale PreviewPageScale(int printerCellSize, int ppi) override;
    void PrepareMockupPage(platform::Bitmap& page, int ppi) override;
    int32_t CountDetailedKeyPages() override;
    KeyPageStyle DetailedKeyStyle() override;
    bool MockupAsWritten() const override { return true; }
    void BuildPreviewPageTables() override;

private:
    // The page list of the PDF document: this dialog's definition, its margins
    // and chart font on the PDF paper. Run after each change of them and of
    // the paper.
    void RefreshPageList();
    // Another chart font or size: the page list follows, and pages it leaves
    // too small to read, or margins it makes give way, are told.
    void ChartFontChosen();
    // Tells, under the dialog's caption, of pages of this dialog's definition
    // too small to read on its paper, and of margins that give way on it or
    // on the printer's.
    void TellOfPageRoom();
};

// The name the PDF writer uses for a font: "Times New Roman" for a name that
// contains "roman" in any case, else "Courier New" for one that contains
// "courier", else "Arial".
std::string PDFFontName(const std::string& font);

// The types of the larger papers of the same family, largest last, that a
// full-size mock-up may move to from paper `paperType`; none for the largest
// paper of a family and for a custom size.
std::vector<int32_t> LargerPaperTypes(int32_t paperType);
