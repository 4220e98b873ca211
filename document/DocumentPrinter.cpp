#include "document/DocumentPrinter.h"
#include "document/DocumentOwner.h"
#include "platform/LongWork.h"
#include "platform/Printer.h"
#include <algorithm>

namespace {

// Ends the print job on every way out, so the pages already drawn are printed.
// Only the finished run learns whether the printer took the job; a run that
// an error interrupted goes on with that error.
class PrintJob {
public:
    PrintJob(platform::PrinterDevice& printer, const QString& title) : printer_(printer)
    {
        printer.Title = title;
        printer.BeginDoc();
    }
    void Finish() { printer_.EndDoc(); }
    // A job the user cancelled is dropped whole: nothing of it is printed.
    void Drop() { printer_.Abort(); }
    ~PrintJob()
    {
        if (!printer_.Printing())
            return;
        try {
            printer_.EndDoc();
        } catch (const platform::PrinterError&) {
            // The error that interrupted the run is the one the user is told.
        }
    }
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

private:
    platform::PrinterDevice& printer_;
};

} // namespace

DocumentPrinter::DocumentPrinter(DocumentOwner& owner, platform::PrinterDevice& printer)
    : owner_(owner), printer_(printer)
{
}

bool DocumentPrinter::AnySection(const printout& d)
{
    return d.FrontSheet || d.ContentsPage || d.ColourChart || d.MonochromeChart || d.BackStitches ||
           d.DetailedKey || d.StitchInfo || d.FabricDetails || d.Mockup;
}

void DocumentPrinter::Progress(const QString& text)
{
    if (OnProgress)
        OnProgress(text);
}

void DocumentPrinter::NewPage()
{
    platform::CheckCancel();
    printer_.NewPage();
}

void DocumentPrinter::Print(const QString& jobTitle, int selectedPage)
{
    PrintJob job(printer_, jobTitle);
    try {
        PrintSections(selectedPage);
    } catch (const platform::WorkCancelled&) {
        job.Drop();
        throw;
    }
    job.Finish();
}

void DocumentPrinter::PrintSections(int selectedPage)
{
    // The grid sets the printer's title again; the job keeps the name it began with.
    const pagegrid grid = owner_.PrinterPageGrid();
    if (OnStarted)
        OnStarted();

    Progress("Calculating Numbers of Sheets");
    const printout d = owner_.StoredPrintout();
    // A chosen page the chart does not have (a page list older than the
    // layout) prints no chart page at all: neither every page nor a blank sheet.
    const bool pageExists = selectedPage >= 0 && selectedPage <= grid.PagesDown * grid.PagesAcross;
    const bool colourChart = d.ColourChart && pageExists;
    const bool monochromeChart = d.MonochromeChart && pageExists;
    const bool backStitches = d.BackStitches && owner_.HasBackStitches() && pageExists;
    int sections = int(d.FrontSheet) + int(d.ContentsPage) + int(colourChart) + int(monochromeChart) +
                   int(backStitches) + int(d.DetailedKey) + int(d.StitchInfo) + int(d.FabricDetails) +
                   int(d.Mockup);
    // How far the job is: each section an equal part, shared among its pages.
    const int allSections = std::max(1, sections);
    const auto notePage = [&](int page, int pages) {
        pages = std::max(1, pages);
        platform::NoteProgress(int64_t(allSections - sections) * pages + page, int64_t(allSections) * pages);
    };
    if (d.StitchInfo)
        owner_.SetPagePrintout(d);
    else
        owner_.ClearKeyLayouts();
    if (d.StitchInfo || d.FabricDetails)
        owner_.BuildPageTables();

    platform::Canvas& canvas = printer_.JobCanvas();
    const auto pageWidth = [this] { return printer_.PageWidth(); };
    const auto pageHeight = [this] { return printer_.PageHeight(); };
    // Each section ends with a page break unless it is the last one printed.
    const auto endSection = [&] {
        if (--sections > 0)
            NewPage();
    };

    if (d.FrontSheet) {
        notePage(0, 1);
        Progress("Printing Front Sheet");
        owner_.PrintFrontSheet();
        endSection();
    }
    if (d.ContentsPage) {
        notePage(0, 1);
        Progress("Printing Index Page");
        owner_.PrintContentsPage();
        endSection();
    }
    const auto chart = [&](const char* step, bool colour) {
        notePage(0, 1);
        Progress(step);
        const PrintColourGuard tick(owner_, colour);
        owner_.SelectPage(selectedPage);
        owner_.PrintChartPages();
        endSection();
    };
    if (colourChart)
        chart("Printing Colour Chart", true);
    if (monochromeChart)
        chart("Printing Monochrome Chart", false);
    if (backStitches) {
        notePage(0, 1);
        Progress("Printing Backstitches");
        const PrintColourGuard keep(owner_, owner_.PrintColour());
        owner_.SelectPage(selectedPage);
        owner_.SetPagePrintout(d);
        const auto sheet = [&](int row, int column) {
            owner_.DrawBackStitchSheet(canvas, pageWidth(), pageHeight(), row, column, grid, d.LabelBackStitches);
        };
        if (selectedPage > 0) {
            sheet((selectedPage - 1) / grid.PagesAcross, (selectedPage - 1) % grid.PagesAcross);
        } else {
            const int last = grid.PagesDown * grid.PagesAcross - 1;
            for (int r = 0; r < grid.PagesDown; ++r)
                for (int c = 0; c < grid.PagesAcross; ++c) {
                    notePage(r * grid.PagesAcross + c, last + 1);
                    sheet(r, c);
                    if (r * grid.PagesAcross + c != last)
                        NewPage();
                }
        }
        endSection();
    }
    if (d.DetailedKey) {
        owner_.SetPagePrintout(d);
        const int pages = owner_.CountKeyPages();
        for (int j = 0; j < pages; ++j) {
            notePage(j, pages);
            Progress(QString("Printing Detailed Key Page %1").arg(j + 1));
            owner_.DrawDetailedKey(canvas, pageWidth(), pageHeight(), j, 10, {});
            if (j != pages - 1)
                NewPage();
        }
        endSection();
    }
    if (d.StitchInfo) {
        notePage(0, 1);
        Progress("Printing Stitch Information");
        owner_.SetPagePrintout(d);
        const int pages = owner_.KeyPageCount();
        const int all = pages + (owner_.BlendMode() ? owner_.BlendKeyPageCount() : 0);
        for (int j = 0; j < pages; ++j) {
            notePage(j, all);
            Progress(QString("Printing Stitch Information Page %1").arg(j + 1));
            owner_.DrawStitchInfoPage(canvas, j, owner_.KeyUnitsPerMm());
            if (j != pages - 1)
                NewPage();
        }
        if (owner_.BlendMode()) {
            NewPage();
            const int blendPages = owner_.BlendKeyPageCount();
            for (int k = 0; k < blendPages; ++k) {
                notePage(pages + k, all);
                Progress(QString("Printing Stitch Information Page %1").arg(k + 1));
                owner_.DrawThreadsPerPage(canvas, k, owner_.BlendKeyUnitsPerMm());
                if (k != blendPages - 1)
                    NewPage();
            }
        }
        endSection();
    }
    if (d.FabricDetails) {
        notePage(0, 1);
        Progress("Printing Fabric Details");
        owner_.SetPagePrintout(d);
        owner_.DrawFabricDetails(canvas, pageWidth(), pageHeight());
        endSection();
    }
    if (d.Mockup) {
        notePage(0, 1);
        Progress("Printing Mock-up of Stitched Image");
        owner_.SetPagePrintout(d);
        owner_.DrawMockupPage(canvas, pageWidth(), pageHeight(), false);
        endSection();
    }
}
