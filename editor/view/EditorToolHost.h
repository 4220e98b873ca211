#pragma once
// The editor window as its tools see it: view coordinates, the inverting
// feedback drawn onto the editing view, single objects drawn without a full
// redraw, the status bar, cursor, tool buttons, palettes and swatches, and
// the window settings the tools read. The window owns one and hands it to
// its EditorTools; it is a separate object because several of the window's
// own members (Zoom, UseBlends, SnapInterval, ...) share the names of the
// questions the tools ask.
#include "editor/tools/ToolHost.h"

class TImageEditorForm;

class EditorToolHost : public ToolHost {
public:
    explicit EditorToolHost(TImageEditorForm& form) : form_(form) {}

    QPoint ViewToStitch(int vx, int vy, bool* off = nullptr) const override;
    QPointF ViewToStitchF(int vx, int vy, bool* off = nullptr) const override;
    QPoint StitchToView(int x, int y) const override;
    QPoint StitchToViewF(double x, double y) const override;
    arearect StitchRectToView(const arearect& stitches) const override;
    int Zoom() const override;

    void InvertLine(QPoint from, QPoint to) override;
    void DrawFocusRect(const arearect& rect) override;
    void InvertEllipse(const arearect& rect) override;

    void RedrawImage() override;
    void DrawObjectOnView(int32_t kind, int32_t id) override;
    void DrawBlockLinks() override;
    platform::Bitmap FlattenedPicture() override;
    void ReleasePanSnapshot() override;

    void ShowPrompt(const QString& text) override;
    void StartPromptTimer() override;
    void SetImageCursor(const QString& name) override;
    void SetObjectPopupMenu(bool attached) override;
    void SetToolButtonDown(ToolButton button, bool down) override;
    bool IsToolButtonDown(ToolButton button) const override;
    void SetLineWidthButtons(int32_t width) override;
    int32_t LineWidthButtonDown() const override;
    void MakeSpecialityStitchCursor() override;
    void ShowBlendPalette(bool show) override;
    void ShowPalettes(bool show) override;
    void ShowEditSwatches(int32_t foreground) override;
    void RestoreSwatches() override;

    void ShowPosition(const QString& x, const QString& y) override;
    void SetImageHint(const QString& hint) override;
    platform::Bitmap FlattenedObjects() override;
    std::vector<QPoint> GrowRegion(const platform::Bitmap& picture, QPoint seed, int32_t target,
                                   bool diagonals) override;
    void DrawPanPreview(QPoint offset) override;
    const DMCColourData* PaletteEntry(int32_t colour, bool blend) const override;
    bool UseBlends() const override;
    QString RangeTitle() const override;
    void SetReplaceFromColour(int32_t colour) override;
    void MakeReplacementPencilObject(int32_t replacement) override;
    void UpdateSpecialityStitchButton(int32_t libraryNumber) override;
    void PlaceStitchPicker(QWidget& picker) override;

    int32_t SnapInterval() const override;
    bool IsStandardColour(int32_t colour) const override;
    const BlockLibraryStore& BlockLibrary() const override;
    const StitchLibraryStore& StitchLibrary() const override;
    QWidget* DialogOwner() override;

    // The object name of a tool button ("PixelEditButton", ...).
    static const char* ButtonName(ToolButton button);

private:
    TImageEditorForm& form_;
};
