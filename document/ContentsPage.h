#pragma once
// The contents page: the document's sections with the page on which each
// begins, and the chart page index picture under "Chart Page Index".
#include "document/PageGrid.h"
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <string>
#include <vector>

struct ContentsEntry {
    std::string Text;   // "Colour Chart", "Colour Chart, Sheet 4", ...
    int Page = 1;       // the section's first page
};

// What the page numbering needs besides the definition's flags.
struct ContentsCounts {
    int ChartPages = 1;          // pages of one chart section (1 when one page is selected)
    int SelectedPage = 0;        // 0 all pages, else the one chart page printed
    bool HasBackStitches = false;
    int KeyPages = 0;            // pages of the detailed key
    int StitchInfoPages = 0;     // PageCount of both key table layouts
};

// The sections in document order, each only when it is printed.
std::vector<ContentsEntry> ContentsEntries(const printout& definition, const ContentsCounts& counts);

// The page index picture is shown when it is asked for and a chart section
// (colour, monochrome or back stitches, whether or not the chart has any) is.
bool ContentsShowsPageIndex(const printout& definition);

// Chart pages of one chart section: all pages of the grid, or 1 for a selection.
int ContentsChartPages(const pagegrid& grid, int selectedPage);

// Draws the page with the chart font of the definition at its title size (the
// list at 12 points at most). The index picture of `grid` is enlarged by a
// whole factor, limited by the text's scale and the room between the margins;
// a picture larger than the space is shrunk to fit rather than left out.
void DrawContentsPage(platform::Canvas& canvas, int pageWidth, int pageHeight, const printout& definition,
                      const pagegrid& grid, const ContentsCounts& counts, const platform::Bitmap& chart);
