#pragma once
// The controls and behaviour that the print definition dialog and the PDF
// definition dialog share: the sections of the chart document, the title and
// copyright lines with their fonts and sizes, the chart font, the page
// choice, and the preview that shows the document's pages in the print
// preview window, each drawn when it is shown.
#include "common/DocumentRecords.h"
#include "document/KeyPageColumns.h"
#include "document/PageGrid.h"
#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>
#include <utility>
#include <vector>

class DocumentOwner;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPrintPreviewForm;
namespace platform {
class Bitmap;
}

class TDocumentDefinitionForm : public QDialog {
    Q_OBJECT
public:
    TDocumentDefinitionForm(DocumentOwner& owner, QWidget* parent);

    printout Printout;
    // The definition the previewed pages are drawn with: the margins the
    // document's paper lays them out with. Without it, Printout as it is.
    std::function<printout(const printout&)> PagesDefinition;

    // Shows Printout in the controls.
    virtual void LoadPrintout();
    // Reads the controls into Printout and returns a copy of it.
    virtual printout StorePrintout();
    // Gives the page list the entries of the chart's page list and a selection.
    void FillPageList(const QStringList& entries, int selected);
    // Lists the pages of `grid`. A list of the same pages (a font chosen
    // again) keeps the page chosen; another list may lack that page or show
    // it elsewhere: "All" again.
    void ListPagesOf(const pagegrid& grid);

    void FrontSheetClick();
    void IndexPageClick();
    // Counts the pages and shows them in the print preview window, which draws each as it shows it.
    void PreviewDocument();

    QCheckBox *FrontSheet = nullptr, *IndexPage = nullptr, *ChartPageXRef = nullptr;
    QCheckBox *ColourChart = nullptr, *MonochromeChart = nullptr, *BackStitches = nullptr;
    QCheckBox *LabelBackStitchesCheckBox = nullptr, *DetailedKey = nullptr, *MonochromeKey = nullptr;
    QCheckBox *StitchesPerPage = nullptr, *FabricDetails = nullptr, *Mockup = nullptr;
    QLineEdit *Title = nullptr, *ImageCopyright = nullptr, *ChartCopyright = nullptr;
    QComboBox *TitleFont = nullptr, *ImageCopyrightFont = nullptr, *ChartCopyrightFont = nullptr, *ChartFont = nullptr;
    QComboBox *TitleSize = nullptr, *ImageCopyrightSize = nullptr, *ChartCopyrightSize = nullptr;
    QComboBox *ChartFontSize = nullptr, *PageNumber = nullptr;
    QLabel *ChartPagesBrace = nullptr, *StatusLabel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void ShowStatus(const QString& text);
    // Whether Printout's chart font or size differs from `before`'s: the same
    // font and size chosen again change nothing and are not told again.
    bool ChartFontChangedFrom(const printout& before) const;
    // Tells, under the dialog's caption and in one message, of pages the
    // choices leave too small to read and of margins they make give way,
    // which are set anew with the button `marginsButton`; nothing when both
    // are empty.
    void WarnOfPageRoom(const QString& smallPages, const QString& margins, const QString& marginsButton);
    // Why definition `d` leaves its margins too little room on the dialog's
    // papers (the dialog's MarginProblem); empty when they leave enough.
    virtual QString MarginProblemOf(const printout& d) = 0;
    // The caption of the button that sets the margins anew.
    virtual QString MarginsButtonName() const = 0;
    // Tells of margins the definition leaves too little room, whatever held
    // before: where the pages are about to be drawn.
    void TellOfMarginsStillTooSmall();
    // Whether the margins left the definition's pages the room they need when
    // the dialog last looked: a change is told only when it makes them too small.
    bool marginsHeld_ = true;

    // What the two previews do differently.
    struct PreviewScale {
        int PageWidth = 0, PageHeight = 0;   // page bitmap, screen pixels
        int CellSize = 1;                    // chart cell on the page bitmap
        int RowGap = 10;                     // detailed key
    };
    virtual pagegrid PreviewGrid() = 0;
    // Called after the front sheet and contents page are drawn, with the
    // printer's cell size and the screen's pixels per inch.
    virtual PreviewScale PreviewPageScale(int printerCellSize, int ppi) = 0;
    // May enlarge the mock-up page's bitmap before the mock-up is drawn.
    virtual void PrepareMockupPage(platform::Bitmap& page, int ppi);
    // The pages of the detailed key, and the per-page tables, as the document
    // being previewed lays them out: on the printer here.
    virtual int32_t CountDetailedKeyPages();
    // A page of the detailed key as the document lays it out (the printer's
    // here): the preview's pages hold the lines the document's do.
    virtual KeyPageStyle DetailedKeyStyle();
    // Whether the mock-up is drawn at the size the document writes it (the
    // PDF's exact size) rather than at the screen's whole pixels per stitch.
    virtual bool MockupAsWritten() const { return false; }
    virtual void BuildPreviewPageTables();

    DocumentOwner& owner_;

private:
    // A section ticked or cleared, a title or copyright text, font or size
    // changed: each may leave the margins too little room for the pages of
    // text, which is told at once (once, until they hold again).
    void TellOfMarginsOutgrown();
    int CountPreviewPages(const pagegrid& grid, int32_t& keyPages);
    // The document's sections in document order, each a run of pages drawn
    // by their index in the section: a key of millions of colours has
    // millions of pages, and nothing is held per page.
    struct PreviewSection {
        int64_t Pages = 0;
        std::function<void(int32_t index, platform::Bitmap&)> Draw;
    };
    std::vector<PreviewSection> PreviewSections(const pagegrid& grid, int32_t keyPages, const PreviewScale& scale,
                                                int ppi);
    // Sizes the brace to the rows of the three chart boxes it joins, beside
    // them, and moves the captions to its right clear of it.
    void SpanChartPagesBrace();
    // Puts the title and copyright fields in one column, and their font and
    // size lists, with their headings, in columns clear of them.
    void LineUpTitleFields();
    void LineUpChartPageFields();
    // Where the window's room is narrower than the lined-up controls reach
    // (a large font on a small or scaled screen), the chart pages' captions
    // stand above their lists, in one column right of the brace, and what
    // stood below moves down clear of it; where that is not enough, the title
    // and copyright captions stand above their fields too. The window
    // scrolls down, never sideways. Where the controls fit, nothing moves.
    void FoldIntoRoom();
    // A page that scrolls is as large as its controls reach, no larger, and
    // the window gives up what that page leaves empty of its room.
    void FitPageToControls(const std::vector<QWidget*>& controls);
    // Where folding took the controls from, put back before the window is
    // laid out again as it shows.
    std::vector<std::pair<QWidget*, QRect>> unfolded_;

    // "Font Name" and "FontSize", above the title's lists.
    std::array<QLabel*, 2> listHeadings_{};
    // "Title", "Image Copyright" and "Chart Copyright", before their fields.
    std::array<QLabel*, 3> titleCaptions_{};
    // "Chart Pages to Print", "Chart Font" and "Chart Font Size", right of the brace.
    std::array<QLabel*, 3> pagesCaptions_{};
};

// The screen's pixels per inch (96 where no screen reports one).
int ScreenPixelsPerInch();
