#pragma once
// The detailed key: every key entry with its reference number, symbol, thread
// number and name, its stitches and an estimate of the thread it needs; in
// blend mode followed by pages of totals per range thread.
#include "document/DocumentSource.h"
#include "document/KeyPageColumns.h"
#include "platform/Canvas.h"
#include <string>
#include <vector>

class KeyTextsCache;

// Stitches one skein covers for the fabric count, strands, stitch type and
// complexity (1570 for 14-count, 2 strands, full cross, low complexity).
// Never 0: no selected strand count or a tiny count is taken as 1.
int StitchesPerSkein(const DocumentSource& source);

// Skeins to buy and the exact number: "2  (1.3)".
std::string SkeinEstimateText(int32_t count, int stitchesPerSkein);
// The same as the PDF writes it: "2 or 1.3" on a key page, "2  or 1.3" on a totals page.
std::string PDFSkeinEstimateText(int32_t count, int stitchesPerSkein, bool totals);
// In blend mode the length used: "6115cm/ 200' 7.5\"".
std::string LengthEstimateText(int32_t count, int stitchesPerSkein);

// The first key entry listed: the unstitched fabric is left out unless its
// back stitches take thread, which it then lists.
int FirstKeyLine(const DocumentSource& source);

// Blend mode: the range threads the chart uses, sorted by thread number, with
// the stitches they serve (half of each blend's stitches, rounded up, to each
// of its two threads; of the unstitched fabric only its back stitches) and the
// key entry that is the thread on its own.
std::vector<usedcolour> ThreadTotals(const DocumentSource& source);

// The symbol of entry `e` in a table of the document: the unstitched
// fabric's is the empty cell it has on the sheets, every other its chart
// symbol, without cell edges.
void DrawKeySymbol(platform::Canvas& canvas, int x, int y, int size, int e, const ChartSymbolSource& symbols,
                   const DocumentSource& source);

// Rows of one page of the detailed key on this canvas; the canvas font is left
// at the chart font at its size + 2.
int DetailedKeyRowsPerPage(platform::Canvas& canvas, int pageHeight, int rowGap, const DocumentSource& source);

// Draws page `pageIndex` of the section: key pages first, then in blend mode
// the totals pages; an index beyond the section draws nothing. Symbols are
// drawn in the thread colours unless the definition asks for a monochrome key.
// `rowGap` is 10 on the printer, scaled like the cell on other canvases.
// A preview draws the page as the document previewed holds it (`style`).
// With `widest`, the pages of one document drawn on one kind of canvas
// measure the key's numbers and names once, not on every page.
void DrawDetailedKey(platform::Canvas& canvas, int pageWidth, int pageHeight, int pageIndex, int rowGap,
                     const DocumentSource& source, const KeyPageStyle& style = {}, KeyTextsCache* widest = nullptr);

// What the columns of a key page (or, with `totals`, a page of thread totals)
// are fitted to, less the page's own measures (margins, symbol and row sizes):
// the key's font size, its numbers and the names the page may show.
KeyPageInput KeyPageTexts(const DocumentSource& source, bool totals);
