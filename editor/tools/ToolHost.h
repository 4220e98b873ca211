#pragma once
// What the editor's tools need of the editor window: view coordinates, the
// inverting feedback drawn straight onto the view, drawing single objects,
// the prompt panel, the cursor, the tool buttons, the palettes and swatches,
// and the window settings the tools read. The window implements it; tests
// use a fake that records what was drawn.
#include "editor/tools/ToolMode.h"
#include "common/ChartRecords.h"
#include "platform/Bitmap.h"
#include <QPoint>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <vector>

struct DMCColourData;
class BlockLibraryStore;
class StitchLibraryStore;
class QWidget;

class ToolHost {
public:
    virtual ~ToolHost() = default;

    // ---- View coordinates (the window's Zoom, PanX, PanY and picture size)
    // The off flag: outside 0..width by 0..height of the base picture (the
    // width and height themselves count as on the picture).
    virtual QPoint ViewToStitch(int vx, int vy, bool* off = nullptr) const = 0;
    virtual QPointF ViewToStitchF(int vx, int vy, bool* off = nullptr) const = 0;
    virtual QPoint StitchToView(int x, int y) const = 0;
    virtual QPoint StitchToViewF(double x, double y) const = 0;
    virtual arearect StitchRectToView(const arearect& stitches) const = 0;
    virtual int Zoom() const = 0;

    // ---- Inverting feedback: drawing the same figure twice restores the view.
    virtual void InvertLine(QPoint from, QPoint to) = 0;
    // The dotted frame of the rectangle from (Left, Top) to (Right, Bottom),
    // taken as given.
    virtual void DrawFocusRect(const arearect& rect) = 0;
    // The inverting outline of the ellipse inscribed in the rectangle.
    virtual void InvertEllipse(const arearect& rect) = 0;

    // ---- Drawing
    virtual void RedrawImage() = 0;
    // One object straight onto the view, without a full redraw (a back stitch
    // is drawn as not selected).
    virtual void DrawObjectOnView(int32_t kind, int32_t id) = 0;
    virtual void DrawBlockLinks() = 0;
    // The base picture with every visible object drawn over it at one pixel
    // per stitch (back stitches and speciality stitches left out).
    virtual platform::Bitmap FlattenedPicture() = 0;
    // The bitmap kept while a pan drag runs is no longer needed.
    virtual void ReleasePanSnapshot() = 0;

    // ---- Window parts
    virtual void ShowPrompt(const QString& text) = 0;   // the prompt panel of the status bar
    virtual void StartPromptTimer() = 0;                // clears the prompt 5 seconds later
    // Cursor of the picture by resource name: "TARGET" (idle), "DRAWCURSOR",
    // "DRAWBLOCK", the tools' own names, "ARROW", and "SPECIALITYSTITCH" and
    // "LIBRARYBLOCK" for the two cursors built at run time.
    virtual void SetImageCursor(const QString& name) = 0;
    virtual void SetObjectPopupMenu(bool attached) = 0;
    virtual void SetToolButtonDown(ToolButton button, bool down) = 0;
    virtual bool IsToolButtonDown(ToolButton button) const = 0;
    // The width buttons: the one of `width` (1, 2 or 4) down, the others up;
    // LineWidthButtonDown gives the width of the one down (0 when none is).
    virtual void SetLineWidthButtons(int32_t width) = 0;
    virtual int32_t LineWidthButtonDown() const = 0;
    virtual void MakeSpecialityStitchCursor() = 0;
    virtual void ShowBlendPalette(bool show) = 0;
    // Hides the palettes while an object is edited, or shows them again (the
    // blend palette only where the chart uses blends).
    virtual void ShowPalettes(bool show) = 0;
    // During an object edit the Background swatch shows the checker pattern
    // and the Foreground swatch `foreground` (its own colour when negative).
    virtual void ShowEditSwatches(int32_t foreground) = 0;
    virtual void RestoreSwatches() = 0;

    // ---- What the press and move handlers show and read
    // Panels 0 and 1 of the status bar: the pointer's " X = ..." and " Y = ...".
    virtual void ShowPosition(const QString& x, const QString& y) = 0;
    // The hint of the editing view: the name of the object under the pointer.
    virtual void SetImageHint(const QString& hint) = 0;
    // Every visible object at one pixel per stitch on white, the base picture
    // left out (back stitches and speciality stitches left out too).
    virtual platform::Bitmap FlattenedObjects() = 0;
    // The stitches a flood fill reaches from `seed` over stitches of colour
    // `target` of `picture`, seed first (nothing for a seed off the picture).
    virtual std::vector<QPoint> GrowRegion(const platform::Bitmap& picture, QPoint seed, int32_t target,
                                           bool diagonals) = 0;
    // During a pan drag: the picture as it was when the pan tool was chosen,
    // shifted by `offset` view pixels, the uncovered rest in the button colour.
    virtual void DrawPanPreview(QPoint offset) = 0;
    // The first thread of the standard palette (with `blend`, of the blend
    // palette) whose colour is `colour`; null when there is none.
    virtual const DMCColourData* PaletteEntry(int32_t colour, bool blend) const = 0;
    virtual bool UseBlends() const = 0;
    virtual QString RangeTitle() const = 0;
    // Replace Colour: the colour to be replaced is kept; the replacement then
    // makes the pencil object that covers it and ends the mode.
    virtual void SetReplaceFromColour(int32_t colour) = 0;
    virtual void MakeReplacementPencilObject(int32_t replacement) = 0;
    // The speciality-stitch tool button shows the current library stitch.
    virtual void UpdateSpecialityStitchButton(int32_t libraryNumber) = 0;
    // Moves a library picker beside the tool panel's speciality-stitch select button.
    virtual void PlaceStitchPicker(QWidget& picker) = 0;

    // ---- Window settings the tools read
    virtual int32_t SnapInterval() const = 0;   // 1 half, 2 whole, otherwise quarter stitches
    virtual bool IsStandardColour(int32_t colour) const = 0;   // a thread of the range
    virtual const BlockLibraryStore& BlockLibrary() const = 0;
    virtual const StitchLibraryStore& StitchLibrary() const = 0;
    // The owner of the dialogs the tools open.
    virtual QWidget* DialogOwner() = 0;
};
