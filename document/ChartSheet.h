#pragma once
// One chart page of the document: an optional simple key, the page's cells
// with their symbols, the frame, every tenth line with its number, the centre
// lines and the footer. The back-stitch sheets repeat it under their stitches.
#include "document/DocumentSource.h"
#include "document/PageGrid.h"
#include "document/SheetMarks.h"
#include "document/TextPageRoom.h"
#include "platform/Canvas.h"
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

// The measures of a chart sheet on one canvas, in its pixels.
struct SheetLayout {
    double PixelsPerMm = 1;   // "Hi There" in Arial 10 points stands for 13.517 mm
    int L = 0, R = 0, T = 0, B = 0;   // margins
    int UsableWidth = 0;
    int Space = 0;            // width of " " in the chart font
    int KeyColumnWidth = 1;
    int RowHeight = 0;        // a key row, the band of column numbers, the footer line
    int KeyColumns = 1;
    int KeyRows = 1;
    int KeyHeight = 0;
    int X0 = 0, Y0 = 0;       // top-left corner of the grid
};

// Measures the sheet and leaves the canvas font at the chart font, black.
// Never fewer than one key column, however wide the key's numbers.
SheetLayout MeasureChartSheet(platform::Canvas& canvas, const printout& definition, int keyEntries, int cellSize,
                              bool simpleKey, int pageWidth);

// The stitches a sheet shows: columns cx0 .. cx0 + across - 1 and rows
// cy0 .. cy0 + down - 1, cut to the picture.
struct SheetWindow {
    int PageRow = 0, PageColumn = 0;
    int StitchesAcross = 1, StitchesDown = 1;
    int Cx0() const { return PageColumn * StitchesAcross; }
    int Cy0() const { return PageRow * StitchesDown; }
};

// What the cells of a sheet covered.
struct SheetCells {
    bool Any = false;
    int LargestX = 0;     // largest i * cell + space
    int LargestY = 0;     // largest key height + row height + j * cell
    int LastColumn = 0;   // largest chart column drawn
    int LastRow = 0;
    int Stitches = 0;     // cells counted as stitches
};

// Draws the cells column by column; unstitched fabric and colours outside the
// key are drawn as empty cells. Fabric cells are counted only while the
// background is stitched; a colour outside the key is counted as a stitch.
SheetCells DrawSheetCells(platform::Canvas& canvas, const SheetLayout& layout, const DocumentSource& source,
                          const SheetWindow& window);

// Frame, every tenth line with its number, the numbers of the last column and
// row, the centre lines and their crossing. Leaves a black solid pen of
// width cell / 20 unless a centre line was drawn (its pen stays, width cell / 20).
// Returns the lowest edge of what it drew: the footer stays below it. With
// `marks`, the boxes of its texts and its lines join them.
int DrawSheetGrid(platform::Canvas& canvas, const SheetLayout& layout, const DocumentSource& source,
                  const SheetWindow& window, const SheetCells& cells, SheetMarks* marks = nullptr);

// The band of numbers beside the grid along which a centre line's sign
// stands: the line's place along it, how far short of the line the sign may
// end, the band's ends, and the room the sign keeps from a number beside it.
struct SignBand {
    double Line = 0;
    double Reach = 0;
    double Least = 0, Most = 0;
    double Gap = 0;
};

// The start of a centre line's sign `length` long, wanted at `at` along
// `band`, where the numbers take the spans `numbers` (from, to). The sign
// stands beside its own line, within the band: its span comes within
// `band.Reach` of the line. Of those starts, the one under the fewest
// numbers, then nearer than `band.Gap` to the fewest, then nearest `at`;
// the numbers under the sign are left out (`kept`, one flag a number, says
// which are written). A band too short for the sign puts it at its least
// end. The sign never stands over a number.
double PlaceSignBesideNumbers(double at, double length, const std::vector<std::pair<double, double>>& numbers,
                              const SignBand& band, std::vector<bool>& kept);

// The footer of a sheet: the page's place among the pages, and `count` + " of "
// + the chart's total. They stand side by side in the chart font, the count
// ending three blanks short of the right margin, while they fit between the
// margins four blanks apart, as the place's own parts stand; else the place
// goes on the line above the count, each of the two at the largest size, down
// to one point, that keeps it inside the margins, the place also no higher
// than the room between the count's line and what is drawn under the grid.
// On a back-stitch sheet the labels left out are told after the count, in
// short where the whole note does not fit on the count's line between the
// margins at the least size; where neither does, the note takes a line of its
// own between the place and the count, at the largest size that keeps it
// inside the margins, in short where it must: whenever labels are left out,
// the sheet says so.
struct SheetFooter {
    std::string Place;        // "This is Page 5 of 12;    Row 2 of 3;    Column 1 of 4"
    std::string Count;        // "120 of 4800 Stitches on this Page.", and after FitSheetFooter
                              // the note of labels left out when it stands on the same line
    std::string Note;         // "2 Labels left out: no room beside their stitches or in the list."; after
                              // FitSheetFooter only a note on a line of its own
    std::string ShortNote;    // "2 Labels left out."
    bool TwoLines = false;
    int PlaceSize = 0, CountSize = 0, NoteSize = 0;   // points
};

// `labelsLeftOut`: the back stitches' labels that had no place on the sheet.
SheetFooter SheetFooterTexts(int pageRow, int pageColumn, int pagesAcross, int pagesDown, int count,
                             const std::string& stitchTotal, int labelsLeftOut = 0);

// `left` and `right` are the margins' edges, `space` the chart font's blank
// before the place, `placeRoom` the height above the count's line that a
// place on a line of its own (and a note on its own line) may take;
// `setFontSize` gives the measuring canvas or writer a size, `textWidth` and
// `lineHeight` measure at it.
template <class SetFontSize, class TextWidth, class LineHeight>
SheetFooter FitSheetFooter(SheetFooter f, int fontSize, double left, double right, double space, double placeRoom,
                           SetFontSize setFontSize, TextWidth textWidth, LineHeight lineHeight)
{
    const std::string together = f.Note.empty() ? f.Count : f.Count + "  " + f.Note;
    setFontSize(fontSize);
    f.PlaceSize = f.CountSize = f.NoteSize = fontSize;
    f.TwoLines = left + space + textWidth(f.Place) + textWidth("    ") > right - textWidth(together + "   ");
    if (!f.TwoLines) {
        f.Count = together;
        f.Note.clear();
        return f;
    }
    const auto largest = [&](const std::string& text, double room, double height) {
        int size = fontSize;
        for (setFontSize(size); size > LeastFittedSize(fontSize) && (textWidth(text) > room || lineHeight() > height);
             setFontSize(size))
            --size;
        return size;
    };
    const auto fits = [&](const std::string& text, int size) {
        setFontSize(size);
        return textWidth(text + "   ") <= right - left;
    };
    const double infinite = std::numeric_limits<double>::infinity();
    const int togetherSize = largest(together + "   ", right - left, infinite);
    const std::string inShort = f.Count + "  " + f.ShortNote;
    const int inShortSize = largest(inShort + "   ", right - left, infinite);
    if (f.Note.empty() || fits(together, togetherSize)) {
        f.Count = together;
        f.CountSize = togetherSize;
        f.Note.clear();
    } else if (fits(inShort, inShortSize)) {
        f.Count = inShort;
        f.CountSize = inShortSize;
        f.Note.clear();
    } else {
        f.CountSize = largest(f.Count + "   ", right - left, infinite);
        f.NoteSize = largest(f.Note + "   ", right - left, infinite);
        if (!fits(f.Note, f.NoteSize)) {
            f.Note = f.ShortNote;
            f.NoteSize = largest(f.Note + "   ", right - left, infinite);
        }
        setFontSize(f.NoteSize);
        placeRoom -= lineHeight();
    }
    f.PlaceSize = largest(f.Place, right - left - space, placeRoom);
    return f;
}

// The footer at the bottom of the sheet, as FitSheetFooter places it, below
// `gridBottom`, the lowest edge of what the grid drew.
void DrawSheetFooter(platform::Canvas& canvas, const SheetLayout& layout, const DocumentSource& source,
                     const SheetWindow& window, int pageWidth, int pageHeight, int count, int gridBottom,
                     int labelsLeftOut = 0);

// The simple key above the grid: each entry's symbol and its number in the key.
void DrawSimpleKey(platform::Canvas& canvas, const SheetLayout& layout, const DocumentSource& source);

// One sheet on any canvas. The caller sets source.CellSize for the canvas and
// source.PrintColour for colour or monochrome. Returns the stitches counted.
int DrawChartSheet(platform::Canvas& canvas, int pageWidth, int pageHeight, int pageRow, int pageColumn,
                   int stitchesAcross, int stitchesDown, const DocumentSource& source);

// Every sheet of the grid row by row, or only page `selectedPage` (from 1)
// when it is not 0; `newPage` starts the next printer page between sheets of
// a full run.
void PrintChartPages(platform::Canvas& canvas, int pageWidth, int pageHeight, const pagegrid& grid,
                     int selectedPage, const DocumentSource& source, const std::function<void()>& newPage);
