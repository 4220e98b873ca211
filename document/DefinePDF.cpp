/*
 * Runs the dialog in which the parts of a PDF document are chosen, keeping its choices in the
 * inherited Printout and the paper in PDFPage. LoadPrintout fills the controls and StorePrintout
 * reads them back, so code that lays out pages stores first and then hands Printout and PDFPage to
 * the layout callbacks. These callbacks are set from outside after construction, and the page
 * list, warnings and preview depend on them. A change of paper, margins or chart font goes through
 * RefreshPageList and then, where it matters, TellOfPageRoom. Two free functions map font names
 * and list larger papers.
 */
#include "document/DefinePDF.h"
#include "document/DocumentOwner.h"
#include "document/PageSize.h"
#include "document/PaperSize.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Shell.h"
#include "threads/TextHelpers.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

// A result maps to itself, so a record can be loaded repeatedly without its fonts changing.
// "Roman" is tested first: a name holding both words becomes "Times New Roman".
std::string PDFFontName(const std::string& font)
{
    const std::string lower = platform::AnsiLowerCase(font);
    if (lower.find("roman") != std::string::npos)
        return "Times New Roman";
    if (lower.find("courier") != std::string::npos)
        return "Courier New";
    return "Arial";
}

std::vector<int32_t> LargerPaperTypes(int32_t paperType)
{
    // The largest paper of each family: ISO A0, Legal, Ansi E, ISO B0, Architect E.
    struct Family {
        int32_t Largest, Smallest;
    };
    // Within a family the type number falls as the paper grows, so counting down gives the next
    // larger paper first. Type 12 lies in 9 to 14 and yields 11, 10, 9; type 9 yields nothing, as
    // it must be above Largest. The ranges don't overlap, so at most one family adds to the list.
    const Family families[] = {{0, 6}, {7, 8}, {9, 14}, {15, 21}, {22, 26}};
    std::vector<int32_t> types;
    for (const Family& f : families)
        if (paperType > f.Largest && paperType <= f.Smallest)
            for (int32_t t = paperType - 1; t >= f.Largest; --t)
                types.push_back(t);
    return types;
}

TDefinePDFForm::TDefinePDFForm(DocumentOwner& owner, QWidget* parent) : TDocumentDefinitionForm(owner, parent)
{
    setWindowTitle("Define PDF Components to be Saved.");
    // The form's own family, in the desktop's size.
    QFont formFont;
    formFont.setFamily(platform::SubstituteFamily("Tahoma"));
    setFont(formFont);
    setFixedSize(623, 440);
    // LoadPrintout maps the record's fonts to exactly these names, so the spellings here and in
    // PDFFontName must stay the same.
    for (QComboBox* list : {ImageCopyrightFont, ChartCopyrightFont, ChartFont})
        list->addItems({"Arial", "Times New Roman", "Courier New"});

    FullSize = new QCheckBox("Force mock-up to be full size", this);
    FullSize->setGeometry(232, 344, 193, 17);
    PageSizeButton = new QToolButton(this);
    // A doubled ampersand shows one "&".
    PageSizeButton->setText("Page Size && Margins");
    PageSizeButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    PageSizeButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    PageSizeButton->setAutoRaise(true);
    PageSizeButton->setGeometry(440, 312, 145, 25);
    auto button = [this](const char* caption, int x, int w) {
        auto* b = new QPushButton(caption, this);
        b->setGeometry(x, 384, w, 25);
        // Keeps Enter from pressing whichever of these buttons has the focus.
        b->setAutoDefault(false);
        return b;
    };
    OKButton = button("Save", 40, 75);
    PreviewButton = button("PDF Preview", 132, 83);
    HelpButton = button("Help", 232, 75);
    CancelButton = button("Cancel", 512, 75);
    StatusLabel->move(216, 416);

    connect(PageSizeButton, &QToolButton::clicked, this, &TDefinePDFForm::PageSizeButtonClick);
    connect(PreviewButton, &QPushButton::clicked, this, &TDefinePDFForm::PreviewButtonClick);
    connect(HelpButton, &QPushButton::clicked, this, &TDefinePDFForm::HelpButtonClick);
    // A chosen page beyond the document keeps the dialog open, so mrOk is returned only with a
    // page selection that passed the check.
    connect(OKButton, &QPushButton::clicked, this, [this] {
        if (ChosenPageIsInTheDocument())
            done(platform::mrOk);
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
    // The chart font sets the room a page has for its stitches.
    for (QComboBox* list : {ChartFont, ChartFontSize})
        connect(list, &QComboBox::activated, this, &TDefinePDFForm::ChartFontChosen);

    FormCreate();
}

void TDefinePDFForm::FormCreate()
{
    // Clearing first keeps the names from being listed twice if this runs again.
    TitleFont->clear();
    TitleFont->addItems(platform::InstalledFontNames());
    Printout = printout{};
    PDFPage = GetPaperSize(4);
    MockupFullSize = false;
}

void TDefinePDFForm::showEvent(QShowEvent* event)
{
    // Tested at each showing because the callbacks are still empty in the constructor.
    // PDFKeyRowsPerPage is not required: without it DetailedKeyStyle passes 0 rows.
    PreviewButton->setEnabled(bool(LayoutPDFPages) && bool(CountPDFKeyPages) && bool(BuildPDFPageTables));
    TDocumentDefinitionForm::showEvent(event);
}

void TDefinePDFForm::LoadPrintout()
{
    // The fonts are mapped before the base class shows the record, since the lists hold only the
    // three mapped names.
    Printout.ImageFont = PDFFontName(Printout.ImageFont);
    Printout.ChartCopyrightFont = PDFFontName(Printout.ChartCopyrightFont);
    Printout.ChartFont = PDFFontName(Printout.ChartFont);
    TDocumentDefinitionForm::LoadPrintout();
    // Must come before RefreshPageList, which stores the controls: an unset box would overwrite
    // the loaded MockupFullSize.
    FullSize->setChecked(MockupFullSize);
    RefreshPageList();
}

printout TDefinePDFForm::StorePrintout()
{
    TDocumentDefinitionForm::StorePrintout();
    MockupFullSize = FullSize->isChecked();
    return Printout;
}

void TDefinePDFForm::PageSizeButtonClick()
{
    TPageSizeForm pageSize(this);
    if (MarginProblem)
        pageSize.MarginProblem = [this](const pagesizedata& paper, const PageMargins& m) {
            // The room the margins must leave depends on the chart font chosen here.
            printout d = StorePrintout();
            // The margins being tried go into a copy, so they reach Printout only when the page
            // size dialog ends with OK.
            d.LeftMargin = m.Left;
            d.RightMargin = m.Right;
            d.TopMargin = m.Top;
            d.BottomMargin = m.Bottom;
            return MarginProblem(d, paper);
        };
    pageSize.PageSizeData = PDFPage;
    pageSize.LeftMargin = Printout.LeftMargin;
    pageSize.TopMargin = Printout.TopMargin;
    pageSize.RightMargin = Printout.RightMargin;
    pageSize.BottomMargin = Printout.BottomMargin;
    pageSize.Resolution->setVisible(true);
    pageSize.ShowPageSize();
    if (platform::ShowModal(pageSize) != platform::mrOk)
        return;
    // Paper and margins are both taken over before the page list is rebuilt, because the layout
    // reads them from PDFPage and Printout.
    PDFPage = pageSize.PageSizeData;
    Printout.LeftMargin = pageSize.LeftMargin;
    Printout.TopMargin = pageSize.TopMargin;
    Printout.RightMargin = pageSize.RightMargin;
    Printout.BottomMargin = pageSize.BottomMargin;
    RefreshPageList();
    // A smaller paper may leave the chosen chart count pages too small to read.
    TellOfPageRoom();
}

void TDefinePDFForm::ChartFontChosen()
{
    // Copied before the refresh, which stores the newly chosen font in Printout and would leave
    // nothing to compare with.
    const printout before = Printout;
    RefreshPageList();
    // A larger chart font may leave the chosen chart count pages too small to
    // read, or the margins too little room.
    if (ChartFontChangedFrom(before))
        TellOfPageRoom();
}

void TDefinePDFForm::RefreshPageList()
{
    StorePrintout();
    if (LayoutPDFPages)
        ListPagesOf(LayoutPDFPages(Printout, PDFPage));
}

void TDefinePDFForm::TellOfPageRoom()
{
    // This stores the controls first, so the small-pages check on the next line sees the current
    // Printout.
    const QString margins = MarginProblemOf(StorePrintout());
    WarnOfPageRoom(SmallPagesProblem ? SmallPagesProblem(Printout, PDFPage) : QString(), margins, MarginsButtonName());
    marginsHeld_ = margins.isEmpty();
}

QString TDefinePDFForm::MarginProblemOf(const printout& d)
{
    return MarginProblem ? MarginProblem(d, PDFPage) : QString();
}

void TDefinePDFForm::PreviewButtonClick()
{
    // The callbacks are tested before the page check, which may show a message. PreviewGrid,
    // CountDetailedKeyPages and BuildPreviewPageTables call them untested and rely on this.
    if (!LayoutPDFPages || !CountPDFKeyPages || !BuildPDFPageTables || !ChosenPageIsInTheDocument())
        return;
    TellOfMarginsStillTooSmall();
    PreviewDocument();
}

bool TDefinePDFForm::ChosenPageIsInTheDocument()
{
    // The page list follows the dialog's paper, margins and chart font; a
    // page chosen in a list given otherwise may lie beyond the PDF's pages.
    const int selected = PageNumber->currentIndex();
    // Index 0 is All and -1 no selection, so neither needs checking; from 1 on the index is the
    // page number. With a grid of 3 down and 2 across, 6 passes and 7 is refused.
    if (selected < 1 || !LayoutPDFPages)
        return true;
    StorePrintout();
    const pagegrid grid = LayoutPDFPages(Printout, PDFPage);
    const int pages = grid.PagesDown * grid.PagesAcross;
    if (selected <= pages)
        return true;
    platform::MessageBox(QString("Page %1 is not a page of the PDF document: on this paper the chart has %2 "
                                 "page(s).\n\nPlease choose All, or a page from 1 to %2.")
                             .arg(selected)
                             .arg(pages),
                         "Warning", platform::MB_OK | platform::MB_ICONWARNING);
    return false;
}

void TDefinePDFForm::HelpButtonClick()
{
    platform::OpenDocument("mk:@MSITStore:" + platform::ApplicationFolder() + "\\BackStitch.chm::/savepdf.html#start");
}

pagegrid TDefinePDFForm::PreviewGrid()
{
    return LayoutPDFPages(Printout, PDFPage);
}

int32_t TDefinePDFForm::CountDetailedKeyPages()
{
    return CountPDFKeyPages(Printout, PDFPage);
}

KeyPageStyle TDefinePDFForm::DetailedKeyStyle()
{
    return {PDFKeyRowsPerPage ? PDFKeyRowsPerPage(Printout, PDFPage) : 0, true};
}

void TDefinePDFForm::BuildPreviewPageTables()
{
    BuildPDFPageTables(Printout, PDFPage);
}

TDocumentDefinitionForm::PreviewScale TDefinePDFForm::PreviewPageScale(int, int ppi)
{
    PreviewScale s;
    // Millimetres become pixels through 25.4 mm to the inch, rounded down: a 210 mm width at 96
    // ppi gives 793.
    s.PageWidth = int(PDFPage.Width * ppi / 25.4);
    s.PageHeight = int(PDFPage.Height * ppi / 25.4);
    // Text that is not a number counts as 10 stitches to the inch. At 96 ppi a count of 14 gives
    // cells of 6 pixels; zero or a negative count gives 1 instead of a division by zero.
    const double count = AnsiToFloatDef(platform::ToAnsi(owner_.PrintCountText()), 10);
    s.CellSize = count > 0 ? int(ppi / count) : 1;
    s.RowGap = int(ppi / 25.4);
    return s;
}

void TDefinePDFForm::PrepareMockupPage(platform::Bitmap& page, int ppi)
{
    // The page the PDF document gives its mock-up: a larger paper of the
    // family when the full size does not fit on the document's own.
    if (!FullSize->isChecked() || !FullSizeMockupPaper)
        return;
    const pagesizedata paper = FullSizeMockupPaper(Printout, PDFPage, Stitching);
    const double pixelsPerMm = ppi / 25.4;
    // Replaces the page handed in, at the same pixels per millimetre as PreviewPageScale, so a
    // larger paper gives a larger bitmap and not a finer one: 297 by 420 mm at 96 ppi becomes 1122
    // by 1587.
    page = platform::Bitmap(int(paper.Width * pixelsPerMm), int(paper.Height * pixelsPerMm));
}
