/*
 * The tools under test call the host and the services through their interfaces, and both fakes
 * note the calls in public fields that a test reads afterwards. `Editor` owns one of each part, so
 * every test starts from its own model, undo log and view. A test adds objects, sets the mode and
 * rubber-band state by hand or through `Press`, and then calls a tool command. The cancel and
 * button calls of the services lead back into the same `EditorTools`, so a cancel asked for by the
 * model runs the real tool code.
 */
#pragma once
// An editor without a window for the tools' tests: the model, services that
// make simple stitches from an object's geometry, and a host that keeps the
// inverting feedback as a set of figures (drawing one twice removes it).
#include "editor/library/BlockLibraryStore.h"
#include "editor/library/StitchLibraryStore.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorServices.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/ToolHost.h"
#include <map>
#include <set>
#include <string>
#include <vector>

class FakeToolServices : public EditorServices {
public:
    // Both pointers start null because the services are constructed before the model and the tools
    // they refer to. They must be set before anything calls `CancelCurrentOperation` or
    // `ReleaseToolButtons`, which go through `Tools` without a test for null.
    EditorModel* Model = nullptr;
    EditorTools* Tools = nullptr;
    int Redraws = 0;

    void GenerateLineStitches(int index, int32_t id) override;
    void GeneratePolyLineStitches(int index, int32_t id) override;
    void GenerateFreeFormStitches(int index, int32_t id) override;
    void GenerateTextStitches(int index, int32_t id) override;
    void GenerateRectangleStitches(int index, int32_t id) override;
    void GenerateCircleStitches(int index, int32_t id) override;
    void ApplyBlockTransform(int index, int32_t id) override;
    void SetBlockLink(int32_t id, bool linked, int32_t master) override;
    // Counted apart from the host's redraws: this one leaves the host's `Feedback` as it was.
    void RedrawImage() override { ++Redraws; }
    void UpdateColourSwatches() override {}
    void RepaintBackgroundSwatch() override {}
    void ShowShapeFill(bool) override {}
    void CancelCurrentOperation() override { Tools->CancelCurrentOperation(); }
    void ReleaseToolButtons() override { Tools->ReleaseToolButtons(); }
    void SetElasticBandStart(QPoint) override {}
};

class FakeToolHost : public ToolHost {
public:
    EditorModel* Model = nullptr;
    int ZoomValue = 5;
    // A figure goes away only when it is drawn again with exactly the same coordinates. An erase
    // that is one pixel off leaves two entries, so an empty set is a strict check on the erasing
    // code.
    std::set<std::string> Feedback;          // the figures on the view now
    int Redraws = 0;
    std::vector<std::string> Drawn;          // objects drawn straight onto the view
    std::string Prompt;
    int PromptTimers = 0;
    // This is also the cursor that tests expect after a tool ends, so a test of the reset has to
    // put another name here first.
    std::string Cursor = "TARGET";
    bool PopupAttached = false;
    std::map<ToolButton, bool> Buttons;
    int32_t WidthButton = 1;
    bool BlendPaletteShown = false;
    bool PalettesShown = true;
    bool EditSwatches = false;
    std::set<int32_t> StandardColours{0, 0xFF, 0xFFFFFF};
    int32_t Snap = 0;
    BlockLibraryStore Blocks;
    StitchLibraryStore Stitches;

    QPoint ViewToStitch(int vx, int vy, bool* off) const override;
    QPointF ViewToStitchF(int vx, int vy, bool* off) const override;
    QPoint StitchToView(int x, int y) const override;
    QPoint StitchToViewF(double x, double y) const override;
    arearect StitchRectToView(const arearect& r) const override;
    int Zoom() const override { return ZoomValue; }
    void InvertLine(QPoint from, QPoint to) override;
    void DrawFocusRect(const arearect& rect) override;
    void InvertEllipse(const arearect& rect) override;
    // A full redraw paints over inverted figures, hence the clearing. After a redraw an empty set
    // therefore says nothing about whether the tool erased its own figures; `Redraws` tells the
    // two apart.
    void RedrawImage() override
    {
        ++Redraws;
        Feedback.clear();
    }
    void DrawObjectOnView(int32_t kind, int32_t id) override
    {
        Drawn.push_back(std::to_string(kind) + ":" + std::to_string(id));
    }
    void DrawBlockLinks() override {}
    platform::Bitmap FlattenedPicture() override;
    void ReleasePanSnapshot() override {}
    void ShowPrompt(const QString& text) override { Prompt = text.toStdString(); }
    void StartPromptTimer() override { ++PromptTimers; }
    void SetImageCursor(const QString& name) override { Cursor = name.toStdString(); }
    void SetObjectPopupMenu(bool attached) override { PopupAttached = attached; }
    void SetToolButtonDown(ToolButton button, bool down) override { Buttons[button] = down; }
    bool IsToolButtonDown(ToolButton button) const override;
    void SetLineWidthButtons(int32_t width) override { WidthButton = width; }
    int32_t LineWidthButtonDown() const override { return WidthButton; }
    void MakeSpecialityStitchCursor() override {}
    // Latches: once the palette has been shown, a later call with false does not clear the flag,
    // so a test can still see that it was shown at some time during the operation.
    void ShowBlendPalette(bool show) override { BlendPaletteShown = BlendPaletteShown || show; }
    void ShowPalettes(bool show) override { PalettesShown = show; }
    // Notes only that the edit swatches were asked for; the argument is dropped. `RestoreSwatches`
    // is the counterpart that clears the flag.
    void ShowEditSwatches(int32_t) override { EditSwatches = true; }
    void RestoreSwatches() override { EditSwatches = false; }
    int32_t SnapInterval() const override { return Snap; }
    bool IsStandardColour(int32_t colour) const override { return StandardColours.count(colour) != 0; }
    const BlockLibraryStore& BlockLibrary() const override { return Blocks; }
    const StitchLibraryStore& StitchLibrary() const override { return Stitches; }
    QWidget* DialogOwner() override { return nullptr; }

    // ---- Read-out, hints and previews of the press and move handlers
    std::string PositionX, PositionY, Hint;
    // Stays at (-1, -1) until a pan preview is drawn, so a preview at offset (0, 0) can be told
    // from none.
    QPoint PanOffset{-1, -1};
    std::vector<DMCColourData> Threads, Blends;
    bool Blending = false;
    int32_t ReplaceFrom = -1;
    std::vector<int32_t> Replacements;
    int32_t StitchButton = -1;
    void ShowPosition(const QString& x, const QString& y) override
    {
        PositionX = x.toStdString();
        PositionY = y.toStdString();
    }
    void SetImageHint(const QString& hint) override { Hint = hint.toStdString(); }
    // Blanks the model's own base picture for the duration of the call, so that the flattening
    // puts the objects on white. The picture has to be put back before returning, or the next
    // `FlattenedPicture` would lack it. `Model` must be set.
    platform::Bitmap FlattenedObjects() override
    {
        const platform::Bitmap base = Model->BasePicture;
        Model->BasePicture.Fill(0xFFFFFF);
        platform::Bitmap flat = FlattenedPicture();
        Model->BasePicture = base;
        return flat;
    }
    std::vector<QPoint> GrowRegion(const platform::Bitmap& picture, QPoint seed, int32_t target, bool diagonals) override;
    void DrawPanPreview(QPoint offset) override { PanOffset = offset; }
    const DMCColourData* PaletteEntry(int32_t colour, bool blend) const override;
    bool UseBlends() const override { return Blending; }
    QString RangeTitle() const override { return "DMC "; }
    void SetReplaceFromColour(int32_t colour) override { ReplaceFrom = colour; }
    void MakeReplacementPencilObject(int32_t replacement) override { Replacements.push_back(replacement); }
    void UpdateSpecialityStitchButton(int32_t number) override { StitchButton = number; }
    void PlaceStitchPicker(QWidget&) override {}
};

// A 30 x 30 white picture at zoom 5, no pan, nothing drawn.
struct Editor {
    // The order of these members matters: they are constructed from top to bottom, and the model
    // is given the services, then the tools all three. They are destroyed in reverse, so the tools
    // go before what they refer to.
    FakeToolServices Services;
    EditorModel Model{Services};
    FakeToolHost Host;
    EditorTools Tools{Model, Services, Host};

    Editor();

    // Objects with their display entries; each returns the new identifier.
    int32_t AddPencil(std::vector<QPoint> points, int32_t colour = 0xFF, bool selected = false);
    int32_t AddLine(QPoint start, QPoint end, bool selected = false);
    int32_t AddRectangle(arearect area, bool filled = false, bool selected = false);
    int32_t AddPolyLine(std::vector<QPoint> corners, bool selected = false);
    int32_t AddBackStitch(float sx, float sy, float ex, float ey, bool selected = false);
    // `sourceBox` includes its right and bottom cells, while the `Area` of an object stops one
    // past them: {0, 0, 1, 1} gives four stitches and an area 2 wide and 2 high.
    int32_t AddBlock(arearect sourceBox, bool selected = false);   // one stitch per cell, colour x + 100 y
    int32_t AddErase(std::vector<QPoint> points, bool selected = false);
    int32_t AddText(QPoint at, bool selected = false);
    int32_t AddSpecialityStitch(int32_t libraryNumber, QPoint at, bool selected = false);
    // Looks up by identifier, not by position in the display list; the two agree only while
    // objects are added in order and none is removed.
    displaylist& Entry(int32_t id);

    // A press as the press handler makes it: the interaction state for a
    // rubber band from stitch `from` (its feedback drawn when it shows).
    void Press(QPoint from);
    // The pointer at stitch cell (x, y), in its top-left view pixel.
    void Release(QPoint to, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void Undo() { Model.UndoClick(); }
    std::vector<std::string> LogSince(size_t start) const;
};
