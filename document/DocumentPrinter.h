#pragma once
// Prints the chosen sections of the chart document, in document order, as
// one print job: front sheet, contents page, colour chart, monochrome chart,
// back stitches, detailed key, stitch information (and threads used on each
// page in blend mode), fabric details, mock-up page.
#include "common/DocumentRecords.h"
#include <QString>
#include <functional>

class DocumentOwner;
namespace platform {
class PrinterDevice;
}

class DocumentPrinter {
public:
    DocumentPrinter(DocumentOwner& owner, platform::PrinterDevice& printer);

    // Called with each step's text ("Printing Colour Chart", ...).
    std::function<void(const QString&)> OnProgress;
    // Called once the job has begun and the page grid is known, before the
    // first step: the caller shows its progress window.
    std::function<void()> OnStarted;

    // Whether the definition chooses a section that prints (the back stitches
    // only while the chart has some).
    static bool AnySection(const printout& definition);

    // Prints the stored definition with the chart pages of `selectedPage`
    // (0 all); a page the chart's grid does not have prints no chart section.
    // The job is ended whatever happens; an error raised by a drawer
    // goes on to the caller after that. A printer that cannot begin the job,
    // or whose queue does not take it, raises platform::PrinterError.
    // A run that the user cancels (platform::WorkCancelled) drops the job.
    void Print(const QString& jobTitle, int selectedPage);

private:
    void PrintSections(int selectedPage);
    void Progress(const QString& text);
    void NewPage();
    DocumentOwner& owner_;
    platform::PrinterDevice& printer_;
};
