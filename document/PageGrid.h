#pragma once
// How the printed chart is cut into pages: the cell size on the printer and
// the stitches per page, measured on the printer canvas.
#include "common/DocumentRecords.h"
#include "platform/Canvas.h"
#include <cstdint>
#include <string>
#include <vector>

// Pages are numbered from 1 row by row from the top, left to right.
struct pagegrid {
    int32_t PagesDown = 1;
    int32_t PagesAcross = 1;
    int32_t StitchesAcross = 1;
    int32_t StitchesDown = 1;
    // Whether the chart pages carry the simple key: asked for, and with room
    // on the page. The sheets are drawn with the key their grid was laid out with.
    bool ShowSimpleKey = false;
    bool operator==(const pagegrid&) const = default;
};

// What the grid is computed from.
struct PageGridRequest {
    int PageWidth = 0;            // printable area, printer pixels
    int PageHeight = 0;
    double LeftMargin = 0, RightMargin = 0, TopMargin = 0, BottomMargin = 0;   // mm
    std::string ChartFont = "Arial";
    int ChartFontSize = 8;        // points
    int CellSize = 1;             // printer pixels per chart cell
    int KeyEntries = 0;           // entries of the used-thread key
    bool SimpleKey = true;        // "Simple Key on Each Page" ticked
    bool MultiplesOfTen = true;   // "Page is Multiples of Ten Stitches" ticked
    int ChartWidth = 0;           // stitches
    int ChartHeight = 0;
    // The document whose pages are laid out: its chart sheets are held to the
    // least readable page and its pages of text to the room their texts need
    // at the least fitted size. None: the chart sheets alone.
    const printout* Document = nullptr;
    QString RangeTitle = "DMC";       // the key's range and blend mode, whose columns need room
    bool Blends = false;
};

// The least part of the chart a page shows across and down: a page of fewer
// stitches is no readable part of a chart, and a chart cut into such pages
// runs to tens of thousands of them. Margins that leave less room give way.
inline constexpr int LeastStitchesAPage = 10;

// Four page margins, in the unit of what they are measured with.
struct PageMargins {
    double Left = 0, Right = 0, Top = 0, Bottom = 0;
};

// `definition` with the margins a page grid was laid out with (in millimetres).
printout WithMargins(const printout& definition, const PageMargins& margins);

// How the margins sit on the page, in the unit of the measures (printer
// pixels or millimetres; ComputePageGrid gives millimetres).
struct MarginFit {
    bool GaveWay = false;                       // the margins left too little room
    double RoomWidth = 0, RoomHeight = 0;       // what the chosen margins leave of the page
    double NeededWidth = 0, NeededHeight = 0;   // what the least page needs: see the two below
    bool ForSheets = true;                      // the chart sheets need LeastStitchesAPage stitches a side
    bool ForTexts = false;                      // the pages of text need more room than that in a direction
    double PaperWidth = 0, PaperHeight = 0;     // the whole page, without margins
    PageMargins Margins;                        // the margins the pages are laid out with
};

struct PageGridResult {
    pagegrid Grid;
    // False when the simple key does not fit the page: the box is then cleared
    // and disabled; true re-enables it without ticking it.
    bool SimpleKeyFits = true;
    MarginFit Fit;
};

// Printer pixels per millimetre: "Hi There" in Arial 10 points stands for 13.517 mm.
// Leaves the canvas font at Arial 10.
double PrinterPixelsPerMm(platform::Canvas& printerCanvas);

// The side of one chart cell in printer pixels for `printCount` cells per inch,
// from the width of "Hi There" in Arial 10 points: width × 25.4 / (count × 13.517),
// truncated; a count below 1 counts as 1.
int CellSizeFor(int hiThereWidth, int printCount);
// The same measured on the printer canvas, whatever font it held before; the
// printed chart follows the chosen count only through this. At least 1.
// Leaves the canvas font at Arial 10.
int PrinterCellSize(platform::Canvas& printerCanvas, int printCount);

// Pages needed for `count` stitches or rows at `perPage` a page; a page that
// holds nothing counts as holding one.
int PagesFor(int count, int perPage);

// What the page grid is cut from, measured in one unit: printer pixels for the
// printed document, millimetres for the PDF.
struct PageGridMeasures {
    double PageWidth = 0;         // the printable page
    double PageHeight = 0;
    PageMargins Margins;          // as chosen
    double Cell = 1;              // side of one chart cell
    double Space = 0;             // width of a space in the chart font
    double KeyColumnWidth = 0;    // one column of the simple key, before rounding
    double TextHeight = 0;        // one line of the chart font
    double RowLabelWidth = 0;     // the widest row number with its gap
    // The printer measures in whole pixels: the key column and the key row
    // are then cut to whole units and a key column is at least one unit wide.
    bool WholeUnits = false;
    int KeyEntries = 0;
    bool SimpleKey = true;        // the simple key is asked for
    bool MultiplesOfTen = true;
    int ChartWidth = 0;           // stitches
    int ChartHeight = 0;
    bool ChartSheets = true;   // the chart sheets are printed
    // The least room the pages of text need within the margins (LeastTextPageRoom).
    double TextRoomWidth = 0, TextRoomHeight = 0;
};

// The page grid from its measures, the same rules for either unit.
// Grid.ShowSimpleKey tells whether the chart pages carry the simple key.
// Margins that leave less room than LeastStitchesAPage stitches a side need
// (where the chart sheets are printed), or than the pages of text need, give way, each pair in proportion (none below 0), and the pages are laid
// out within what they then leave; the simple key is shown only where it
// leaves that many rows.
PageGridResult LayOutPageGrid(const PageGridMeasures& measures);

// What a user is told of margins that gave way on a paper ("the printer's
// paper A4 portrait (210 x 297 mm)"), the fit in millimetres.
std::string MarginRoomText(const MarginFit& fitMm, const std::string& paper);

// Whether the whole page, without margins, has the room LeastStitchesAPage
// stitches a side need: only then can smaller margins leave it. Otherwise the
// chart count, the chart font or the paper leave the pages too small to read,
// whatever the margins.
bool PaperHoldsLeastPage(const MarginFit& fit);
// What a user is told of margins that gave way on a paper too small for a
// readable page even without them: the margins the pages are laid out with
// ("The pages are laid out with smaller margins than those set: left 0,
// right 0, top 4 and bottom 4 mm."); empty when the margins stand.
std::string MarginsGivenWayText(const MarginFit& fitMm);

// What a user is told of pages that hold fewer than LeastStitchesAPage
// stitches a side of a chart larger than that, even with no margins: the
// chart count, the chart font or the paper leave them no room ("A page of the
// printer's paper A5 portrait (148 x 210 mm) holds only 5 x 1 stitches of
// this chart ..."); empty when the pages hold that many.
std::string SmallPageText(const pagegrid& grid, int chartWidth, int chartHeight, const std::string& paper);

// The page grid. Leaves the canvas font at the chart font and size, black.
// Every count is kept at least 1 so that large fonts or a tiny page cannot
// divide by zero. The result's Fit is in millimetres; margins that gave way
// are given so that the pages' own truncation to pixels comes to the pixels
// the grid used.
PageGridResult ComputePageGrid(platform::Canvas& printerCanvas, const PageGridRequest& request);

// "There is 1 Page. " / "There are 6 Pages. Rows = 2, Columns = 3.", or
// NothingToPrintText for a grid of no pages (no chart is open).
inline constexpr const char* NothingToPrintText = "Nothing to print: no chart is open.";
std::string PageCountText(const pagegrid& grid);
// "Each Page is 60W x 80H Symbols"; empty where there is nothing to print.
std::string PageSizeText(const pagegrid& grid);
// "All", then "Page 5; Row 2, Column 2." for each page when there is more than one.
std::vector<std::string> PageListEntries(const pagegrid& grid);
