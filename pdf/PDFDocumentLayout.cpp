/*
 * Works out how the chart, its key and its tables are divided over the pages of the PDF paper.
 * LayoutPDFPageGrid measures texts with a temporary writer and passes the measures to
 * LayOutPageGrid; the grid and the adjusted margins are both taken from its result, so they agree
 * for the same input. The key functions count rows with the font and row height the key is later
 * written with. Those that take a writer read its page height and change its font, so its paper
 * must be set first.
 */
#include "pdf/PDFDocumentLayout.h"
#include "document/PaperSize.h"
#include "document/TextPageRoom.h"
#include "pdf/PDFUnit.h"
#include "platform/Ansi.h"
#include "platform/Numbers.h"
#include "threads/TextHelpers.h"
#include <algorithm>
#include <cmath>

double PDFChartCount(const std::string& printCountText)
{
    const double count = AnsiToFloatDef(printCountText, 10);
    // A count such as "0" can be read but would make the cell infinitely large; it becomes 10, a
    // cell of 2.54 mm.
    return count > 0 ? count : 10;
}

int PDFWholeChartCount(const std::string& printCountText)
{
    // "14.5" is no whole number and gives 10 here, while PDFChartCount keeps 14.5: the chart's
    // cells are then about 1.75 mm wide and the key's 2.54 mm.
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

pagegrid LayoutPDFPages(const printout& d, const pagesizedata& paper, const DocumentSource& source,
                        const std::string& printCountText, bool multiplesOfTen)
{
    return LayoutPDFPageGrid(d, paper, source, printCountText, multiplesOfTen).Grid;
}

printout PDFPagesDefinition(const printout& d, const pagesizedata& paper, const DocumentSource& source,
                            const std::string& printCountText, bool multiplesOfTen)
{
    return WithMargins(d, LayoutPDFPageGrid(d, paper, source, printCountText, multiplesOfTen).Fit.Margins);
}

std::string PDFPaperDescription(const pagesizedata& paper)
{
    // Rounded to the nearest millimetre: 215.9 x 279.4 reads "216 x 279".
    const auto mm = [](double side) { return std::to_string(int(std::lround(side))); };
    return "the PDF paper " + GetPaperName(paper.PaperSize) + (paper.Orientation == 1 ? " landscape" : " portrait") +
           " (" + mm(paper.Width) + " x " + mm(paper.Height) + " mm)";
}

PageGridResult LayoutPDFPageGrid(const printout& d, const pagesizedata& paper, const DocumentSource& source,
                                 const std::string& printCountText, bool multiplesOfTen)
{
    // A writer of its own, only to measure; it never begins a document.
    TPDFObject measure;
    measure.OpenAfterClose = false;

    PageGridMeasures m;
    m.ChartSheets = d.ColourChart || d.MonochromeChart || d.BackStitches;
    TextPageMeasure texts;
    // The callbacks share the one writer: Width and LineHeight measure in whatever font SetFont
    // set last.
    texts.SetFont = [&measure](const std::string& font, int points) {
        measure.Font.Name = PDFBaseFont(font);
        measure.Font.Size = points;
    };
    texts.Width = [&measure](const QString& text) { return measure.TextWidth(text); };
    texts.LineHeight = [&measure] { return measure.FontHeight(); };
    const TextPageRoom room = LeastTextPageRoom(d,
                                                {source.RangeTitle, source.UseBlends,
                                                 25.4 / PDFWholeChartCount(printCountText), source.ChartWidth(),
                                                 source.ChartHeight()},
                                                texts);
    m.TextRoomWidth = room.Width;
    m.TextRoomHeight = room.Height;

    // The callbacks above change the writer's font, so it is set again before the chart's own
    // measures are taken.
    measure.Font.Name = d.ChartFont;
    measure.Font.Size = d.ChartFontSize;
    m.PageWidth = paper.Width;
    m.PageHeight = paper.Height;
    m.Margins = {d.LeftMargin, d.RightMargin, d.TopMargin, d.BottomMargin};
    // The chart's cell uses the count as a real number, whereas the text pages' room above uses
    // the whole count, as the key pages do.
    m.Cell = 25.4 / PDFChartCount(printCountText);
    m.KeyEntries = int(source.UsedThreads.size());
    m.Space = measure.TextWidth(" ");
    // Four blanks, the entry count as the widest number, and a symbol of one and a half cells.
    // MeasureSheet uses the same formula; if they differ, the simple key may need more rows than
    // the grid left room for.
    m.KeyColumnWidth = measure.TextWidth("    " + std::to_string(m.KeyEntries)) + 1.5 * m.Cell;
    m.TextHeight = measure.FontHeight();
    // The chart's height is its highest row number, so no row label has more digits.
    m.RowLabelWidth = measure.TextWidth("  " + std::to_string(source.ChartHeight()));
    m.SimpleKey = source.SimpleKey;
    m.MultiplesOfTen = multiplesOfTen;
    m.ChartWidth = source.ChartWidth();
    m.ChartHeight = source.ChartHeight();
    return LayOutPageGrid(m);
}

PageTables BuildPDFPageTables(const printout& d, const pagesizedata& paper, const DocumentSource& source,
                              const std::string& printCountText, bool multiplesOfTen, platform::Canvas& printerCanvas)
{
    PageTables tables;
    CountPageStitches(tables, source, LayoutPDFPages(d, paper, source, printCountText, multiplesOfTen));
    const double pixelsPerMm = PrinterPixelsPerMm(printerCanvas);
    // Cut to whole pixels: at 23.5 pixels per mm a page of 210 x 297 mm becomes 4935 x 6979.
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
    // One row is taken off for the headings. With 257 mm between the margins and 5.29 mm per row
    // and gap, 48 rows fit and 47 remain for entries.
    return std::max(1, int(std::trunc(usableHeight / (rowHeight + rowGap))) - 1);
}

int CountPDFKeyPages(TPDFObject& pdf, double rowGap, const DocumentSource& source, const std::string& printCountText)
{
    const int rows = PDFKeyRowsPerPage(pdf, rowGap, source.Definition, printCountText);
    int pages = PagesFor(int(source.UsedThreads.size()), rows);
    // The totals are counted apart from the key because they start on a page of their own, at the
    // index where WritePDFDetailedKey changes over to them.
    if (source.UseBlends)
        pages += PagesFor(CountThreadRows(source), rows);
    return pages;
}

void SetPDFPaper(TPDFObject& pdf, const pagesizedata& paper)
{
    pdf.SetPageSize(paper.PaperSize);
    pdf.SetOrientation(paper.Orientation);
    // Custom measures go in last, over what the two calls above set, and only when both are
    // positive.
    if (paper.PaperSize == CustomPaperSize && paper.Width > 0 && paper.Height > 0) {
        // The table knows no custom measures: the paper record holds them.
        pdf.PageWidth = paper.Width;
        pdf.PageHeight = paper.Height;
    }
}

int PDFKeyRowsPerPage(const pagesizedata& paper, const printout& definition, const std::string& printCountText)
{
    TPDFObject pdf;
    // The paper comes before the count, which reads the writer's page height.
    SetPDFPaper(pdf, paper);
    return PDFKeyRowsPerPage(pdf, PDFKeyRowGap, definition, printCountText);
}

int CountPDFKeyPages(const pagesizedata& paper, const DocumentSource& source, const std::string& printCountText)
{
    TPDFObject pdf;
    SetPDFPaper(pdf, paper);
    return CountPDFKeyPages(pdf, PDFKeyRowGap, source, printCountText);
}
