#pragma once
// The back-stitch sheets: a chart sheet with every back stitch a part of
// whose length lies on the page drawn over its cells and grid, cut at the
// page's edges, labelled where the user asks (see BackStitchLabels.h), and a
// simple key of the threads that carry back stitches.
#include "document/DocumentSource.h"
#include "document/SheetMarks.h"
#include "platform/Canvas.h"
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <string>
#include <vector>

// The crossing point last found (IntersectionX, IntersectionY), in stitch
// corner coordinates; it keeps its value when a test finds no crossing.
struct BackStitchCrossing {
    float IntersectionX = 0;
    float IntersectionY = 0;
};

// Where the back stitch from (x1, y1) to (x2, y2) crosses the page edge from
// (x3, y3) to (x4, y4), which is horizontal or vertical; bounds included.
bool SegmentIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                         BackStitchCrossing& crossing);

// The page in stitch corner coordinates: the closed rectangle from
// (Cx0, Cy0) to (LastColumn + 1, LastRow + 1).
struct BackStitchWindow {
    float Cx0 = 0, Cy0 = 0;
    float LastColumn = 0, LastRow = 0;
};

// One back stitch cut to the page.
struct ClippedBackStitch {
    enum Result { Outside, Drawn, NotFound };
    Result Outcome = Outside;
    QPointF From, To;          // the part on the page, corner coordinates
};

// Cuts a back stitch at the page's edges, testing them in the order top,
// right, bottom, left. A stitch is on the page where a part of its length
// is: one that only meets the page at a point (an end on its edge, or
// through a corner) is Outside. NotFound only for an end that is not a
// finite number.
ClippedBackStitch ClipBackStitch(const BackStitchData& stitch, const BackStitchWindow& window,
                                 BackStitchCrossing& crossing);

// "(5)", "(5x2W)", "(2W)", or empty when the stitch carries no label.
QString BackStitchLabel(const BackStitchData& stitch, bool labelStitches);

// The cells of a sheet's grid and which of them show no symbol, where a
// label may stand: the unstitched fabric's, and a colour's the key does not
// know (unless `unknownShowsFirst` and the first entry has a symbol).
struct SheetFreeCells {
    double X0 = 0, Y0 = 0, Cell = 1;   // the grid's top-left corner and a cell's side, in page units
    int Columns = 0, Rows = 0;
    std::vector<bool> Free;            // row by row

    // Whether `box` lies inside the grid over cells without symbols only.
    bool Holds(const QRectF& box) const;
};

SheetFreeCells FreeCellsOf(const DocumentSource& source, int cx0, int cy0, int columns, int rows, double x0,
                           double y0, double cell, bool unknownShowsFirst);

// Where a label `width` x `height` stands beside the drawn line from a to b
// (`p` half its pen): the place beside its middle that the line leaves free,
// else the first place beside its middle, its quarters or its ends whose box
// covers no symbol and stays inside the grid, clear of the numbers and the
// centre lines' signs around it, and overlaps none of the boxes of `placed`,
// the labels already on the sheet (it may touch them), and that no line of
// `lines` crosses (the sheet's back stitches, its own too, and its centre
// lines). With `wholePixels` each place is tried where a canvas writes the
// label, rounded to whole pixels. The box found joins `placed`. None when
// there is no such place.
std::optional<QPointF> PlaceBackStitchLabel(QPointF a, QPointF b, double p, double width, double height,
                                            bool wholePixels, const SheetFreeCells& cells,
                                            const std::vector<SheetLine>& lines, std::vector<QRectF>& placed);

// One sheet on any canvas, cells in the colour mode of source.PrintColour.
// (The main window ticks "Print in Colour" after the sheet.) A back stitch
// whose thread lies outside the key is skipped; one with an end that is not
// a finite number is reported ("End point not found ...") and skipped.
// Returns the back stitches drawn on the page.
int DrawBackStitchSheet(platform::Canvas& canvas, int pageWidth, int pageHeight, int pageRow, int pageColumn,
                        int stitchesAcross, int stitchesDown, bool labelStitches, const DocumentSource& source,
                        BackStitchCrossing& crossing);
