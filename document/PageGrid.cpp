#include "PageGrid.h"
#include "platform/Ansi.h"
#include <algorithm>
#include <cmath>

namespace {

void SetMeasuringFont(platform::Canvas& canvas)
{
    canvas.font = platform::FontSpec();
    canvas.font.Name = "Arial";
    canvas.font.Size = 10;
}

int PagesFor(int stitches, int perPage)
{
    return stitches / perPage + (stitches % perPage ? 1 : 0);
}

} // namespace

double PrinterPixelsPerMm(platform::Canvas& printerCanvas)
{
    SetMeasuringFont(printerCanvas);
    return printerCanvas.TextWidth("Hi There") / 13.517;
}

int CellSizeFor(int hiThereWidth, int printCount)
{
    if (printCount <= 0)
        printCount = 1;
    return int(std::trunc(hiThereWidth * 25.4 / (printCount * 13.517)));
}

int PrinterCellSize(platform::Canvas& printerCanvas, int printCount)
{
    SetMeasuringFont(printerCanvas);
    return std::max(1, CellSizeFor(printerCanvas.TextWidth("Hi There"), printCount));
}

PageGridResult ComputePageGrid(platform::Canvas& canvas, const PageGridRequest& r)
{
    PageGridResult result;
    const double ppmm = PrinterPixelsPerMm(canvas);
    const int left = int(std::trunc(ppmm * r.LeftMargin));
    const int right = int(std::trunc(ppmm * r.RightMargin));
    const int top = int(std::trunc(ppmm * r.TopMargin));
    const int bottom = int(std::trunc(ppmm * r.BottomMargin));
    const int usableHeight = r.PageHeight - top - bottom;
    const int usableWidth = r.PageWidth - left - right;

    canvas.font = platform::FontSpec();
    canvas.font.Name = platform::FromAnsi(r.ChartFont);
    canvas.font.Size = r.ChartFontSize;
    canvas.font.Colour = 0;
    const int space = canvas.TextWidth(" ");
    const int cell = std::max(1, r.CellSize);

    const int keyColumnWidth =
        std::max(1, int(std::trunc(canvas.TextWidth("    " + QString::number(r.KeyEntries)) + 1.5 * cell)));
    int rowHeight = canvas.TextHeight("Tq");
    if (1.5 * cell > rowHeight)
        rowHeight = int(std::trunc(1.5 * cell));
    const int keyColumns = std::max(1, usableWidth / keyColumnWidth);
    int keyHeight = (rowHeight + space) * (r.KeyEntries / keyColumns + 1) + space;

    result.SimpleKeyFits = !(usableHeight - 3 * (cell + space) < keyHeight);
    const bool simpleKey = r.SimpleKey && result.SimpleKeyFits;
    if (!simpleKey)
        keyHeight = rowHeight + space;

    const int rowLabelWidth = canvas.TextWidth("  " + QString::number(r.ChartHeight));
    pagegrid& g = result.Grid;
    g.StitchesAcross = std::max(1, (usableWidth - 2 * rowLabelWidth - 2 * space) / cell);
    g.StitchesDown = std::max(1, (usableHeight - keyHeight - 3 * (rowHeight + space)) / cell);
    if (r.MultiplesOfTen) {
        if (g.StitchesAcross > 10)
            g.StitchesAcross -= g.StitchesAcross % 10;
        if (g.StitchesDown > 10)
            g.StitchesDown -= g.StitchesDown % 10;
    }
    g.PagesAcross = PagesFor(r.ChartWidth, g.StitchesAcross);
    g.PagesDown = PagesFor(r.ChartHeight, g.StitchesDown);
    return result;
}

std::string PageCountText(const pagegrid& grid)
{
    const int n = grid.PagesDown * grid.PagesAcross;
    if (n < 2)
        return "There is " + std::to_string(n) + " Page. ";
    return "There are " + std::to_string(n) + " Pages. Rows = " + std::to_string(grid.PagesDown) +
           ", Columns = " + std::to_string(grid.PagesAcross) + ".";
}

std::string PageSizeText(const pagegrid& grid)
{
    return "Each Page is " + std::to_string(grid.StitchesAcross) + "W x " + std::to_string(grid.StitchesDown) +
           "H Symbols";
}

std::vector<std::string> PageListEntries(const pagegrid& grid)
{
    std::vector<std::string> entries{"All"};
    if (grid.PagesDown * grid.PagesAcross > 1)
        for (int r = 1; r <= grid.PagesDown; ++r)
            for (int c = 1; c <= grid.PagesAcross; ++c)
                entries.push_back("Page " + std::to_string((r - 1) * grid.PagesAcross + c) + "; Row " +
                                  std::to_string(r) + ", Column " + std::to_string(c) + ".");
    return entries;
}
