#pragma once
// printout: the definition of the chart document.
#include <QPoint>
#include <cstdint>
#include <string>
#include <vector>

// The longest title, copyright line or font name of the definition a project
// keeps, in bytes: the binary project holds each in a field of 80 bytes that
// ends with a zero byte. The dialogs take no longer text.
inline constexpr int PrintoutTextLength = 79;

// Which sections the chart document holds, its title and copyright lines with
// their fonts, the chart font and the page margins. Font names are 8-bit
// Windows-1252; the title and copyright lines, typed in any script, are kept
// as platform::StoredText stores them (1252 where every character fits, else
// UTF-8 after its byte-order mark). Margins are millimetres whatever
// DisplayUnits says. The defaults are those of a new chart.
struct printout {
    bool FrontSheet = true;
    bool ContentsPage = true;
    bool ColourChart = true;
    bool MonochromeChart = true;
    bool DetailedKey = true;
    bool BackStitches = true;
    bool StitchInfo = true;
    bool FabricDetails = true;
    bool XRefImage = true;
    bool MonochromeKey = false;
    bool Mockup = true;
    int32_t TitleSize = 20;
    int32_t ImageFontSize = 12;
    int32_t ChartCopyrightFontSize = 12;
    int32_t ChartFontSize = 8;
    std::string Title = "This Chart";
    std::string TitleFont = "Arial";
    std::string ImageCopyright = "Image \xA9 The Artist";
    std::string ImageFont = "Arial";
    std::string ChartCopyright = "Chart \xA9 The Author";
    std::string ChartCopyrightFont = "Arial";
    std::string ChartFont = "Arial";
    double TopMargin = 0.0;
    double BottomMargin = 0.0;
    double LeftMargin = 0.0;
    double RightMargin = 0.0;
    int32_t DisplayUnits = 0;   // 0 centimetres, 1 inches
    bool LabelBackStitches = false;

    bool operator==(const printout&) const = default;
};

// One range thread of the table of threads used on each page.
struct blenddataxref {
    int32_t RangeIndex = 0;   // index of the thread in the range's thread list
    int32_t KeyIndex = 0;     // the key entry that is this thread on its own; 0 when none
    bool InKey = false;       // such a key entry exists
};

// One key table laid out on pages, in the pixels of the canvas it was measured
// on (UnitsPerMm of them per millimetre). Its PagesAcross and PagesDown count
// printed pages of the table, not chart pages.
struct keypagelayout {
    int32_t PageCount = 0;        // PagesAcross x PagesDown; 0 for a table that is not printed
    int32_t ChartPages = 0;       // chart pages: the table's page columns
    int32_t PagesAcross = 0;
    int32_t PagesDown = 0;
    int32_t ColumnsPerPage = 1;   // chart-page columns on one printed page
    int32_t RowsPerPage = 1;      // table rows on one printed page
    int32_t Left = 0;             // x of "Ref#"
    int32_t SymbolX = 0;          // x of "Shape"
    int32_t RowHeight = 0;        // height of a row's text and side of its symbol cell
    int32_t NumberX = 0;
    int32_t NameX = 0;
    int32_t NameWidth = 0;
    int32_t PageColumnsX = 0;     // x of the first chart-page column
    int32_t PageColumnWidth = 0;
    int32_t Top = 0;
    int32_t RowPitch = 0;         // RowHeight + 10
    double UnitsPerMm = 1.0;
    // The table's font size in points: the chart font's + 2, less where the
    // columns needed a smaller font to stay inside the margins; 0 before a layout.
    int32_t FontSize = 0;

    bool operator==(const keypagelayout&) const = default;
};
