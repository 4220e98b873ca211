#pragma once
// The chart document written as a PDF file through the program's own writer:
// front sheet, contents page with links, colour and monochrome chart sheets,
// back-stitch sheets, detailed key, stitch information (and in blend mode the
// threads used on each page), fabric details and mock-up page, in the order
// of the printed document, each section only when the definition asks for it.
// Positions are millimetres from the top-left corner of the page.
#include "common/PageSizeRecords.h"
#include "document/BackStitchSheet.h"
#include "document/DocumentSource.h"
#include "document/FabricDetails.h"
#include "document/KeyTextsCache.h"
#include "document/PageGrid.h"
#include "document/PageTables.h"
#include "pdf/PDFDocumentLayout.h"
#include "pdf/PDFSymbolImages.h"
#include "platform/Bitmap.h"
#include <QString>
#include <functional>
#include <string>

class TPDFObject;

// What the PDF document reads of the main window besides the chart view.
struct PDFDocumentSettings {
    std::string PrintCountText = "10";   // ChartCountComboBox's selected item
    bool MultiplesOfTen = true;          // "Page is Multiples of Ten Stitches"
    pagesizedata PDFPage;                // the paper of the PDF document
    bool MockupFullSize = false;         // the mock-up page is forced to full size
    int SelectedPage = 0;                // the page choice: 0 all chart pages, n page n only
    stitchingdata Stitching;             // fabric count and holes skipped of the mock-up page
    platform::Bitmap HighResPicture;     // empty when the chart has none
    platform::Bitmap MockupPicture;      // the mock-up rendered at screen resolution
    ComplexityFigures Complexity;        // the square statistics of the fabric details
    int ScreenPixelsPerInch = 96;
    // The size question was asked (PDFDocumentSizeAccepted) and answered
    // Yes before the mock-up picture was made: it is not asked again.
    bool SizeAccepted = false;
    // The clock, in seconds, the sample of the writing is timed by; empty
    // for the machine's own (tests give theirs).
    std::function<double()> SampleClock;
};

// What a picture placed whole takes in the file, and how long making and
// writing it takes, from a sample of it.
struct PDFPictureForecast {
    int64_t Bytes = 0;
    double Seconds = 0;
};

// The section writers of one document. Each writer starts its own pages.
class PDFDocument {
public:
    // `source.Definition` must be `definition`: the record the document is
    // written from (both the stored definition and the working copy).
    PDFDocument(TPDFObject& pdf, const printout& definition, const DocumentSource& source,
                const PDFDocumentSettings& settings);

    // The page grid of the PDF paper and, when the stitch information or the
    // fabric details are chosen, the per-page tables; otherwise the key table
    // layouts count no pages.
    void Prepare();
    // The symbol images of the chosen sections (before the first page).
    void MakePDFSymbolImages();
    void FreePDFSymbolImages();
    // Every chosen section in document order; `progress` names each step.
    void WriteSections(const std::function<void(const QString&)>& progress);

    void WritePDFFrontSheet();
    void WritePDFContentsPage();
    // All chart pages, or the selected one, in the colour mode of Source.PrintColour.
    void WritePDFChartSheets();
    // One back-stitch sheet; leaves Source.PrintColour ticked.
    void WritePDFBackStitchSheets(int pageRow, int pageColumn, int stitchesAcross, int stitchesDown,
                                  bool labelStitches);
    void WritePDFDetailedKey(int pageIndex, double rowGap);
    int CountPDFKeyPages(double rowGap);
    void WritePDFStitchInfo(int pageIndex);
    // Blend mode only; outside it no page is written.
    void WritePDFThreadsPerPage(int pageIndex, int32_t tickImage, int32_t crossImage);
    void WritePDFFabricDetails();
    void WritePDFMockupPage();

    // The chart view as the sections read it; its PrintColour is the main
    // window's "Print in Colour" box, switched by the chart sections.
    DocumentSource Source;
    PDFDocumentSettings Settings;
    pagegrid Grid;
    PageTables Tables;
    PDFSymbolImages Symbols;
    bool SymbolImagesMade = false;
    BackStitchCrossing Crossing;   // the crossing last found at a page edge

    static constexpr double KeyRowGap = PDFKeyRowGap;

private:
    // Notes how far the document is: page `page` of the `pages` of the
    // section under way.
    void NotePage(int page, int pages);
    int sections_ = 1, sectionsDone_ = 0;
    // The widest numbers and names of the key pages or (`totals`) the totals
    // pages at each size from the key's font down to `size`, measured once.
    const KeyPageInput& KeyTexts(bool totals, int size);

    TPDFObject& pdf_;
    const printout& definition_;
    KeyTextsCache keyTexts_;
};

// What a PDF write left behind for the main window.
struct PDFDocumentResult {
    bool Written = false;            // the file was completed (and opened)
    bool SectionsWritten = false;    // at least one section was chosen: the project counts as changed
    bool PrintColour = true;         // the state of "Print in Colour" after the write
};

// The hooks of the main window around the sections: shown before the first
// and after the last (also when an error stops the run).
struct PDFDocumentEvents {
    std::function<void()> SectionsStart;
    std::function<void(const QString&)> Progress;
    std::function<void()> SectionsEnd;
    // The whole file is in place, before it is handed to the viewer.
    std::function<void()> Written;
};

// Whether a document is written. A document whose writer's lists (pages,
// objects, images, the open page's drawing and the symbol image table) would
// pass the picture budget beside all that is alive now is refused with the
// reason; one that would take more than a gigabyte of file is written when
// the user agrees. Both are counted from its pages and key (nothing of the
// document is built); the question says how long writing it takes
// (PDFDocumentWritingSeconds). `mockup` is what the mock-up's picture takes
// in the file and how long it takes to make and write. True when the
// document fits and is smaller, has no section or the user agrees.
bool PDFDocumentSizeAccepted(const printout& definition, const DocumentSource& source,
                             const PDFDocumentSettings& settings, const PDFPictureForecast& mockup);

// The size of the file the document makes, in bytes, as the size question
// gives it: counted from the sections chosen, their pages, the key and a
// sample of its symbols.
int64_t PDFDocumentFileBytes(const printout& definition, const DocumentSource& source,
                             const PDFDocumentSettings& settings, int64_t mockupFileBytes);

// How long writing the document takes on this machine as it is now, in
// seconds: a sample of its writing timed by settings.SampleClock, each kind
// of page (a chart sheet, a key page, a page of the stitch information)
// written to no file and counted for as many pages as the document has of
// it, each symbol picture as the sample's took, the front sheet's picture as
// a sample of its rows; `mockupSeconds` for the mock-up's picture.
double PDFDocumentWritingSeconds(const printout& definition, const DocumentSource& source,
                                 const PDFDocumentSettings& settings, double mockupSeconds);

// A time in words, as the size question gives it.
QString WritingTimeText(double seconds);

// What a picture placed whole takes in the file, deflated: a large one is
// measured on a sample of its rows.
int64_t PDFPictureFileBytes(const platform::Bitmap& picture);
// The same, and the seconds deflating it takes, timed by `clock` (empty for
// the machine's own) on that sample.
PDFPictureForecast ForecastPDFPicture(const platform::Bitmap& picture, const std::function<double()>& clock = {});

// The most the writer's lists and the symbol image table hold while the
// document is written, counted from its pages and key.
int64_t PDFWriterListBytes(const printout& definition, const DocumentSource& source,
                           const PDFDocumentSettings& settings);

// Writes the document to `fileName` and opens it in the desktop's viewer.
// First maps the image copyright, chart copyright and chart font of
// `definition` to the three fonts the writer offers (the mapping stays). A
// file that cannot be created, or that could not be completed, is reported
// and nothing is opened; the old file of that name is then left as it was.
// A document that would take more than a gigabyte (a chart of millions of
// stitches, a key of many thousand colours) gives its size and asks first;
// No writes nothing (unless settings.SizeAccepted says it was asked).
// An error raised while the sections are written abandons the document (no
// half-written file is left) and goes on to the caller.
// `source.Definition` must be `definition`.
PDFDocumentResult WritePDFDocument(const QString& fileName, printout& definition, const DocumentSource& source,
                                   const PDFDocumentSettings& settings, const PDFDocumentEvents& events = {});
