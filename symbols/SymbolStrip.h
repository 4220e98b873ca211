#pragma once
// What the main window's symbol strip is drawn from and the cells it shows.
#include "common/ChartRecords.h"
#include "common/Stitchstructures.h"
#include "symbols/SymbolStripCells.h"
#include <QString>
#include <span>
#include <vector>

// What the symbol strip of the main window is drawn from.
struct SymbolStripInput {
    const std::vector<DMCColourData>& UsedThreads;
    const std::vector<symboltoglyphxref>& SymbolMap;
    int NumberofSymbols = 602;
    int CellSize = 0;              // the side of a cell on the screen
    int ChartWidth = 0;            // the chart picture, one pixel per stitch
    int ChartHeight = 0;
    bool StitchBackground = false; // "Stitch Background" ticked
    bool PrintColour = true;       // "Print in Colour" ticked
    // The chart's back stitches: the key counts their thread in with the
    // stitches of their entry, the stitch total does not.
    std::span<const BackStitchData> BackStitches = {};
};

// What the main window takes from a redraw of the strip.
struct SymbolStripResult {
    QString StitchCount;    // the stitch total shown beside "Stitch Count"; empty for an empty key
};

// The warning shown when the key has more entries than there are symbols.
QString TooManyColoursMessage(int NumberofSymbols);

// Tells the user that only the first `NumberofSymbols` key entries have
// symbols (message box "Warning", error icon, OK and Cancel; the answer is
// not used). The window asks once it shows the chart that outgrew them.
void WarnOfTooManyColours(int NumberofSymbols);

// Redraws the symbol strip: gives `strip` one row of cells of the input's size,
// one per key entry in key order, each showing its symbol without a grid edge
// in the colours of the print mode (never as a back-stitch sheet). The cells
// are drawn as they are shown.
SymbolStripResult DrawSymbolStrip(const SymbolStripInput& input, SymbolStripCells& strip);
