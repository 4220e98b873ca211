#pragma once
// The owner interface through which the image editor's object model reaches its window.
#include <QPoint>
#include <cstdint>

// What the object model needs of the editor window, its tools and the block
// library: the window implements it, tests use a fake. The model calls these
// while it works and never draws by itself.
class EditorServices {
public:
    virtual ~EditorServices() = default;

    // Stitch generators: recompute the Points of the object at `index` of its
    // kind's list (whose identifier is `id`) from its geometry and colours.
    virtual void GenerateLineStitches(int index, int32_t id) = 0;
    virtual void GeneratePolyLineStitches(int index, int32_t id) = 0;
    virtual void GenerateFreeFormStitches(int index, int32_t id) = 0;
    virtual void GenerateTextStitches(int index, int32_t id) = 0;
    virtual void GenerateRectangleStitches(int index, int32_t id) = 0;
    virtual void GenerateCircleStitches(int index, int32_t id) = 0;

    // Block library: sets X, Y of every stitch of the block at `index` from its
    // OriginalX, OriginalY (turn, mirror, shift); and links or unlinks a block.
    virtual void ApplyBlockTransform(int index, int32_t id) = 0;
    virtual void SetBlockLink(int32_t id, bool linked, int32_t master) = 0;

    // Window.
    virtual void RedrawImage() = 0;
    virtual void UpdateColourSwatches() = 0;            // all swatches and their hints
    virtual void RepaintBackgroundSwatch() = 0;          // the Background swatch only, hint kept
    virtual void ShowShapeFill(bool filled) = 0;         // fill button and the shape tools' glyphs
    // The width buttons and the hints of the tools that draw with the width
    // show `width`; nothing to show without a window.
    virtual void ShowLineWidth(int32_t /*width*/) {}

    // Tools.
    virtual void CancelCurrentOperation() = 0;           // may run UndoClick itself (object edits)
    virtual void ReleaseToolButtons() = 0;
    virtual void SetElasticBandStart(QPoint stitch) = 0; // anchor of the rubber line, and its view point

    // Speciality-stitch library: undoing "Delete Speciality Stitch from Library"
    // puts back the items it deleted, kept under `key`. Without a library there
    // is nothing to put back.
    virtual void RestoreStitchLibrary(int32_t /*key*/) {}
};
