#pragma once
// Everything a binary project file (".bsb") holds, item by item. The writer
// takes it from the main window; the reader fills a fresh one and the main
// window takes it over only when the whole file has been read.
#include "editor/model/EditorLists.h"
#include "common/PictureFrameRecord.h"
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* BinaryProjectMagic = "Ostravellinor Chart Creator Binary Project File";
// The version the writer writes. Version 3 adds the editor's colours, ruler
// units and the french knots, which the reader understands and the writer
// leaves out.
inline constexpr int32_t BinaryProjectVersion = 2;
// The versions a file may have: 1 (no editor objects) to 3.
inline constexpr int32_t OldestBinaryProjectVersion = 1;
inline constexpr int32_t NewestBinaryProjectVersion = 3;

// The range's short title field: 80 bytes, the last of which the writer
// keeps 0 as it does in every text field.
inline constexpr size_t RangeTitleField = 80;
inline constexpr size_t RangeTitleRoom = RangeTitleField - 1;

// A text object's font name field (80 bytes) also holds where the text
// stands, in bytes that files of old leave 0 (their font names are far
// shorter): the name ends by this byte, which holds 1, and the angle and the
// start point's x and y follow as three int32. A file of old reads with the
// text's start point where its stitches begin.
inline constexpr size_t TextPlacementAt = 67;

// The picture frame at the start of the 512 bytes that end a version-2 file:
// a flag byte (1), the picture's width and height (int32) and the frame's
// rectangle and shown part (x, y, width, height, each a double).
inline constexpr size_t FrameBytes = 1 + 2 * 4 + 8 * 8;

struct BinaryProject {
    int32_t Version = BinaryProjectVersion;        // as stored in the file
    std::vector<DMCColourData> RangeThreads;       // 1
    std::vector<TweedColourData> RangeBlends;      // 2
    std::vector<DMCColourData> FabricColours;      // 3
    std::vector<symboltoglyphxref> SymbolMap;      // 4
    bool ChartSymbols = false;                     // 5 and 27
    int32_t NumberofSymbols = 602;                 // 6 and 28
    std::vector<DMCColourData> UsedThreads;        // 7
    std::vector<BlendXRef> KeyXRef;                // 8
    platform::Bitmap HighResPicture;               // 9
    platform::Bitmap OriginalPicture;              // 10
    platform::Bitmap ChartPicture;                 // 11
    platform::Bitmap PageIndexPicture;             // 12
    std::vector<BackStitchData> BackStitches;      // 13
    std::string RangeTitle;                        // 14, stored as paths are, in RangeTitleRoom bytes
    bool FabricListLoaded = true;                  // 15
    bool FabricInKey = false;
    bool BackStitchPageMode = false;
    originalimagefile OriginalImage;               // 16
    bool ProjectModified = false;                  // 17
    std::string ChartFileName;                     // 18
    bool ChartModified = false;                    // 19
    printout Printout;                             // 20
    int32_t SortMethod = 0;                        // 21
    int32_t Complexity = 0;
    bool OverrideComplexity = false;
    pagesizedata PDFPage;                          // 22
    bool MockupFullSize = false;                   // 23
    int32_t CropOffsetX = 0;                       // 24
    int32_t CropOffsetY = 0;
    // In the field that files of old leave 0: the printed chart's count (the
    // window's choice), 0 when not stored.
    int32_t ChartCount = 0;
    threadconvsettings ConversionSettings;         // 25
    bool UseBlends = false;                        // 26
    stitchingdata Stitching;                       // 29
    int32_t CellSize = 1;                          // 30
    std::vector<std::string> RangeFiles;           // 31
    int32_t CurrentRange = 0;                      // 32
    bool SimpleKey = true;                         // 33
    bool MultiplesofTen = true;                    // 34
    // Version 2 on.
    platform::Bitmap FabricPictureImage;           // 35
    platform::Bitmap EditorBaseImage;              // 36 (empty: the reader uses the chart picture)
    EditorLists Editor;                            // 37 to 47
    bool UserSelectsFabricColour = false;          // 48
    DMCColourData SelectedFabric;                  // 49: Number, Name and Colour
    // In the zero bytes that end a version-2 file, which files of old leave
    // 0 (no frame): where the chart lies on OriginalPicture.
    std::optional<PictureFrameRecord> OriginalFrame;
    // Version 3 on.
    int32_t EditorForeColour = 0;                  // 50
    int32_t EditorBackColour = 0xFFFFFF;
    bool EditorColoursUnset = true;
    bool EditorFillDiagonals = false;
    int32_t EditorRulerUnits = 0;
    std::vector<frenchknotitem> FrenchKnots;       // 51
};
