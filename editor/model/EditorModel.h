#pragma once
// The image editor's drawing as a model without widgets: the display list,
// one list per object kind, the identifier index, the undo log with its
// replay, and the per-kind operations (delete, move, recolour, copy, rotate,
// mirror, text commands). The editor window owns one and supplies the
// services the model calls (stitch generation, redraws, tools, block links).
#include "editor/model/EditorLists.h"
#include "editor/model/EditorServices.h"
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class UndoRecordReader;
struct FieldDefaults;

class EditorModel : public EditorLists {
public:
    explicit EditorModel(EditorServices& services);

    // ---- The drawing
    platform::Bitmap BasePicture;                  // one pixel per stitch, under the objects
    // The display list and the eleven object lists come from EditorLists.
    std::vector<BackStitchData> BackStitches;
    std::vector<libraryreference> LibraryReferences;
    std::vector<frenchknotitem> FrenchKnots;       // carried through; only their colours change
    std::vector<xref> XRef;                        // indexed by identifier, NextItemNumber + 1 entries
    int32_t NextItemNumber = 0;                    // the identifier the next new object takes; only grows

    // ---- The undo log
    std::vector<std::string> UndoLog;              // 8-bit lines in the order written
    std::vector<platform::Bitmap> UndoBitmaps;     // base pictures saved by Change Image Size, newest last
    bool UndoInProgress = false;                   // a replay runs: operations write nothing
    bool RecordUndoTitles = true;                  // operations write their own title lines
    int32_t BaseOffsetX = 0;                       // total shift of the base picture since the editor opened
    int32_t BaseOffsetY = 0;

    // ---- Settings that undo records put back
    int32_t ForegroundColour = 0;
    int32_t BackgroundColour = 0xFFFFFF;
    int32_t CurrentLineWidth = 1;
    bool FillShapes = true;
    int32_t AntiAliasMode = 0;
    int32_t Sampling = 0;
    int32_t PanX = 0;
    int32_t PanY = 0;
    DMCColourData FabricThread;                    // the fabric colour record
    bool FabricChosen = false;                     // the user chose the fabric colour
    bool DeselectAfterOperation = true;

    // ---- Identifiers and display entries
    void RebuildIdIndex();
    bool ObjectIdExists(int32_t id) const;         // in any of the twelve kind lists
    bool DisplayItemIdExists(int32_t id) const;    // in the display list
    void RefreshDisplayItem(int32_t id);           // the entry's name and box from the object's stitches
    int CountSelectedTextObjects() const;          // selected entries of kind 5, visible or not
    // Position of the live object of `kind` with `id` in its list, through the index; -1 when none.
    int FindObject(int32_t kind, int32_t id) const;
    // Position of its display entry, through the index; -1 when none.
    int FindDisplayEntry(int32_t kind, int32_t id) const;

    // ---- Writing the undo log
    void AddUndoTitle(std::string_view title);
    void AddUndoRecord(std::string line);
    std::string GetLastUndoTitle() const;
    // What the undo log's lines and the steps' kept knots hold now (their
    // pictures are on the account as pictures).
    int64_t UndoLogBytes() const;
    // One "ChangeContents" record with every field and stitch of the object as it is now.
    void SavePointContentsForUndo(int32_t id);
    void SaveLineContentsForUndo(int32_t id);
    void SavePolyLineContentsForUndo(int32_t id);
    void SaveFreeFormContentsForUndo(int32_t id);
    void SaveTextContentsForUndo(int32_t id);
    void SaveRectangleContentsForUndo(int32_t id);
    void SaveCircleContentsForUndo(int32_t id);
    void SaveFloodFillContentsForUndo(int32_t id);
    void SaveEraseContentsForUndo(int32_t id);
    void SaveBlockContentsForUndo(int32_t id);
    void SaveBackStitchContentsForUndo(int32_t id);
    void SaveSpecialityStitchContentsForUndo(int32_t id);

    // ---- Undo: cancels the tool operation, then replays the log back to its last title.
    void UndoClick();

    // ---- Deleting (the records that re-create the object go into the log)
    void DeletePointObject(int32_t id);
    void DeleteRectangleObject(int32_t id);
    void DeleteLineObject(int32_t id);
    void DeleteFreeFormObject(int32_t id);
    void DeleteTextObject(int32_t id);
    void DeleteFloodFillObject(int32_t id);
    void DeleteEraseObject(int32_t id);
    void DeleteCircleObject(int32_t id);
    void DeleteBlockObject(int32_t id);
    void DeletePolyLineObject(int32_t id);
    void DeleteBackStitchObject(int32_t id);
    void DeleteSpecialityStitchObject(int32_t id);
    void DeleteObject(int32_t kind, int32_t id);
    // Removes the display entry of `id` when it is of `kind`, logging where it stood.
    bool DeleteDisplayItem(int32_t id, int32_t kind);

    // ---- Moving by whole stitches
    void MovePointObject(int32_t id, int32_t dx, int32_t dy);
    void MoveRectangleObject(int32_t id, int32_t dx, int32_t dy);
    void MoveLineObject(int32_t id, int32_t dx, int32_t dy);
    void MoveFreeFormObject(int32_t id, int32_t dx, int32_t dy);
    void MoveTextObject(int32_t id, int32_t dx, int32_t dy);
    void MoveFloodFillObject(int32_t id, int32_t dx, int32_t dy);
    void MoveEraseObject(int32_t id, int32_t dx, int32_t dy);
    void MoveCircleObject(int32_t id, int32_t dx, int32_t dy);
    void MoveBlockObject(int32_t id, int32_t dx, int32_t dy);
    void MovePolyLineObject(int32_t id, int32_t dx, int32_t dy);
    void MoveBackStitchObject(int32_t id, int32_t dx, int32_t dy);
    void MoveSpecialityStitchObject(int32_t id, int32_t dx, int32_t dy);
    void MoveObject(int32_t kind, int32_t id, int32_t dx, int32_t dy);

    // ---- Colours
    void SetPointColour(int32_t id, int32_t colour);
    void SetLineColour(int32_t id, int32_t colour);
    void SetPolyLineColour(int32_t id, int32_t colour);
    void SetTextColour(int32_t id, int32_t colour);
    void SetRectangleColour(int32_t id, int32_t outline, int32_t fill);
    void SetCircleColour(int32_t id, int32_t outline, int32_t fill);
    void SetFreeFormColour(int32_t id, int32_t outline, int32_t fill);
    void SetBackStitchColour(int32_t id, int32_t colour);
    void SetSpecialityStitchColour(int32_t id, int32_t colour);
    void SetFloodFillColour(int32_t id, int32_t colour);
    void SetSelectedFloodFillColour(int32_t colour);

    // ---- Text objects
    void SetTextObjectText(int32_t id, const std::string& text);
    void ChangeText1Click();                       // "Change Text": asks for the new text
    void RotateText1Click();                       // "Rotate Text, Typed Entry": asks for the angle

    // ---- Copies shifted by (dx, dy); the caller appends the returned entry and refreshes it
    displaylist CopyPointObject(int32_t id, int32_t dx, int32_t dy);
    displaylist CopyRectangleObject(int32_t id, int32_t dx, int32_t dy);
    displaylist CopyLineObject(int32_t id, int32_t dx, int32_t dy);
    displaylist CopyFreeFormObject(int32_t id, int32_t dx, int32_t dy);
    displaylist CopyTextObject(int32_t id, int32_t dx, int32_t dy);
    displaylist CopyFloodFillObject(int32_t id, int32_t dx, int32_t dy);
    displaylist CopyEraseObject(int32_t id, int32_t dx, int32_t dy);
    displaylist CopyCircleObject(int32_t id, int32_t dx, int32_t dy);
    displaylist CopyBlockObject(int32_t id, int32_t dx, int32_t dy);
    displaylist CopyPolyLineObject(int32_t id, int32_t dx, int32_t dy);
    displaylist CopyBackStitchObject(int32_t id, int32_t dx, int32_t dy);
    displaylist CopySpecialityStitchObject(int32_t id, int32_t dx, int32_t dy);
    displaylist CopyObject(int32_t kind, int32_t id, int32_t dx, int32_t dy);

    // ---- Turning by `angle` tenths of a degree about (cx, cy)
    void RotatePointObject(int32_t id, int32_t angle, int32_t cx, int32_t cy);
    void RotateRectangleObject(int32_t id, int32_t angle, int32_t cx, int32_t cy);
    void RotateLineObject(int32_t id, int32_t angle, int32_t cx, int32_t cy);
    void RotateFreeFormObject(int32_t id, int32_t angle, int32_t cx, int32_t cy);
    void RotateTextObject(int32_t id, int32_t angle, int32_t cx, int32_t cy);
    void RotateFloodFillObject(int32_t id, int32_t angle, int32_t cx, int32_t cy);
    void RotateEraseObject(int32_t id, int32_t angle, int32_t cx, int32_t cy);
    void RotateCircleObject(int32_t id, int32_t angle, int32_t cx, int32_t cy);
    void RotateBlockObject(int32_t id, int32_t angle, int32_t cx, int32_t cy);
    void RotatePolyLineObject(int32_t id, int32_t angle, int32_t cx, int32_t cy);
    void RotateBackStitchObject(int32_t id, int32_t angle, int32_t cx, int32_t cy);
    void RotateObject(int32_t kind, int32_t id, int32_t angle, int32_t cx, int32_t cy);

    // ---- Mirrored copies about the line through (cx, cy); axis 1 vertical, else horizontal
    void MirrorCopyPointObject(int32_t id, int32_t axis, int32_t cx, int32_t cy);
    void MirrorCopyRectangleObject(int32_t id, int32_t axis, int32_t cx, int32_t cy);
    void MirrorCopyLineObject(int32_t id, int32_t axis, int32_t cx, int32_t cy);
    void MirrorCopyFreeFormObject(int32_t id, int32_t axis, int32_t cx, int32_t cy);
    void MirrorCopyFloodFillObject(int32_t id, int32_t axis, int32_t cx, int32_t cy);
    void MirrorCopyEraseObject(int32_t id, int32_t axis, int32_t cx, int32_t cy);
    void MirrorCopyCircleObject(int32_t id, int32_t axis, int32_t cx, int32_t cy);
    void MirrorCopyBlockObject(int32_t id, int32_t axis, int32_t cx, int32_t cy);
    void MirrorCopyPolyLineObject(int32_t id, int32_t axis, int32_t cx, int32_t cy);
    void MirrorCopyBackStitchObject(int32_t id, int32_t axis, int32_t cx, int32_t cy);
    void MirrorCopyObject(int32_t kind, int32_t id, int32_t axis, int32_t cx, int32_t cy);

    // ---- Settings and fabric
    void SetShapeFill(bool filled);
    // Every use of one colour in the base picture and the objects becomes another;
    // shapes and texts whose colours change get their stitches again. Logs nothing.
    void ReplaceColourEverywhere(int32_t from, int32_t to);
    // Makes `fabric` the fabric colour and replaces the old fabric colour
    // everywhere, as one undo step that puts back exactly what it changed.
    void ChangeFabricColour(const DMCColourData& fabric);

private:
    // What one Change Fabric Colour step replaced, kept until that step is undone.
    struct FabricChange {
        int32_t Key = 0;                           // written into the step's record
        DMCColourData OldFabric;
        bool OldChosen = false;
        platform::Bitmap OldPicture;
        std::vector<frenchknotitem> OldKnots;
    };

    template <class F> decltype(auto) WithList(int32_t kind, F&& f);
    template <class F> decltype(auto) WithList(int32_t kind, F&& f) const;

    void ApplyUndoLine(std::string_view line);
    void ApplyAddRecord(std::string_view kind, UndoRecordReader& reader);
    void ApplyContentsRecord(int32_t kind, UndoRecordReader& reader);
    void ApplyAddDisplayItem(UndoRecordReader& reader);
    void ApplyFabricColourChange(UndoRecordReader& reader);
    void ApplyDisplayFlagRecord(std::string_view keyword, UndoRecordReader& reader);
    void ApplyDisplayOrder(UndoRecordReader& reader);
    FieldDefaults Defaults(int32_t kind, bool contents) const;

    template <class T> void DeleteOfKind(int32_t kind, std::vector<T>& list, int32_t id, const char* title,
                                         const char* keywords);
    void RepairBlockLinks(int position);

    void LogMove(const char* titleStart, int32_t id, int32_t dx, int32_t dy);
    void ShiftDisplayArea(int32_t kind, int32_t id, int32_t dx, int32_t dy);
    void Regenerate(int32_t kind, int index, int32_t id);
    template <class T, class Fill>
    displaylist CopyOfKind(int32_t kind, std::vector<T>& list, int32_t id, int32_t dx, int32_t dy,
                           const char* title, Fill fill);
    bool BeginTransform(int32_t kind, int32_t id, int& position, int& entry);
    // With Deselect After Operation on, a selected entry is deselected and
    // "Select," logged, so that undo selects it again.
    void DeselectForUndo(int entry);
    template <class T, class Fill>
    void MirrorOfKind(int32_t kind, std::vector<T>& list, int32_t id, const char* title, Fill fill);
    void ReplaceColours(int32_t from, int32_t to, bool logChanges);

    EditorServices& services_;
    unsigned replaysStarted_ = 0;
    std::vector<FabricChange> fabricChanges_;      // what each Change Fabric Colour step replaced
    int32_t nextFabricChangeKey_ = 0;
    // The undo log grows with every step on the picture: it is on the live
    // account of the picture memory while the editor is open.
    platform::MemoryMeter undoMemory_{[this] { return UndoLogBytes(); }};
    // So are the objects drawn (a pasted block holds a stitch for each pixel
    // of its picture) and the identifier index.
    platform::MemoryMeter objectsMemory_{
        [this] { return HeldBytes() + int64_t(XRef.capacity() * sizeof(xref)); }};
};
