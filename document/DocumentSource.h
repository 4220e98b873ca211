#pragma once
// What the pages of the chart document read of the main window: the chart,
// its key and back stitches, the floss range, the state of the window's
// controls and the document definition being drawn. The page drawers change
// none of it.
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include "symbols/SymbolCells.h"
#include <cstdint>
#include <string>
#include <vector>

struct DocumentSource {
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

    std::string RangeTitle;        // short title of the floss range ("DMC")
    bool UseBlends = false;
    bool FabricInKey = false;      // the first key entry is the unstitched fabric
    int32_t Complexity = 0;        // 0 low, 1 medium, 2 high, 3 extreme

    // Check boxes of the main window.
    bool SimpleKey = true;         // "Simple Key on Each Page"
    bool Background = false;       // "Stitch Background"
    bool PrintColour = true;       // "Print in Colour": chart cells in thread colours

    // The side of one chart cell in pixels of the canvas being drawn.
    int32_t CellSize = 1;

    // The stitch-count label: the chart's total of stitches, copied into footers.
    std::string StitchTotal;

    // The fabric and stitch controls.
    std::string FabricCountText = "14";            // StitchCount's selected item; empty when none
    int32_t FabricTypeIndex = 1;                   // FabricComboBox: 0 fabric, 1 aida, 2 evenweave, 3 linen
    int32_t StrandsIndex = 1;                      // ThreadNumberComboBox: strands - 1; -1 when none
    int32_t HolesIndex = 0;                        // HolesComboBox: 1 stitches over two
    int32_t StitchTypeIndex = 0;                   // 0 full cross, 1 half cross
    std::string StitchTypeText = "full cross";     // StitchTypeComboBox's text

    // The symbols of a cell in the colour mode given.
    ChartSymbolSource Symbols(bool printColour) const { return {UsedThreads, SymbolMap, printColour, false}; }
    int32_t ChartWidth() const { return ChartPicture.Empty() ? 0 : ChartPicture.Width(); }
    int32_t ChartHeight() const { return ChartPicture.Empty() ? 0 : ChartPicture.Height(); }
};
