// The main window's chart document commands: Print Chart Document with its
// definition dialog, Set Page Margins, and the PDF definition dialog.
#include "app/PlanDocument.h"
#include "app/StitchForm.h"
#include "document/DefinePDF.h"
#include "document/DefinePrintout.h"
#include "document/DocumentPrinter.h"
#include "document/MarginSet.h"
#include "document/Printing.h"
#include "pdf/PDFDocumentLayout.h"
#include "platform/Ansi.h"
#include "platform/Cursors.h"
#include "platform/FreedMemory.h"
#include "platform/LongWork.h"
#include "platform/Printer.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <memory>
#include <optional>

namespace {

// Whether the page grid reads the same of both: the margins and the chart font.
bool SamePageLayout(const printout& a, const printout& b)
{
    return a.LeftMargin == b.LeftMargin && a.RightMargin == b.RightMargin && a.TopMargin == b.TopMargin &&
           a.BottomMargin == b.BottomMargin && a.ChartFont == b.ChartFont && a.ChartFontSize == b.ChartFontSize;
}

} // namespace

void TPlanForm::InstallPrintCommands()
{
    connect(PrintWholeChartDocument1, &QAction::triggered, this, &TPlanForm::PrintWholeChartDocument1Click);
    connect(SetPageMargins1, &QAction::triggered, this, &TPlanForm::SetPageMargins1Click);
}

pagegrid TPlanForm::GetDocumentPageGrid()
{
    return PageGridFor(PagePrintout);
}

ChartChoices TPlanForm::Choices() const
{
    const auto choice = [](const QComboBox* list) {
        return list->currentIndex() < 0 ? std::string() : platform::ToAnsi(list->currentText());
    };
    ChartChoices c;
    c.SimpleKey = SimpleKey->isChecked();
    c.Background = Background->isChecked();
    c.PrintColour = PrintColour->isChecked();
    c.MultiplesofTen = MultiplesofTenCheckBox->isChecked();
    c.StitchTotal = platform::ToAnsi(StitchTotalLabel->text());
    c.FabricCountText = choice(FabricCountComboBox);
    c.ChartCountText = choice(ChartCountComboBox);
    c.FabricTypeIndex = FabricComboBox->currentIndex();
    c.StrandsIndex = ThreadNumberComboBox->currentIndex();
    c.HolesIndex = HolesComboBox->currentIndex();
    c.StitchTypeIndex = StitchTypeComboBox->currentIndex();
    c.StitchTypeText = platform::ToAnsi(StitchTypeComboBox->currentText());
    return c;
}

ChartChoices TPlanForm::ProjectChoices() const
{
    ChartChoices c = Choices();
    c.SimpleKey = simpleKeyChosen_;
    return c;
}

void TPlanForm::SetPageMargins1Click()
{
    // The dialog lays out the pages of each definition it tries, and so sets
    // "Simple Key on Each Page": when the command ends, the box shows the
    // room of the window's own pages again.
    const auto ownRoom = qScopeGuard([this] { GetPageGrid(); });
    TMarginSetForm margins(this);
    margins.Printout = Printout;
    margins.MarginProblem = [this](const printout& d) { return MarginProblems(d, PDFPage); };
    margins.ShowMargins();
    if (platform::ShowModal(margins) != platform::mrOk)
        return;
    Printout = margins.Printout;
    AfterLayoutChanged();
    // Margins taken on a paper too small for a readable page even without
    // them: the pages are too small, and the margins give way.
    CheckPageRoom(margins.windowTitle(), true);
}

void TPlanForm::PrintWholeChartDocument1Click()
{
    // As for the margins: the box shows the window's own room afterwards, and
    // the window's page counts its own pages; while the dialog is open they
    // are the dialog's, whose choices the print takes.
    const auto ownRoom = qScopeGuard([this] {
        const pagegrid own = GetPageGrid();
        ShowPageCounts(own);
        // Run as the command ends, where nothing may escape: a page index
        // refused its memory, or its drawing cancelled, is drawn at the next
        // layout.
        try {
            LayoutChartSheetXRef(own);
        } catch (const std::exception&) {
        }
    });
    PlanDocument document(*this);
    TDefinePrintoutForm dialog(document, this);
    dialog.Printout = Printout;
    dialog.PagesListed = [this](const pagegrid& grid) {
        ShowPageCounts(grid);
        LayoutChartSheetXRef(grid);
    };
    dialog.MarginProblem = [this](const printout& d) { return MarginProblems(d, PDFPage); };
    dialog.PagesDefinition = [this](const printout& d) { return PrinterPagesDefinition(d); };
    dialog.SmallPagesProblem = [this](const printout& d) { return SmallPagesProblem(d); };
    dialog.BackStitches->setEnabled(!BackStitches.empty());
    dialog.FillPageList(document.PageListEntries(), PageNumber->currentIndex());
    dialog.LoadPrintout();
    // Margins that leave the pages too little room are told before anything
    // is chosen, and again before the pages are drawn.
    CheckMarginRoom(dialog.windowTitle());
    if (platform::ShowModal(dialog) != platform::mrOk)
        return;
    const printout before = Printout;
    Printout = dialog.StorePrintout();
    // The dialog's page list follows its own margins and chart font: the
    // window's list follows them too, so that the page chosen there is the
    // page printed.
    if (!SamePageLayout(before, Printout))
        AfterLayoutChanged();
    if (dialog.Accepted)
        return;
    const int selectedPage = dialog.PageNumber->currentIndex();
    PageNumber->setCurrentIndex(selectedPage);
    if (!DocumentPrinter::AnySection(Printout))
        return;
    CheckMarginRoom(PrintWholeChartDocument1->text());

    const platform::BusyCursor busy;
    LayoutChartSheetXRef();
    const QString jobTitle = TitleAsName() + " Chart Doc";
    // The run shows its steps and stops on Cancel; the window stays where it
    // is meanwhile. A cancelled job is dropped: nothing of it is printed.
    std::optional<platform::LongWork> work;
    // Whatever ends a begun run, the project is marked changed.
    const auto runEnd = qScopeGuard([&] {
        if (work)
            ProjectModified = true;
    });
    DocumentPrinter printer(document, platform::Printer());
    printer.OnStarted = [&] {
        work.emplace("Printing '" + jobTitle + "ument'", std::make_unique<TPrintingForm>(this));
    };
    printer.OnProgress = [&](const QString& step) { work->Step(step); };
    try {
        printer.Print(jobTitle, selectedPage);
    } catch (const platform::WorkCancelled&) {
        // The job was dropped; the chart is as it was.
    }
    // What the pages were counted with is built anew for the next document.
    DocumentPageTables.ReleaseStitchTables();
    platform::ReturnFreedMemory();
}

bool TPlanForm::DefinePDFDocument(int& selectedPage)
{
    // As for the margins: the box shows the window's own room afterwards.
    const auto ownRoom = qScopeGuard([this] { GetPageGrid(); });
    PlanDocument document(*this);
    TDefinePDFForm dialog(document, this);
    dialog.Printout = Printout;
    dialog.BackStitches->setEnabled(!BackStitches.empty());
    dialog.FillPageList(document.PageListEntries(), PageNumber->currentIndex());
    dialog.PDFPage = PDFPage;
    ReadStitchingDataFromControls();
    dialog.Stitching = Stitching;
    dialog.MockupFullSize = MockupFullSize;
    dialog.LayoutPDFPages = [this](const printout& d, const pagesizedata& paper) { return LayoutPDFPages(d, paper); };
    dialog.MarginProblem = [this](const printout& d, const pagesizedata& paper) { return MarginProblems(d, paper); };
    dialog.SmallPagesProblem = [this](const printout& d, const pagesizedata& paper) {
        return SmallPagesProblem(d, paper);
    };
    dialog.PagesDefinition = [this, &dialog](const printout& d) { return PDFPagesDefinition(d, dialog.PDFPage); };
    dialog.CountPDFKeyPages = [this](const printout& d, const pagesizedata& paper) {
        const ChartChoices choices = PDFChoices();
        return ::CountPDFKeyPages(paper, Chart().DocumentView(d, choices), choices.ChartCountText);
    };
    dialog.PDFKeyRowsPerPage = [this](const printout& d, const pagesizedata& paper) {
        return ::PDFKeyRowsPerPage(paper, d, PDFChoices().ChartCountText);
    };
    dialog.FullSizeMockupPaper = [this](const printout& d, const pagesizedata& paper, const stitchingdata& stitching) {
        return PDFMockupPagePaper(d, paper, stitching, ChartPicture().Width(), ChartPicture().Height(), true);
    };
    dialog.BuildPDFPageTables = [this](const printout& d, const pagesizedata& paper) {
        const ChartChoices choices = PDFChoices();
        DocumentPageTables.ReleaseStitchTables();
        DocumentPageTables = ::BuildPDFPageTables(d, paper, Chart().DocumentView(d, choices), choices.ChartCountText,
                                                  choices.MultiplesofTen, platform::Printer().MeasuringCanvas());
    };
    dialog.LoadPrintout();
    // Margins that leave the pages too little room are told before anything
    // is chosen, and again before the file is written.
    CheckMarginRoom(dialog.windowTitle());
    if (platform::ShowModal(dialog) != platform::mrOk)
        return false;
    const printout before = Printout;
    Printout = dialog.StorePrintout();
    PDFPage = dialog.PDFPage;
    MockupFullSize = dialog.MockupFullSize;
    // The PDF's margins and chart font are the printed document's too: the
    // window's pages follow them.
    if (!SamePageLayout(before, Printout))
        AfterLayoutChanged();
    selectedPage = dialog.PageNumber->currentIndex();
    return true;
}
