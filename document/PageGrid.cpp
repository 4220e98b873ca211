/*
 * Turns font measurements and margins into the division of the chart into printed pages, and words
 * the outcome for the user. ComputePageGrid measures in printer pixels on the canvas,
 * LayOutPageGrid does the arithmetic in whatever unit the measures use, and ComputePageGrid then
 * turns the margin fit into millimetres. The canvas font is shared state: the measuring helpers
 * overwrite it, so a font must be set just before the widths that depend on it are read. The text
 * functions read a finished grid or fit, and WithMargins carries fitted margins into a copy of the
 * print definition.
 */
#include "document/PageGrid.h"
#include "document/TextPageRoom.h"
#include "platform/Ansi.h"
#include <algorithm>
#include <cmath>

namespace {

// The new FontSpec drops whatever attributes the canvas font held, so that the widths read next
// depend on this font alone.
void SetMeasuringFont(platform::Canvas& canvas)
{
    canvas.font = platform::FontSpec();
    canvas.font.Name = "Arial";
    canvas.font.Size = 10;
}

// The margins made smaller, each pair in proportion, where they leave less
// than `neededWidth` x `neededHeight` of a page of `width` x `height`; none
// below 0, so a page smaller than the room keeps no margins.
PageMargins MarginsLeavingRoom(const PageMargins& margins, double width, double height, double neededWidth,
                               double neededHeight)
{
    PageMargins m = margins;
    // Margins of 30 and 10 on a side of 100 that needs 80 have 20 left to share and become 15 and
    // 5. The early return for a sum of 0 also keeps the division below from dividing by zero.
    const auto leaveRoom = [](double& first, double& second, double side, double needed) {
        const double sum = first + second;
        if (sum <= 0 || side - sum >= needed)
            return;
        const double keep = std::max(0.0, side - needed);
        first = first * keep / sum;
        // Taken as the remainder, so that the pair adds up to `keep` whatever the rounding of the
        // first.
        second = keep - first;
    };
    leaveRoom(m.Left, m.Right, width, neededWidth);
    leaveRoom(m.Top, m.Bottom, height, neededHeight);
    return m;
}

}   // namespace

// The resolution is inferred from a text width: 160 pixels give about 11.84 pixels per mm.
double PrinterPixelsPerMm(platform::Canvas& printerCanvas)
{
    SetMeasuringFont(printerCanvas);
    return printerCanvas.TextWidth("Hi There") / 13.517;
}

int CellSizeFor(int hiThereWidth, int printCount)
{
    if (printCount <= 0)
        printCount = 1;
    // 160 pixels at 14 cells an inch: 160 x 25.4 / (14 x 13.517) is about 21.48, so the cell is
    // 21. A fine count can truncate to 0, which PrinterCellSize raises to 1.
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
    // 125 stitches at 60 a page take 2 full pages and 1 for the rest. A count of 0 gives 0 pages,
    // which the text functions below report as nothing to print.
    return count / perPage + (count % perPage ? 1 : 0);
}

PageGridResult LayOutPageGrid(const PageGridMeasures& m)
{
    PageGridResult result;
    double keyColumnWidth = m.KeyColumnWidth;
    double rowHeight = std::max(m.TextHeight, 1.5 * m.Cell);
    if (m.WholeUnits) {
        // The width is a divisor further down, hence the least value of 1. A cell of 7 gives a row
        // of 10.5, cut to 10 unless the text is taller.
        keyColumnWidth = std::max(1.0, std::trunc(keyColumnWidth));
        rowHeight = std::max(m.TextHeight, std::trunc(1.5 * m.Cell));
    }

    // The room of the least readable page: its stitches between the row
    // numbers, under one band of column numbers and above three of footer,
    // with the key taking one band.
    // A document without chart sheets is held only to its pages of text.
    MarginFit& fit = result.Fit;
    // These two sums mirror the subtractions that give StitchesAcross and StitchesDown below; a
    // band added in one place must be added in the other, or the margins give way to the wrong
    // size.
    const double sheetWidth = m.ChartSheets ? LeastStitchesAPage * m.Cell + 2 * m.RowLabelWidth + 2 * m.Space : 0;
    const double sheetHeight = m.ChartSheets ? LeastStitchesAPage * m.Cell + 4 * (rowHeight + m.Space) : 0;
    fit.ForSheets = m.ChartSheets;
    // Without chart sheets both sheet sizes are 0, so a text room above 0 is enough to set this.
    fit.ForTexts = m.TextRoomWidth > sheetWidth || m.TextRoomHeight > sheetHeight;
    fit.NeededWidth = std::max(sheetWidth, m.TextRoomWidth);
    fit.NeededHeight = std::max(sheetHeight, m.TextRoomHeight);
    // The room keeps describing the chosen margins even after smaller ones replace them, because
    // MarginRoomText quotes it. Margins wider than the page make it negative.
    fit.RoomWidth = m.PageWidth - m.Margins.Left - m.Margins.Right;
    fit.RoomHeight = m.PageHeight - m.Margins.Top - m.Margins.Bottom;
    fit.PaperWidth = m.PageWidth;
    fit.PaperHeight = m.PageHeight;
    // Margins that gave way once leave the room exactly: a rounding of the
    // last digit must neither make them give way again nor cost a stitch.
    // Only margins can give way: a paper too small for the least page
    // without them (very large cells or fonts) is laid out as it is.
    constexpr double Rounding = 1e-9;
    // A direction counts when it is short of room and its pair of margins has something to give.
    // The other direction, if it has room enough, passes through MarginsLeavingRoom unchanged.
    fit.GaveWay = (fit.RoomWidth + Rounding < fit.NeededWidth && m.Margins.Left + m.Margins.Right > 0) ||
                  (fit.RoomHeight + Rounding < fit.NeededHeight && m.Margins.Top + m.Margins.Bottom > 0);
    fit.Margins = m.Margins;
    if (fit.GaveWay) {
        fit.Margins = MarginsLeavingRoom(m.Margins, m.PageWidth, m.PageHeight, fit.NeededWidth, fit.NeededHeight);
        // Cutting the fractions off leaves the page slightly more room, where rounding up could
        // cost it a stitch.
        if (m.WholeUnits)
            for (double* side : {&fit.Margins.Left, &fit.Margins.Right, &fit.Margins.Top, &fit.Margins.Bottom})
                *side = std::trunc(*side);
    }
    const double usableWidth = m.PageWidth - fit.Margins.Left - fit.Margins.Right;
    const double usableHeight = m.PageHeight - fit.Margins.Top - fit.Margins.Bottom;
    // A room of 9.9999999999 cells counts as 10, and a negative room as 1, so the page counts
    // below have a divisor above 0.
    const auto stitches = [&m](double room) { return std::max(1, int(std::trunc(room / m.Cell + Rounding))); };

    const int keyColumns = std::max(1, int(std::trunc(usableWidth / keyColumnWidth)));
    // The integer division counts the full rows and the 1 adds a row for the rest: 12 entries in 5
    // columns take 2 + 1 rows.
    double keyHeight = (m.KeyEntries / keyColumns + 1) * (rowHeight + m.Space) + m.Space;

    // A key fits when it passes the height test and still leaves ten rows of stitches. This is
    // worked out even when no key is asked for, since the result also decides whether the box can
    // be ticked.
    result.SimpleKeyFits = !(usableHeight - 3 * (m.Cell + m.Space) < keyHeight) &&
                           stitches(usableHeight - keyHeight - 3 * (rowHeight + m.Space)) >= LeastStitchesAPage;
    pagegrid& g = result.Grid;
    g.ShowSimpleKey = m.SimpleKey && result.SimpleKeyFits;
    // Without the simple key one band stays reserved in its place, the same one that sheetHeight
    // counts.
    if (!g.ShowSimpleKey)
        keyHeight = rowHeight + m.Space;

    g.StitchesAcross = stitches(usableWidth - 2 * m.RowLabelWidth - 2 * m.Space);
    g.StitchesDown = stitches(usableHeight - keyHeight - 3 * (rowHeight + m.Space));
    // 67 becomes 60, but a count of 10 or less stays as it is: 7 would otherwise be cut to 0.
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
    // Measured before the chart font is set, because this call replaces the canvas font.
    const double ppmm = PrinterPixelsPerMm(canvas);
    PageGridMeasures m;
    // With no document, ChartSheets keeps its default of true and the text rooms stay 0, so the
    // chart sheets alone set the needed room.
    if (r.Document) {
        const printout& d = *r.Document;
        m.ChartSheets = d.ColourChart || d.MonochromeChart || d.BackStitches;
        TextPageMeasure measure;
        // These callbacks change the canvas font while the texts are measured, which is why the
        // chart font is set after this block.
        measure.SetFont = [&canvas](const std::string& font, int points) {
            canvas.font = platform::FontSpec();
            canvas.font.Name = platform::FromAnsi(font);
            canvas.font.Size = points;
        };
        measure.Width = [&canvas](const QString& text) { return double(canvas.TextWidth(text)); };
        measure.LineHeight = [&canvas] { return double(canvas.TextHeight("Hg")); };
        const TextPageRoom room = LeastTextPageRoom(
            d, {r.RangeTitle, r.Blends, double(std::max(1, r.CellSize)), r.ChartWidth, r.ChartHeight}, measure);
        // Rounded up, so that a layout in whole pixels does not fall short of the texts by a
        // fraction.
        m.TextRoomWidth = std::ceil(room.Width);
        m.TextRoomHeight = std::ceil(room.Height);
    }
    m.PageWidth = r.PageWidth;
    m.PageHeight = r.PageHeight;
    const auto pixels = [ppmm](double mm) { return std::trunc(ppmm * mm); };
    // Kept for the comparison at the end, which tells by these pixel values which margins gave
    // way.
    m.Margins = {pixels(r.LeftMargin), pixels(r.RightMargin), pixels(r.TopMargin), pixels(r.BottomMargin)};

    canvas.font = platform::FontSpec();
    canvas.font.Name = platform::FromAnsi(r.ChartFont);
    canvas.font.Size = r.ChartFontSize;
    canvas.font.Colour = 0;
    m.Space = canvas.TextWidth(" ");
    m.Cell = std::max(1, r.CellSize);
    m.KeyColumnWidth = canvas.TextWidth("    " + QString::number(r.KeyEntries)) + 1.5 * m.Cell;
    m.TextHeight = canvas.TextHeight("Tq");
    // ChartHeight is the number of the last row, so no row number has more digits.
    m.RowLabelWidth = canvas.TextWidth("  " + QString::number(r.ChartHeight));
    m.WholeUnits = true;
    m.KeyEntries = r.KeyEntries;
    m.SimpleKey = r.SimpleKey;
    m.MultiplesOfTen = r.MultiplesOfTen;
    m.ChartWidth = r.ChartWidth;
    m.ChartHeight = r.ChartHeight;
    PageGridResult result = LayOutPageGrid(m);

    // The fit in millimetres. A margin that gave way is given half a pixel
    // over its pixels, so that the pages, which cut k x mm to whole pixels,
    // come to the pixels the grid used; the others stay as chosen.
    MarginFit& fit = result.Fit;
    fit.RoomWidth /= ppmm;
    fit.RoomHeight /= ppmm;
    fit.NeededWidth /= ppmm;
    fit.NeededHeight /= ppmm;
    fit.PaperWidth /= ppmm;
    fit.PaperHeight /= ppmm;
    // A margin left alone still equals its chosen pixels exactly, and the user's own figure is
    // returned. At 10 pixels per mm a margin laid out at 42 pixels becomes 4.25 mm, which is cut
    // back to 42; a bare quotient could come back just under 42 and lose a pixel.
    const auto millimetres = [ppmm](double laidOut, double chosenPixels, double chosen) {
        if (laidOut == chosenPixels)
            return chosen;
        return laidOut > 0 ? (laidOut + 0.5) / ppmm : 0.0;
    };
    fit.Margins = {millimetres(fit.Margins.Left, m.Margins.Left, r.LeftMargin),
                   millimetres(fit.Margins.Right, m.Margins.Right, r.RightMargin),
                   millimetres(fit.Margins.Top, m.Margins.Top, r.TopMargin),
                   millimetres(fit.Margins.Bottom, m.Margins.Bottom, r.BottomMargin)};
    return result;
}

std::string MarginRoomText(const MarginFit& fit, const std::string& paper)
{
    // The room is rounded down and the need up, so a shortage stays visible: 99.6 mm against 99.9
    // mm reads as 99 against 100.
    const auto mm = [](double value) { return std::to_string(int(std::max(0.0, std::floor(value)))); };
    const auto needed = [](double value) { return std::to_string(int(std::ceil(value))); };
    const std::string room = fit.RoomWidth <= 0 || fit.RoomHeight <= 0
                                 ? "leave no room on "
                                 : "leave only " + mm(fit.RoomWidth) + " x " + mm(fit.RoomHeight) + " mm of ";
    const std::string least = std::to_string(LeastStitchesAPage);
    const std::string stitches = "show " + least + " x " + least + " stitches of this chart";
    const std::string texts = "hold the document's texts at " + std::to_string(LeastFittedTextSize) + " points";
    // The sheets are named alone when the texts ask for no more than they do, and the texts alone
    // when no chart sheets are printed.
    const std::string purpose = !fit.ForTexts ? stitches : fit.ForSheets ? stitches + " and " + texts : texts;
    return "The page margins " + room + paper + ", and a page needs " + needed(fit.NeededWidth) + " x " +
           needed(fit.NeededHeight) + " mm within its margins to " + purpose + ".";
}

bool PaperHoldsLeastPage(const MarginFit& fit)
{
    constexpr double Rounding = 1e-9;
    // Compares two sizes of the same fit, so it holds in pixels and in millimetres alike; the
    // tolerance absorbs the error of converting between them.
    return fit.NeededWidth <= fit.PaperWidth + Rounding && fit.NeededHeight <= fit.PaperHeight + Rounding;
}

std::string MarginsGivenWayText(const MarginFit& fit)
{
    if (!fit.GaveWay)
        return std::string();
    const auto mm = [](double value) { return std::to_string(int(std::max(0.0, std::floor(value)))); };
    return "The pages are laid out with smaller margins than those set: left " + mm(fit.Margins.Left) + ", right " +
           mm(fit.Margins.Right) + ", top " + mm(fit.Margins.Top) + " and bottom " + mm(fit.Margins.Bottom) + " mm.";
}

std::string SmallPageText(const pagegrid& grid, int chartWidth, int chartHeight, const std::string& paper)
{
    // A chart narrower or lower than the least page is asked for its own size: 6 x 200 stitches
    // need 6 across and 10 down.
    const int across = std::min(LeastStitchesAPage, chartWidth), down = std::min(LeastStitchesAPage, chartHeight);
    if (grid.StitchesAcross >= across && grid.StitchesDown >= down)
        return std::string();
    const std::string least = std::to_string(LeastStitchesAPage);
    return "A page of " + paper + " holds only " + std::to_string(grid.StitchesAcross) + " x " +
           std::to_string(grid.StitchesDown) + " stitches of this chart, fewer than " + least + " x " + least +
           ": the chart is cut into " + std::to_string(grid.PagesAcross * grid.PagesDown) +
           " pages too small to read. Choose a higher Chart Stitch Count, a smaller chart font or larger paper.";
}

std::string PageCountText(const pagegrid& grid)
{
    // The product is 0 as soon as one direction has no pages.
    const int n = grid.PagesDown * grid.PagesAcross;
    if (n == 0)   // a chart of no stitches: none is open
        return NothingToPrintText;
    if (n < 2)
        return "There is " + std::to_string(n) + " Page. ";
    return "There are " + std::to_string(n) + " Pages. Rows = " + std::to_string(grid.PagesDown) +
           ", Columns = " + std::to_string(grid.PagesAcross) + ".";
}

std::string PageSizeText(const pagegrid& grid)
{
    if (grid.PagesDown * grid.PagesAcross == 0)   // nothing to print: no page has a size
        return "";
    return "Each Page is " + std::to_string(grid.StitchesAcross) + "W x " + std::to_string(grid.StitchesDown) +
           "H Symbols";
}

std::vector<std::string> PageListEntries(const pagegrid& grid)
{
    // "All" stands alone for a single page or none. With 4 pages across, row 3, column 2 is page
    // (3 - 1) x 4 + 2 = 10.
    std::vector<std::string> entries{"All"};
    if (grid.PagesDown * grid.PagesAcross > 1)
        for (int r = 1; r <= grid.PagesDown; ++r)
            for (int c = 1; c <= grid.PagesAcross; ++c)
                entries.push_back("Page " + std::to_string((r - 1) * grid.PagesAcross + c) + "; Row " +
                                  std::to_string(r) + ", Column " + std::to_string(c) + ".");
    return entries;
}

printout WithMargins(const printout& definition, const PageMargins& margins)
{
    // The caller's definition stays unchanged. The margins must be in millimetres, as Fit.Margins
    // is once ComputePageGrid has converted it.
    printout pages = definition;
    pages.LeftMargin = margins.Left;
    pages.RightMargin = margins.Right;
    pages.TopMargin = margins.Top;
    pages.BottomMargin = margins.Bottom;
    return pages;
}
