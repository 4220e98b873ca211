#pragma once
// The chart being made: its picture and the pictures behind it, the floss range
// it is charted in, the used-thread key, the back stitches, the symbols, the
// fabric and stitch settings, the document definitions and page tables, the
// image editor's objects kept while the editor is closed, and the file it
// belongs to. No widgets: the main window shows it and its commands change it.
#include "chart/PictureFrame.h"
#include "common/Stitchstructures.h"
#include "document/ChartChoices.h"
#include "document/DocumentSource.h"
#include "document/PageTables.h"
#include "editor/model/EditorLists.h"
#include "platform/Bitmap.h"
#include "platform/ColourBudget.h"
#include "platform/MemoryAccount.h"
#include "threads/ThreadCatalogue.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What a file written for a chart holds, by the save that writes it.
enum class OwnFileRole {
    ChartPicture,
    TextProject,
    BinaryProject,
    HighResPicture,
    EditorPicture,
    PDF,
    PageIndexPicture
};

struct OwnFile {
    std::string Path;
    OwnFileRole Role;
};

// What the chart holds, copied whole where a command's change may have to
// be taken back (ChartChange): its pictures are shared with the copy, not
// duplicated, until one of them is drawn on.
struct ChartContent {
    // ---- Pictures
    platform::Bitmap ChartPicture;              // one pixel per stitch
    platform::Bitmap HighResPicture;            // the picture the chart was made from, at its own size
    platform::Bitmap OriginalPicture;           // the chart before conversion or merging, for Revert
    PictureFrame OriginalFrame;                 // where the chart lies on OriginalPicture
    platform::Bitmap FabricPictureImage;        // the mock-up's fabric picture
    platform::Bitmap EditorBaseImage;           // the image editor's base picture
    platform::Bitmap EditorBaseImageOriginal;   // the base picture before the editor last changed it

    // ---- Range, key and symbols
    ThreadCatalogue Catalogue;   // RangeThreads, RangeBlends, FabricColours, SelectedFabric, UseBlends, ...
    bool FabricListLoaded = true;
    bool UserSelectsFabricColour = false;
    std::vector<DMCColourData> UsedThreads;   // the used-thread key, in key order
    std::vector<BlendXRef> KeyXRef;           // parallel to UsedThreads in blend mode
    bool FabricInKey = false;                 // the first key entry is the unstitched fabric
    int32_t SortMethod = 0;
    std::vector<symboltoglyphxref> SymbolMap;
    int32_t NumberofSymbols = 602;
    bool ChartSymbols = false;   // the chart has symbols of its own

    // ---- Stitches
    std::vector<BackStitchData> BackStitches;
    std::vector<frenchknotitem> FrenchKnots;
    stitchingdata Stitching;
    threadconvsettings ConversionSettings;
    int32_t Complexity = 0;   // 0 low, 1 medium, 2 high, 3 extreme
    bool OverrideComplexity = false;
    std::vector<int32_t> ComplexityHistogram;
    int32_t ComplexitySamples = 0;

    // ---- The chart document
    printout Printout;               // the stored definition
    printout PagePrintout;           // the working copy the dialogs draw
    PageTables DocumentPageTables;   // PageStitchCounts, PageRangeThreads, BlendComponents, KeyLayout, ...
    pagesizedata PDFPage;
    bool MockupFullSize = false;
    int32_t CellSize = 1;   // a chart cell's side on the printer, in pixels
    bool BackStitchPageMode = false;

    // ---- The image editor's objects and settings, kept while it is closed
    EditorLists EditorObjects;
    int32_t EditorForeColour = 0;
    int32_t EditorBackColour = 0xFFFFFF;
    bool EditorColoursUnset = true;
    bool EditorFillDiagonals = false;
    int32_t EditorRulerUnits = 0;

    // ---- Files and changes
    // Every path here (and in OwnFiles and the chart's pictures) is UTF-8:
    // platform::QPath and Utf8Path are its conversions (platform/PathText.h).
    std::string ChartFileName;
    originalimagefile OriginalImage;            // where the high-resolution picture lies on the chart
    int32_t CropOffsetX = 0, CropOffsetY = 0;   // of the chart since it was last saved
    bool CheckNewImage = true;                  // a picture opened next is tested for foreign colours
    bool ProjectIsBinary = true;                // saved as a binary project file
    bool ProjectModified = false;
    bool ChartModified = false;
    // The binary project file last opened or saved, and the chart name that
    // went with it: the close prompt saves back there while the chart is the same.
    std::string BinaryProjectFile, BinaryProjectChartName;
    // The files written for this chart, or opened as its own, each with what
    // it holds: a save of that kind replaces it without asking, any other
    // save asks first. A chart whose picture file is not among them as its
    // chart picture has no file of its own yet (a photograph, a pasted or a
    // new picture).
    std::vector<OwnFile> OwnFiles;
};

class ChartDocument : public ChartContent {
public:
    ChartDocument() = default;
    ChartDocument(const ChartDocument&) = delete;
    ChartDocument& operator=(const ChartDocument&) = delete;

    // The key on the memory account, each entry as its build counts it, and
    // never less than the room its lists keep (a key of millions of colours
    // replaced by a small one keeps its room until it is given back).
    platform::MemoryMeter KeyMemory{[this] {
        return std::max(int64_t(UsedThreads.size()) * platform::KeyEntryBytes,
                        int64_t(UsedThreads.capacity() * sizeof(DMCColourData) +
                                KeyXRef.capacity() * sizeof(BlendXRef)));
    }};
    // On the memory account: a block pasted from a picture keeps a stitch
    // for each of its pixels.
    platform::MemoryMeter EditorObjectsMemory{[this] { return EditorObjects.HeldBytes(); }};

    // Forgets the pictures, the definition, the conversion settings and the
    // editor's objects of the chart before, and which files are its own, for
    // a chart opened or made anew. Kept: the chart copyright, the colour space and the conversion's
    // blend preference and auto-update, and the high-resolution file's name.
    void Reset();
    // The chart picture becomes OriginalPicture, the picture Revert returns
    // to and Convert starts from, unless one is kept: the first picture
    // command after a chart is opened or made takes it.
    void KeepOriginalPicture();
    // The editor's objects and the french knots.
    void ClearEditorObjects();
    // Moves the back stitches and the editor's objects by whole stitches, as
    // the chart's content moves when the chart grows at its top or left.
    void ShiftContent(int32_t dx, int32_t dy);
    // The largest identifier of the kept editor objects, 0 when there are none.
    int32_t LargestItemNumber() const;
    // Said before the editor's objects are replaced whole (`replaced`) or
    // changed where they lie: a change in hand that left them uncopied
    // (ChartChange, where they are large) takes them aside first, so that a
    // stop puts them back as they were.
    void EditorObjectsChanging(bool replaced);

    // The chart as the document's pages read it, with `definition` as the
    // definition being drawn and the window's choices of now.
    DocumentSource DocumentView(const printout& definition, const ChartChoices& choices) const;

private:
    friend class ChartChange;
    // What the change in hand does as the editor's objects change.
    std::function<void(bool)> objectsChanging_;
};
