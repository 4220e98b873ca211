#pragma once
// printout: the definition of the chart document.
#include <QPoint>
#include <cstdint>
#include <string>
#include <vector>

// Which sections the chart document holds, its title and copyright lines with
// their fonts, the chart font and the page margins. Texts are 8-bit
// Windows-1252; margins are millimetres whatever DisplayUnits says. The
// defaults are those of a new chart.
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
