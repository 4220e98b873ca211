// The main window's Save PDF File command: the PDF definition dialog, the
// file name, and the chart document written through the program's PDF writer.
#include "app/StitchForm.h"
#include "backstitch/MockupRender.h"
#include "document/DocumentDefinitionForm.h"
#include "document/Printing.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFDocumentLayout.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/FreedMemory.h"
#include "platform/LongWork.h"
#include "platform/MemoryAccount.h"
#include "platform/PathText.h"
#include "platform/Printer.h"
#include "project/FileNames.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

void TPlanForm::InstallPDFCommands()
{
    SavePDFDialog.DefaultExt = "pdf";
    SavePDFDialog.Filter = "PDF Files|*.pdf";
    connect(SavePDFFile1, &QAction::triggered, this, &TPlanForm::SavePDFFile1Click);
}

ChartChoices TPlanForm::PDFChoices() const
{
    return ProjectChoices();
}

pagegrid TPlanForm::LayoutPDFPages(const printout& definition, const pagesizedata& paper)
{
    return PDFLayout(definition, paper).Grid;
}

printout TPlanForm::PDFPagesDefinition(const printout& definition, const pagesizedata& paper)
{
    const ChartChoices choices = PDFChoices();
    return ::PDFPagesDefinition(definition, paper, Chart().DocumentView(definition, choices), choices.ChartCountText,
                                choices.MultiplesofTen);
}

QString TPlanForm::MarginProblems(const printout& definition, const pagesizedata& pdfPaper)
{
    QStringList problems;
    if (const QString printer = PrinterMarginProblem(definition); !printer.isEmpty())
        problems << printer;
    const MarginFit fit = PDFLayout(definition, pdfPaper).Fit;
    // A paper too small for a readable page even without margins is no
    // fault of the margins: SmallPagesProblem tells of it.
    if (fit.GaveWay && PaperHoldsLeastPage(fit))
        problems << platform::FromAnsi(MarginRoomText(fit, PDFPaperDescription(pdfPaper)));
    return problems.join("\n\n");
}

PageGridResult TPlanForm::PDFLayout(const printout& definition, const pagesizedata& paper)
{
    const ChartChoices choices = PDFChoices();
    return ::LayoutPDFPageGrid(definition, paper, Chart().DocumentView(definition, choices), choices.ChartCountText,
                               choices.MultiplesofTen);
}

namespace {

// What the pages of a layout on `paper` hold, when too little to read, and
// the margins they are then laid out with where those set gave way; nothing
// for a document without chart sheets.
QString SmallPagesOfChart(const PageGridResult& layout, const platform::Bitmap& chart, const std::string& paper)
{
    if (!layout.Fit.ForSheets)
        return QString();
    const std::string small = SmallPageText(layout.Grid, chart.Empty() ? 0 : chart.Width(),
                                            chart.Empty() ? 0 : chart.Height(), paper);
    if (small.empty() || !layout.Fit.GaveWay)
        return platform::FromAnsi(small);
    return platform::FromAnsi(small + "\n\n" + MarginsGivenWayText(layout.Fit));
}

} // namespace

QString TPlanForm::SmallPagesProblem(const printout& definition)
{
    return SmallPagesOfChart(PrinterLayout(definition), ChartPicture(),
                             "the printer's paper " + platform::ToAnsi(platform::Printer().PaperDescription()));
}

QString TPlanForm::SmallPagesProblem(const printout& definition, const pagesizedata& pdfPaper)
{
    return SmallPagesOfChart(PDFLayout(definition, pdfPaper), ChartPicture(), PDFPaperDescription(pdfPaper));
}

namespace {

QString MarginsGiveWay(const QString& margins)
{
    return margins + "\n\nThe pages are laid out with smaller margins until margins that leave that room are set.";
}

} // namespace

QString TPlanForm::PageRoomProblems(const printout& definition, bool withPDFPaper)
{
    QStringList problems;
    for (const QString& small :
         {SmallPagesProblem(definition), withPDFPaper ? SmallPagesProblem(definition, PDFPage) : QString()})
        if (!small.isEmpty())
            problems << small;
    const QString margins = withPDFPaper ? MarginProblems(definition, PDFPage) : PrinterMarginProblem(definition);
    if (!margins.isEmpty())
        problems << MarginsGiveWay(margins);
    return problems.join("\n\n");
}

void TPlanForm::CheckPageRoom(const QString& caption, bool withPDFPaper)
{
    if (const QString problems = PageRoomProblems(Printout, withPDFPaper); !problems.isEmpty())
        platform::MessageBox(problems, caption, platform::MB_OK | platform::MB_ICONWARNING);
}

void TPlanForm::CheckMarginRoom(const QString& caption)
{
    if (const QString margins = MarginProblems(Printout, PDFPage); !margins.isEmpty())
        platform::MessageBox(MarginsGiveWay(margins), caption, platform::MB_OK | platform::MB_ICONWARNING);
}

void TPlanForm::ChartCountChosen()
{
    // The count sets the room of the printer's pages and of the PDF's.
    CheckPageRoom("Chart Stitch Count", true);
}

void TPlanForm::SavePDFFile1Click()
{
    // The dialog stores the definition, the paper and the full-size choice on Save.
    int selectedPage = 0;
    if (!DefinePDFDocument(selectedPage))
        return;
    CheckMarginRoom(SavePDFFile1->text());
    // Named after the chart's own file, as its picture and project are: every
    // new chart has the same title, which would propose another chart's PDF.
    const bool ownBinary = ProjectIsBinary && !BinaryProjectFile.empty() && BinaryProjectChartName == ChartFileName;
    QString fileName = platform::QPath(
        ProposedFreeName(ChangeFileExt(ownBinary ? BinaryProjectFile : ChartFileName, ""), ".pdf", OwnFileRole::PDF));
    SavePDFDialog.OwnFiles = ChartSaveDialog({OwnFileRole::PDF}).OwnFiles;
    if (!platform::Dialogs().SaveFile(SavePDFDialog, fileName))
        return;
    // The window's list keeps the choice where it has the page; the PDF
    // writes the page of its own list.
    if (selectedPage < PageNumber->count())
        PageNumber->setCurrentIndex(selectedPage);
    WritePDFDocument(fileName, selectedPage);
}

void TPlanForm::WritePDFDocument(const QString& fileName, int selectedPage)
{
    if (Printout.Mockup)
        ReadStitchingDataFromControls();
    // The writer maps the definition's fonts to its own, and the mapping stays.
    ChartDocument& chart = Chart();
    const ChartChoices choices = PDFChoices();
    PDFDocumentSettings settings;
    settings.PrintCountText = choices.ChartCountText;
    settings.MultiplesOfTen = choices.MultiplesofTen;
    settings.PDFPage = chart.PDFPage;
    settings.MockupFullSize = chart.MockupFullSize;
    settings.SelectedPage = std::max(0, selectedPage);
    settings.HighResPicture = chart.HighResPicture;
    settings.ScreenPixelsPerInch = ScreenPixelsPerInch();
    // The pages take the margins they are laid out with on the PDF paper; the
    // chart keeps the margins chosen, and the fonts the writer chose.
    printout written = PDFPagesDefinition(chart.Printout, chart.PDFPage);
    const DocumentSource source = chart.DocumentView(written, choices);
    // The picture needs no more pixels than the mock-up's page gives it at the PDF's resolution.
    QSize mockupRoom;
    if (chart.Printout.Mockup) {
        const pagesizedata paper = PDFMockupPagePaper(chart.Printout, chart.PDFPage, chart.Stitching,
                                                      chart.ChartPicture.Width(), chart.ChartPicture.Height(),
                                                      chart.MockupFullSize);
        const double dotsPerMm = std::max(1, chart.PDFPage.Dpi) / 25.4;
        mockupRoom = MockupPictureRoom(QSize(int(std::ceil(paper.Width * dotsPerMm)),
                                             int(std::ceil(paper.Height * dotsPerMm))));
    }
    // The file's size is asked about from a count, before the mock-up (whose
    // drawing takes time and memory of its own) or any page is made: the
    // mock-up of a piece of the chart, at the pixels a stitch the whole one
    // is drawn with, stands for as many pieces as the chart holds, in the
    // file and in the time its drawing and writing take.
    PDFPictureForecast mockup;
    if (chart.Printout.Mockup && !chart.ChartPicture.Empty()) {
        const std::function<double()> clock = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
        const double start = clock();
        const platform::Bitmap& whole = chart.ChartPicture;
        const QSize shown = MockupScreenSize(whole.Width(), whole.Height(), chart.Stitching,
                                             settings.ScreenPixelsPerInch);
        const double fit = std::min({1.0, double(mockupRoom.width()) / std::max(1, shown.width()),
                                     double(mockupRoom.height()) / std::max(1, shown.height())});
        const QRect piece = QRect(0, 0, std::min(whole.Width(), 64), std::min(whole.Height(), 64))
                                .translated((whole.Width() - std::min(whole.Width(), 64)) / 2,
                                            (whole.Height() - std::min(whole.Height(), 64)) / 2);
        const QSize pieceRoom(std::max(1, int(std::ceil(shown.width() * fit * piece.width() / whole.Width()))),
                              std::max(1, int(std::ceil(shown.height() * fit * piece.height() / whole.Height()))));
        const platform::Bitmap sample =
            RenderMockupPicture(platform::Bitmap(whole.Image().copy(piece)), {}, chart.Stitching, chart.FabricPictureImage,
                                settings.ScreenPixelsPerInch, pieceRoom);
        const double drawn = clock() - start;
        const PDFPictureForecast pieceForecast = ForecastPDFPicture(sample, clock);
        const double pieces = double(int64_t(whole.Width()) * whole.Height()) / (int64_t(piece.width()) * piece.height());
        mockup.Bytes = int64_t(double(pieceForecast.Bytes) * pieces);
        mockup.Seconds = (drawn + pieceForecast.Seconds) * pieces;
    }
    if (!PDFDocumentSizeAccepted(written, source, settings, mockup))
        return;
    settings.SizeAccepted = true;
    // From the mock-up's drawing to the file's last byte the run shows its
    // steps and stops on Cancel; the window stays where it is meanwhile. A
    // cancelled run leaves the file of that name as it was.
    platform::LongWork work("Creating '" + fileName + "'", std::make_unique<TPrintingForm>(this));
    PDFDocumentResult result;
    try {
        if (chart.Printout.Mockup) {
            work.Step("Drawing the Mock-up of Stitched Image");
            settings.Stitching = chart.Stitching;
            settings.MockupPicture = RenderMockupPicture(chart.ChartPicture, chart.BackStitches, chart.Stitching,
                                                         chart.FabricPictureImage, settings.ScreenPixelsPerInch,
                                                         mockupRoom);
        }
        if (chart.Printout.FabricDetails) {
            work.Step("Analysing the Chart's Complexity");
            settings.Complexity.Stats = AnalyseComplexity();
            settings.Complexity.Histogram = chart.ComplexityHistogram;
            settings.Complexity.Samples = chart.ComplexitySamples;
        }
        work.Step("Making the Symbols");

        PDFDocumentEvents events;
        events.SectionsStart = [&] {
            platform::SetBusy(true);
            LayoutChartSheetXRef();
        };
        events.Progress = [&](const QString& step) { work.Step(step); };
        // A viewer that cannot open the file says so with no progress window left up behind it.
        events.Written = [&] { work.Done(); };
        events.SectionsEnd = [&] {
            platform::SetBusy(false);
            ProjectModified = true;
        };
        // The document's lists and the page being drawn are what it was
        // counted to need beside the chart: where the system refuses memory
        // on the way, that is what the refusal says.
        const int64_t needs = PDFWriterListBytes(written, source, settings);
        result = platform::NeedingMemory(needs, [&] {
            return ::WritePDFDocument(fileName, written, source, settings, events);
        });
    } catch (const platform::WorkCancelled&) {
        // Nothing was written: what the run built is let go below.
        result.PrintColour = PrintColour->isChecked();
    }
    // What the pages were counted with is built anew for the next document.
    chart.DocumentPageTables.ReleaseStitchTables();
    platform::ReturnFreedMemory();
    chart.Printout.ImageFont = written.ImageFont;
    chart.Printout.ChartCopyrightFont = written.ChartCopyrightFont;
    chart.Printout.ChartFont = written.ChartFont;
    if (result.SectionsWritten)
        chart.PagePrintout = written;
    // Written for this chart: saving its PDF again replaces it without a question.
    if (result.Written)
        Own(platform::Utf8Path(fileName), OwnFileRole::PDF);
    // Switched for the document's own drawing: no re-layout and no change mark.
    const QSignalBlocker quiet(PrintColour);
    PrintColour->setChecked(result.PrintColour);
}
