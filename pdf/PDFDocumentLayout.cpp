#include "pdf/PDFDocumentLayout.h"
#include "document/PaperSize.h"
#include "pdf/PDFUnit.h"
#include "platform/Numbers.h"
#include "threads/TextHelpers.h"
#include <algorithm>
#include <cmath>

double PDFChartCount(const std::string& printCountText)
{
    const double count = AnsiToFloatDef(printCountText, 10);
    return count > 0 ? count : 10;
}

int PDFWholeChartCount(const std::string& printCountText)
{
    const int count = platform::StrToIntDef(printCountText, 10);
    return count > 0 ? count : 10;
}

std::string PDFBaseFont(const std::string& fontName)
{
    if (fontName == "Arial")
        return "Helvetica";
    if (fontName == "Times New Roman")
        return "Times";
    if (fontName == "Courier New")
        return "Courier";
    return fontName;
}

namespace {

int PagesFor(int stitches, int perPage)
{
    return stitches / perPage + (stitches % perPage ? 1 : 0);
}

} // namespace

pagegrid LayoutPDFPages(const printout& d, const pagesizedata& paper, const DocumentSource& source,
                        const std::string& printCountText, bool multiplesOfTen)
{
    const double usableWidth = paper.Width - d.LeftMargin - d.RightMargin;
    const double usableHeight = paper.Height - d.TopMargin - d.BottomMargin;

    // A writer of its own, only to measure; it never begins a document.
    TPDFObject measure;
    measure.OpenAfterClose = false;
    measure.Font.Name = d.ChartFont;
    measure.Font.Size = d.ChartFontSize;

    const double cell = 25.4 / PDFChartCount(printCountText);
    const int entries = int(source.UsedThreads.size());
    const double space = measure.TextWidth(" ");
    const double keyColumnWidth = measure.TextWidth("    " + std::to_string(entries)) + 1.5 * cell;
    const double rowHeight = std::max(measure.FontHeight(), 1.5 * cell);
    const int keyColumns = std::max(1, int(std::trunc(usableWidth / keyColumnWidth)));
    double keyHeight = (entries / keyColumns + 1) * (rowHeight + space) + space;

    pagegrid g;
    g.ShowSimpleKey = source.SimpleKey && !(usableHeight - 3 * (cell + space) < keyHeight);
    if (!g.ShowSimpleKey)
        keyHeight = rowHeight + space;
    const double rowLabelWidth = measure.TextWidth("  " + std::to_string(source.ChartHeight()));

    g.StitchesAcross = std::max(1, int(std::trunc((usableWidth - 2 * rowLabelWidth - 2 * space) / cell)));
    g.StitchesDown = std::max(1, int(std::trunc((usableHeight - keyHeight - 3 * (rowHeight + space)) / cell)));
    if (multiplesOfTen) {
        if (g.StitchesAcross > 10)
            g.StitchesAcross -= g.StitchesAcross % 10;
        if (g.StitchesDown > 10)
            g.StitchesDown -= g.StitchesDown % 10;
    }
    g.PagesAcross = PagesFor(source.ChartWidth(), g.StitchesAcross);
    g.PagesDown = PagesFor(source.ChartHeight(), g.StitchesDown);
    return g;
}

PageTables BuildPDFPageTables(const printout& d, const pagesizedata& paper, const DocumentSource& source,
                              const std::string& printCountText, bool multiplesOfTen,
                              platform::Canvas& printerCanvas)
{
    PageTables tables;
    CountPageStitches(tables, source, LayoutPDFPages(d, paper, source, printCountText, multiplesOfTen));
    const double pixelsPerMm = PrinterPixelsPerMm(printerCanvas);
    LayoutKeyTables(tables, printerCanvas, int(std::trunc(pixelsPerMm * paper.Width)),
                    int(std::trunc(pixelsPerMm * paper.Height)), source, true);
    return tables;
}

int PDFKeyRowsPerPage(TPDFObject& pdf, double rowGap, const printout& d, const std::string& printCountText)
{
    const double usableHeight = pdf.PageHeight - d.TopMargin - d.BottomMargin;
    pdf.Font.Name = PDFBaseFont(d.ChartFont);
    pdf.Font.Size = d.ChartFontSize + 2;
    const double cell = 25.4 / PDFWholeChartCount(printCountText);
    const double rowHeight = std::max(pdf.FontHeight(), 2 * cell);
    return std::max(1, int(std::trunc(usableHeight / (rowHeight + rowGap))) - 1);
}

int CountPDFKeyPages(TPDFObject& pdf, double rowGap, const DocumentSource& source, const std::string& printCountText)
{
    const int rows = PDFKeyRowsPerPage(pdf, rowGap, source.Definition, printCountText);
    int pages = PagesForRows(int(source.UsedThreads.size()), rows);
    if (source.UseBlends)
        pages += PagesForRows(CountUsedRangeThreads(source), rows);
    return pages;
}

void SetPDFPaper(TPDFObject& pdf, const pagesizedata& paper)
{
    pdf.SetPageSize(paper.PaperSize);
    pdf.SetOrientation(paper.Orientation);
    if (paper.PaperSize == CustomPaperSize && paper.Width > 0 && paper.Height > 0) {
        // The table knows no custom measures: the paper record holds them.
        pdf.PageWidth = paper.Width;
        pdf.PageHeight = paper.Height;
    }
}

int CountPDFKeyPages(const pagesizedata& paper, const DocumentSource& source, const std::string& printCountText)
{
    TPDFObject pdf;
    SetPDFPaper(pdf, paper);
    return CountPDFKeyPages(pdf, PDFKeyRowGap, source, printCountText);
}
