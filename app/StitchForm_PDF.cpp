// The main window's Save PDF File command: the PDF definition dialog, the
// file name, and the chart document written through the program's PDF writer.
#include "StitchForm.h"
#include "document/DocumentDefinitionForm.h"
#include "document/Printing.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFDocumentLayout.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/Cursors.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <algorithm>
#include <memory>

namespace {

// The mock-up of the stitched chart at screen resolution: one cell of screen
// pixels per inch over the fabric count per stitch, twice that when each
// stitch covers two holes.
platform::Bitmap MockupPicture(const platform::Bitmap& chart, const stitchingdata& stitching, int ppi)
{
    platform::Bitmap mockup;
    if (chart.Empty())
        return mockup;
    const int cell = stitching.FabricCount > 0 ? std::max(1, ppi / stitching.FabricCount) : 1;
    const int k = stitching.HolesSkipped != 0 ? 2 : 1;
    mockup = platform::Bitmap(chart.Width() * cell * k, chart.Height() * cell * k);
    platform::Canvas canvas(mockup);
    canvas.StretchDraw(QRect(0, 0, mockup.Width(), mockup.Height()), chart);
    return mockup;
}

} // namespace

void TPlanForm::InstallPDFCommands()
{
    SaveDialog2.DefaultExt = "pdf";
    SaveDialog2.Filter = "PDF Files|*.pdf";
    SaveDialog2.OverwritePrompt = false;
    connect(SavePDFFile1, &QAction::triggered, this, &TPlanForm::SavePDFFile1Click);
}

pagegrid TPlanForm::LayoutPDFPages(const printout& definition, const pagesizedata& paper)
{
    return ::LayoutPDFPages(definition, paper, DocumentView(definition), platform::ToAnsi(PrintCount->currentText()),
                            MultiplesofTenCheckBox->isChecked());
}

void TPlanForm::SavePDFFile1Click()
{
    // The dialog stores the definition, the paper and the full-size choice on Save.
    int selectedPage = 0;
    if (!DefinePDFDocument(selectedPage))
        return;
    QString fileName = platform::FromAnsi(Printout.Title) + ".pdf";
    if (!platform::Dialogs().SaveFile(SaveDialog2, fileName))
        return;
    PageNumber->setCurrentIndex(selectedPage);
    WritePDFDocument(fileName);
}

void TPlanForm::WritePDFDocument(const QString& fileName)
{
    PDFDocumentSettings settings;
    settings.PrintCountText = platform::ToAnsi(PrintCount->currentText());
    settings.MultiplesOfTen = MultiplesofTenCheckBox->isChecked();
    settings.PDFPage = PDFPage;
    settings.MockupFullSize = MockupFullSize;
    settings.SelectedPage = std::max(0, PageNumber->currentIndex());
    settings.HighResPicture = HighResPicture;
    settings.ScreenPixelsPerInch = ScreenPixelsPerInch();
    if (Printout.Mockup) {
        ReadStitchingDataFromControls();
        settings.Stitching = Stitching;
        settings.MockupPicture = MockupPicture(ChartPicture(), Stitching, settings.ScreenPixelsPerInch);
    }
    if (Printout.FabricDetails) {
        settings.Complexity.Stats = AnalyseComplexity();
        settings.Complexity.Histogram = ComplexityHistogram;
        settings.Complexity.Samples = ComplexitySamples;
    }

    // The window steps aside while the sections are written and comes back
    // whatever ends the run.
    std::unique_ptr<TPrintingForm> progress;
    PDFDocumentEvents events;
    events.SectionsStart = [&] {
        platform::SetBusy(true);
        LayoutChartSheetXRef();
        progress = std::make_unique<TPrintingForm>(this);
        progress->setWindowTitle("Creating '" + fileName + "'");
        progress->show();
        hide();
    };
    events.Progress = [&](const QString& step) {
        if (progress)
            progress->ShowStep(step);
    };
    events.SectionsEnd = [&] {
        platform::SetBusy(false);
        ProjectModified = true;
        show();
        if (progress)
            progress->hide();
    };

    const DocumentSource source = DocumentView(Printout);
    const PDFDocumentResult result = ::WritePDFDocument(fileName, Printout, source, settings, events);
    if (result.SectionsWritten)
        PagePrintout = Printout;
    // Switched for the document's own drawing: no re-layout and no change mark.
    const QSignalBlocker quiet(PrintColour);
    PrintColour->setChecked(result.PrintColour);
}
