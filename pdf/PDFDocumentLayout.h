#pragma once
// The PDF chart document laid out on its own paper, in millimetres: the page
// grid, the per-page tables and key table layouts, and the page count of the
// detailed key. The rules are those of the printed document; only the units,
// the cell size (exactly 25.4 / count mm) and the paper differ.
#include "common/PageSizeRecords.h"
#include "document/DocumentSource.h"
#include "document/PageGrid.h"
#include "document/PageTables.h"
#include "platform/Canvas.h"
#include <string>

class TPDFObject;

// The printed chart count of ChartCountComboBox's text: read as a real, 10
// for an empty text (the chart sheets and the grid), or as a whole number, 10
// when it is none (the key pages and the symbol images). A count that is no
// positive number is taken as 10, so a cell never has infinite size.
double PDFChartCount(const std::string& printCountText);
int PDFWholeChartCount(const std::string& printCountText);

// The PDF base font of a font name: "Arial" becomes "Helvetica", "Times New
// Roman" "Times" and "Courier New" "Courier" (names compared exactly); any
// other name stays as it is.
std::string PDFBaseFont(const std::string& fontName);

// The page grid of the PDF document for a definition and its paper (width and
// height in mm as oriented). ShowSimpleKey tells whether the chart pages carry
// the simple key: the "Simple Key on Each Page" box is ticked and the key fits.
// Every count is kept at least 1, so wide margins or large fonts cannot divide
// by zero.
pagegrid LayoutPDFPages(const printout& definition, const pagesizedata& paper, const DocumentSource& source,
                        const std::string& printCountText, bool multiplesOfTen);
// The same with how the definition's margins sit on the paper, in mm.
PageGridResult LayoutPDFPageGrid(const printout& definition, const pagesizedata& paper, const DocumentSource& source,
                                 const std::string& printCountText, bool multiplesOfTen);
// The definition with the margins the PDF pages are laid out with on the
// paper: margins that leave too little of it give way.
printout PDFPagesDefinition(const printout& definition, const pagesizedata& paper, const DocumentSource& source,
                            const std::string& printCountText, bool multiplesOfTen);
// "the PDF paper A0 portrait (841 x 1189 mm)"
std::string PDFPaperDescription(const pagesizedata& paper);

// The per-page tables for the PDF pages, and the key tables laid out in the
// printer pixels of `printerCanvas` for a page of the PDF paper, with the
// margins and chart font of source.Definition (the working copy). Thread
// names are measured up to their first " or ".
PageTables BuildPDFPageTables(const printout& definition, const pagesizedata& paper, const DocumentSource& source,
                              const std::string& printCountText, bool multiplesOfTen,
                              platform::Canvas& printerCanvas);

// Rows of one page of the detailed key on the writer's paper with `rowGap` mm
// between rows (at least one). Sets the writer's font to the chart font of
// `definition` as a base font, at its size + 2.
int PDFKeyRowsPerPage(TPDFObject& pdf, double rowGap, const printout& definition, const std::string& printCountText);

// The mock-up page. The height of the page's title line in mm; sets the writer's font to the
// chart font at its size + 2.
double MockupTitleHeight(TPDFObject& pdf, const printout& definition);
// The paper a full-size mock-up goes to: the first of the document's paper
// and the larger ones of its family on which the picture fits within the
// margins below the title (the last tried when none does), landscape for a
// picture wider than high. A custom paper keeps the page's measures.
struct MockupPaper {
    pagesizedata Paper;   // PaperSize, Orientation, Width and Height as oriented
    bool Fits = false;
};
MockupPaper ChooseMockupPaper(int32_t documentPaper, double pageWidth, double pageHeight, double pictureWidth,
                              double pictureHeight, const printout& definition, double titleHeight);
// The paper of the mock-up page as the PDF document writes it, for the preview:
// the document's own unless a full size is asked for and the picture does not fit.
pagesizedata PDFMockupPagePaper(const printout& definition, const pagesizedata& paper, const stitchingdata& stitching,
                                int chartWidth, int chartHeight, bool fullSize);

// Millimetres between the rows of the PDF document's detailed key.
inline constexpr double PDFKeyRowGap = 0.21;

// Gives the writer the paper of the document, custom measures included.
void SetPDFPaper(TPDFObject& pdf, const pagesizedata& paper);

// Rows of one page of the detailed key on a PDF document of this paper, with
// the document writer's row gap, for the preview.
int PDFKeyRowsPerPage(const pagesizedata& paper, const printout& definition, const std::string& printCountText);

// Pages of the detailed key on a PDF document of this paper, as the document
// writer counts them (its row gap), for the preview.
int CountPDFKeyPages(const pagesizedata& paper, const DocumentSource& source, const std::string& printCountText);

// Pages of the detailed key on the writer's paper with `rowGap` mm between
// rows, from the margins and chart font of source.Definition. Leaves the
// writer's font at the chart font as a base font, at its size + 2.
int CountPDFKeyPages(TPDFObject& pdf, double rowGap, const DocumentSource& source, const std::string& printCountText);
