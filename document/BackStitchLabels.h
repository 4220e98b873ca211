#pragma once
// Where the labels of one back-stitch sheet stand, so that each can be read:
// beside its stitch on cells without symbols; else on the free paper beside
// the chart, joined to its stitch by a leader; else as a line of a list on
// the sheet that names the stitch by its ends. Each keeps clear of every
// symbol, number, sign, line and other label. The printed sheet and the PDF's
// both place their labels here, each in its own units.
#include "document/BackStitchSheet.h"
#include "document/SheetMarks.h"
#include <QPointF>
#include <QRectF>
#include <string>
#include <vector>

// One label to place: the part of its stitch the sheet draws and the sizes
// of its texts.
struct SheetLabel {
    QPointF A, B;              // the drawn part's ends on the page
    double HalfPen = 0;        // half the ink of the stitch's line
    double Width = 0, Height = 0;   // the label's box
    double ListWidth = 0;      // the box of its line in the list
};

struct SheetLabelPlace {
    enum Kind { Beside, OnPaper, Listed, LeftOut };
    Kind Where = LeftOut;
    QPointF At;                       // the text's top-left corner
    QPointF LeaderFrom, LeaderTo;     // OnPaper: from the label's box to its stitch
};

// The room a sheet leaves its labels.
struct SheetLabelRoom {
    SheetFreeCells Cells;            // the grid's cells; a label beside its stitch covers free ones only
    QRectF Grid;                     // the grid inside its frame
    QRectF Paper;                    // inside the margins, above the footer's room
    double Gap = 0;                  // kept between a label on the paper and the frame or another mark
    std::vector<QRectF> Taken;       // what the paper shows already: the key, the numbers, the signs
    std::vector<SheetLine> Lines;    // every line drawn: the grid's and the stitches'
    double LeaderHalfPen = 0;        // half the ink of a leader
    // Places land on whole pixels, as a canvas writes them; a line drawn
    // there runs through the centres of its pixels, half a pixel right of
    // and below its ends (as `Lines` are given).
    bool WholePixels = false;
};

// The places of `labels`, in their order: first every label that has room
// beside its stitch, then, up to a few dozen, the others on the paper near
// their stitches, their leaders crossing no label or text and running along
// no line; then the rest in the list, line by line from the top of the
// paper, a blank apart. A label with no room is LeftOut.
std::vector<SheetLabelPlace> PlaceSheetLabels(const SheetLabelRoom& room, const std::vector<SheetLabel>& labels);

// The list's line of a stitch: its label and its ends as the grid numbers
// them, "(5x2W) 12,3-18,3".
std::string ListedBackStitch(const std::string& label, const BackStitchData& stitch);

// Whether a thread of this colour, drawn on white paper, needs an outline to
// be seen: a colour as light as the paper's, or nearly.
bool NearPaper(int32_t colour);
