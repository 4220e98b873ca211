#pragma once
// What the text project file (".bs" beside the chart picture) holds: the
// settings its writer takes from the main window, and what its reader found,
// each line's values kept apart until the whole file has been read.
#include "editor/model/EditorLists.h"
#include "common/PictureFrameRecord.h"
#include "common/Stitchstructures.h"
#include <array>
#include <optional>
#include <string>
#include <vector>

// The chart's state as the writer writes it.
struct TextProjectSettings {
    std::string ChartPicturePath;          // named in the header
    int32_t ImageWidth = 0;
    int32_t ImageHeight = 0;
    std::vector<BackStitchData> BackStitches;
    originalimagefile OriginalImage;
    // Where the chart lies on the high-resolution picture, when a crop or a
    // change of size moved it there: written only with that picture.
    std::optional<PictureFrameRecord> OriginalFrame;
    printout Printout;
    std::string FabricCountText = "14";    // the texts of the count choices
    std::string ChartCountText = "10";
    int32_t StrandIndex = 1;               // 0 = 1 strand ... 5 = 6 strands
    int32_t HolesIndex = 0;
    int32_t FabricTypeIndex = 1;
    int32_t StitchTypeIndex = 0;
    bool UserSelectsFabricColour = false;
    DMCColourData SelectedFabric;
    bool MultiplesofTen = false;
    bool SimpleKey = true;                 // "Simple Key on Each Page"
    bool UseBlends = false;
    bool OverrideComplexity = false;
    int32_t Complexity = 0;
    bool ShowBackground = false;
    int32_t SortMethod = 0;
    bool ChartSymbols = false;
    int32_t NumberofSymbols = 0;
    std::vector<symboltoglyphxref> SymbolMap;
    int32_t CurrentRange = 0;
    std::string RangeFile;                 // base path of the current range, without ".csv"
    std::string FabricPictureFile;
    pagesizedata PDFPage;
    bool MockupFullSize = false;
};

// One SetSymbol or SetNumberofSymbols line; a missing value takes its default
// from the map when the line is applied.
struct SymbolLine {
    bool SetsCount = false;                // SetNumberofSymbols
    std::optional<int32_t> Position;       // SetSymbol: the key position
    std::optional<int32_t> Code;           // SetSymbol: shape number or character code
    std::optional<std::string> FontName;   // SetSymbol: present for a font character
    std::optional<int32_t> Count;          // SetNumberofSymbols
};

// What a text project file holds; each optional part is set when the file has
// that line (the last of several wins).
struct TextProjectFile {
    std::vector<BackStitchData> BackStitches;   // one per Stitch line, ItemNumber 0, 1, 2, ...

    struct OriginalLine {
        int32_t OffsetX = 0;
        int32_t OffsetY = 0;
        double ScaleFactor = 1.0;
        std::string FileName;
    };
    std::optional<OriginalLine> Original;
    std::optional<PictureFrameRecord> OriginalFrame;   // the PictureFrame line

    std::optional<std::string> Title, ImageCopyright, ChartCopyright;

    struct FontsLine {
        std::string TitleFont, ImageFont, ChartCopyrightFont, ChartFont;
        int32_t TitleSize = 20, ImageFontSize = 12, ChartCopyrightFontSize = 12, ChartFontSize = 8;
    };
    std::optional<FontsLine> Fonts;

    // FrontSheet, ContentsPage, ColourChart, MonochromeChart, DetailedKey,
    // BackStitches, StitchInfo, FabricDetails, XRefImage, MonochromeKey,
    // LabelBackStitches, Mockup.
    std::optional<std::array<bool, 12>> Pages;

    struct CountLine {
        std::string FabricCountText, ChartCountText;
        int32_t FabricCount = 14;
        int32_t StrandIndex = 2, HolesIndex = 0, FabricTypeIndex = 1, StitchTypeIndex = 0;
    };
    std::optional<CountLine> Count;

    struct FabricLine {
        bool UserSelectsFabricColour = false;
        std::string Number, Name;
        int32_t Colour = 0;
    };
    std::optional<FabricLine> Fabric;

    std::optional<bool> MultiplesofTen, UseBlends, ShowBackground;
    std::optional<bool> SimpleKey;              // a line of its own, after PDFPage
    struct ComplexityLine {
        bool Override = false;
        int32_t Complexity = 0;
    };
    std::optional<ComplexityLine> Complexity;
    std::optional<int32_t> SortMethod;          // only 0 to 3 are taken

    std::vector<SymbolLine> Symbols;            // in file order

    struct FlossLine {
        int32_t Index = 0;
        std::string Path;
    };
    std::vector<FlossLine> Floss;               // in file order

    struct MarginsLine {
        double Top = 0, Bottom = 0, Left = 0, Right = 0;
        int32_t DisplayUnits = 0;
    };
    std::optional<MarginsLine> Margins;

    std::optional<std::string> MockupBackgroundPicture;

    struct PDFPageLine {
        int32_t PaperSize = 4, Orientation = 0, Dpi = 600;
        bool MockupFullSize = false;
    };
    std::optional<PDFPageLine> PDFPage;

    std::vector<std::string> EditorBaseImagePaths;   // in file order
    EditorLists Editor;
};
