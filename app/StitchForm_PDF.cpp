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
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <algorithm>
#include <memory>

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
        settings.MockupPicture = RenderMockupPicture(ChartPicture(), BackStitches, Stitching, FabricPictureImage,
                                                     settings.ScreenPixelsPerInch);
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
