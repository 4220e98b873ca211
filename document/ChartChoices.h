#pragma once
// The main window's choices that the chart's documents and project files read
// with the chart: the key and colour check boxes and the fabric, count and
// stitch lists, as they stand when a document or file is made.
#include <cstdint>
#include <string>

struct ChartChoices {
    bool SimpleKey = true;                       // "Simple Key on Each Page"
    bool Background = false;                     // "Stitch Background"
    bool PrintColour = true;                     // "Print in Colour": chart cells in thread colours
    bool MultiplesofTen = true;                  // page edges on multiples of ten stitches
    std::string StitchTotal;                     // the stitch-count label, copied into page footers
    std::string FabricCountText = "14";          // FabricCountComboBox's selected item; empty when none
    std::string ChartCountText = "10";           // ChartCountComboBox's selected item; empty when none
    int32_t FabricTypeIndex = 1;                 // FabricComboBox: 0 fabric, 1 aida, 2 evenweave, 3 linen
    int32_t StrandsIndex = 1;                    // ThreadNumberComboBox: strands - 1; -1 when none
    int32_t HolesIndex = 0;                      // HolesComboBox: 1 stitches over two
    int32_t StitchTypeIndex = 0;                 // 0 full cross, 1 half cross
    std::string StitchTypeText = "full cross";   // StitchTypeComboBox's text
};
