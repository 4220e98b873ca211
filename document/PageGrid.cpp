#include "document/PageGrid.h"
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

int PagesFor(int count, int perPage)
{
    perPage = std::max(1, perPage);
    return count / perPage + (count % perPage ? 1 : 0);
}

PageGridResult LayOutPageGrid(const PageGridMeasures& m)
{
    PageGridResult result;
    double keyColumnWidth = m.KeyColumnWidth;
    double rowHeight = std::max(m.TextHeight, 1.5 * m.Cell);
    if (m.WholeUnits) {
        keyColumnWidth = std::max(1.0, std::trunc(keyColumnWidth));
        rowHeight = std::max(m.TextHeight, std::trunc(1.5 * m.Cell));
    }
    const int keyColumns = std::max(1, int(std::trunc(m.UsableWidth / keyColumnWidth)));
    double keyHeight = (m.KeyEntries / keyColumns + 1) * (rowHeight + m.Space) + m.Space;

    result.SimpleKeyFits = !(m.UsableHeight - 3 * (m.Cell + m.Space) < keyHeight);
    pagegrid& g = result.Grid;
    g.ShowSimpleKey = m.SimpleKey && result.SimpleKeyFits;
    if (!g.ShowSimpleKey)
        keyHeight = rowHeight + m.Space;

    g.StitchesAcross = std::max(1, int(std::trunc((m.UsableWidth - 2 * m.RowLabelWidth - 2 * m.Space) / m.Cell)));
    g.StitchesDown = std::max(1, int(std::trunc((m.UsableHeight - keyHeight - 3 * (rowHeight + m.Space)) / m.Cell)));
    if (m.MultiplesOfTen) {
        if (g.StitchesAcross > 10)
            g.StitchesAcross -= g.StitchesAcross % 10;
        if (g.StitchesDown > 10)
            g.StitchesDown -= g.StitchesDown % 10;
    }
    g.PagesAcross = PagesFor(m.ChartWidth, g.StitchesAcross);
    g.PagesDown = PagesFor(m.ChartHeight, g.StitchesDown);
    return result;
}

PageGridResult ComputePageGrid(platform::Canvas& canvas, const PageGridRequest& r)
{
    const double ppmm = PrinterPixelsPerMm(canvas);
    PageGridMeasures m;
    m.UsableWidth = r.PageWidth - int(std::trunc(ppmm * r.LeftMargin)) - int(std::trunc(ppmm * r.RightMargin));
    m.UsableHeight = r.PageHeight - int(std::trunc(ppmm * r.TopMargin)) - int(std::trunc(ppmm * r.BottomMargin));

    canvas.font = platform::FontSpec();
    canvas.font.Name = platform::FromAnsi(r.ChartFont);
    canvas.font.Size = r.ChartFontSize;
    canvas.font.Colour = 0;
    m.Space = canvas.TextWidth(" ");
    m.Cell = std::max(1, r.CellSize);
    m.KeyColumnWidth = canvas.TextWidth("    " + QString::number(r.KeyEntries)) + 1.5 * m.Cell;
    m.TextHeight = canvas.TextHeight("Tq");
    m.RowLabelWidth = canvas.TextWidth("  " + QString::number(r.ChartHeight));
    m.WholeUnits = true;
    m.KeyEntries = r.KeyEntries;
    m.SimpleKey = r.SimpleKey;
    m.MultiplesOfTen = r.MultiplesOfTen;
    m.ChartWidth = r.ChartWidth;
    m.ChartHeight = r.ChartHeight;
    PageGridResult result = LayOutPageGrid(m);
    // The printed grid leaves the key choice to its caller.
    result.Grid.ShowSimpleKey = false;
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
