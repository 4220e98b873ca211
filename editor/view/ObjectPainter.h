#pragma once
// The painters of the image editor's objects: every object kind, back
// stitches, placed speciality stitches, the hidden-fabric checker, selection
// frames and block links, drawn through one view transform (Zoom, PanX,
// PanY) onto a bitmap. With zoom 1 and no pan they make the stitch-scale
// pictures (baking, scratch and clipboard pictures); on a display picture
// (the editing view, the pan picture) the display style and the hidden
// fabric apply as well.
#include "editor/library/StitchLibraryStore.h"
#include "editor/model/EditorModel.h"
#include "platform/Canvas.h"
#include <optional>

struct PaintSettings {
    int Zoom = 1;
    int PanX = 0, PanY = 0;
    int32_t DisplayStyle = 0;
    bool DisplayCanvas = false;      // the editing view or the pan picture
    bool ShowFabric = true;
    int32_t FabricColour = 0xFFFFFF; // the stitches that count as fabric when it is hidden
    int ThreadPenWidth = 1;          // view pixels per strand
};

class ObjectPainter {
public:
    ObjectPainter(const EditorModel& model, const StitchLibraryStore* stitches, const PaintSettings& settings,
                  platform::Bitmap& target);

    // Every visible object: kinds 1 to 10 in display order, then (at zoom 2 or
    // more) back stitches and speciality stitches over them.
    void DrawObjects();
    // The visible entries of kinds 1 to 10 among the first `count` entries.
    void DrawObjectsBelow(int count);
    // The visible back stitches and speciality stitches in display order, at
    // zoom 2 or more: the editing view draws them over its grid lines.
    void DrawStitchObjects();
    // The painter of one kind for the object with `id` (kinds 1 to 10).
    void DrawObject(int32_t kind, int32_t id);
    // One object of any kind, as the whole view would show it: back stitches
    // and speciality stitches only at zoom 2 or more, a back stitch as not
    // selected.
    void DrawNewObject(int32_t kind, int32_t id);
    void DrawPointObject(int32_t id);
    void DrawFloodFillObject(int32_t id);
    void DrawTextObject(int32_t id);
    void DrawLineObject(int32_t id);
    void DrawPolyLineObject(int32_t id);
    void DrawEraseObject(int32_t id);
    void DrawRectangleObject(int32_t id);
    void DrawCircleObject(int32_t id);
    void DrawFreeFormObject(int32_t id);
    void DrawBlockObject(int32_t id);
    void DrawBlockForEdit(int32_t id);   // at the stitches' untransformed places
    void DrawBackStitchObject(int32_t id, bool selected);
    void DrawSpecialityStitchObject(int32_t id);
    // The hidden-fabric checker over the part of the target the picture covers.
    void DrawCheckerBackground();
    void DrawSelectionFrames();
    void DrawBlockLinks();

    platform::Canvas& Canvas() { return canvas_; }

private:
    template <class List> int Find(const List& list, int32_t kind, int32_t id) const;
    // One stitch cell in `colour` at stitch (x, y).
    void Cell(int x, int y, int32_t colour);
    void FillCell(int vx, int vy, int32_t colour);
    void CheckerCell(int vx, int vy);
    template <class Points> void DrawPixels(const Points& points);

    const EditorModel& model_;
    const StitchLibraryStore* stitches_;
    PaintSettings s_;
    platform::Bitmap& target_;
    platform::Canvas canvas_;
    int limitX_ = 0, limitY_ = 0;    // the view position of the picture's far corner
    bool styled_ = false;            // cells go through DrawStitchCell
    int lineSize_ = 1;
    int shadeFactor_ = 6;
};

// One item of the speciality-stitch library with its placement point at
// pixel (x, y), `scale` pixels per stitch unit. `hiddenColour`, when given,
// is the hidden fabric colour: segments of that colour are not drawn.
void DrawLibraryStitch(const StitchLibraryStore& library, int32_t libraryNumber, platform::Canvas& canvas, int scale,
                       int x, int y, bool fixedWidth, int penWidth, bool useOwnColour, int32_t ownColour,
                       std::optional<int32_t> hiddenColour = std::nullopt);

// The pixels of the hidden-fabric checker cell at (x, y): white with the
// top-left and bottom-right quarters in the button face colour.
void DrawCheckerCell(platform::Bitmap& target, int x, int y, int zoom);
