#pragma once
// What the pages of the chart document read: the chart, its key and back
// stitches, the floss range, the main window's choices (the base) and the
// document definition being drawn. The page drawers change none of it.
#include "common/Stitchstructures.h"
#include "document/ChartChoices.h"
#include "platform/Bitmap.h"
#include "symbols/SymbolCells.h"
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

struct DocumentSource : ChartChoices {
    DocumentSource(const platform::Bitmap& chartPicture, const std::vector<DMCColourData>& usedThreads,
                   const std::vector<symboltoglyphxref>& symbolMap, const std::vector<BackStitchData>& backStitches,
                   const std::vector<BlendXRef>& keyXRef, const std::vector<DMCColourData>& rangeThreads,
                   const std::vector<TweedColourData>& rangeBlends, const printout& definition)
        : ChartPicture(chartPicture), UsedThreads(usedThreads), SymbolMap(symbolMap), BackStitches(backStitches),
          KeyXRef(keyXRef), RangeThreads(rangeThreads), RangeBlends(rangeBlends), Definition(definition)
    {
    }

    const platform::Bitmap& ChartPicture;                 // one pixel per stitch
    const std::vector<DMCColourData>& UsedThreads;        // the used-thread key, in key order
    const std::vector<symboltoglyphxref>& SymbolMap;
    const std::vector<BackStitchData>& BackStitches;
    const std::vector<BlendXRef>& KeyXRef;                // parallel to UsedThreads in blend mode
    const std::vector<DMCColourData>& RangeThreads;
    const std::vector<TweedColourData>& RangeBlends;
    // The definition being drawn: the working copy (PagePrintout) of the
    // drawers on any canvas, the stored definition (Printout) on the printer.
    const printout& Definition;

    QString RangeTitle;            // short title of the floss range ("DMC"), in any script
    bool UseBlends = false;
    bool FabricInKey = false;      // the first key entry is the unstitched fabric
    int32_t Complexity = 0;        // 0 low, 1 medium, 2 high, 3 extreme

    // The side of one chart cell in pixels of the canvas being drawn.
    int32_t CellSize = 1;

    // The symbols of a cell in the colour mode given.
    ChartSymbolSource Symbols(bool printColour) const { return {UsedThreads, SymbolMap, printColour, false}; }
    int32_t ChartWidth() const { return ChartPicture.Empty() ? 0 : ChartPicture.Width(); }
    int32_t ChartHeight() const { return ChartPicture.Empty() ? 0 : ChartPicture.Height(); }
    // The chart's cells in the first key entry's colour (the fabric's, when it
    // is left unstitched): counted on the first asking, as the chart and key
    // do not change while a document is drawn.
    int64_t FirstEntryCells() const;

private:
    mutable int64_t firstEntryCells_ = -1;
};
