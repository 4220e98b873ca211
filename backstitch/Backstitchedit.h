#pragma once
// The "Back Stitch Editing and Drawing" window: back stitches drawn and
// deleted over the chart picture, shown at a zoom on the fabric with rulers,
// a grid and snapping, and single chart pixels repainted. It works on copies
// the main window hands in and takes back on Accept.
#include "backstitch/ChartViewRender.h"
#include "backstitch/PaletteTransfer.h"
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include "platform/MemoryAccount.h"
#include <QDialog>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PaletteList;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollBar;
class QToolButton;
class StatusPanels;
class StitchSurface;

class TBackStitchForm : public QDialog {
    Q_OBJECT
public:
    explicit TBackStitchForm(QWidget* owner = nullptr);
    ~TBackStitchForm() override;

    // A point of two floats, in chart units.
    struct FloatPoint {
        float X = 0;
        float Y = 0;
        bool operator==(const FloatPoint&) const = default;
    };

    // ---- Filled by the caller, taken back on Accept
    std::vector<ColourData> FullPalette;        // the floss range's threads
    std::vector<ColourData> CurrentPalette;     // the key, extended at its end from the full palette
    // The palettes are on the memory account while the window holds them.
    platform::MemoryMeter PaletteMemory{[this] { return PaletteBytes(FullPalette) + PaletteBytes(CurrentPalette); }};
    std::vector<BackStitchData> BackStitches;   // ThreadIndex indexes CurrentPalette
    std::vector<BackStitchData> DeletedStitches;
    platform::Bitmap ChartPicture;   // one pixel per stitch
    platform::Bitmap FabricPicture;
    bool FabricPictureLoaded = false;
    DMCColourData Fabric;      // only its colour is read
    stitchingdata Stitching;   // only its fabric picture file is read
    bool PictureChanged = false;

    // ---- State
    int32_t CurrentColour = 0;
    int32_t FabricCount = 14;
    int32_t Zoom = 5;
    int32_t FullSizeZoom = 5;
    int32_t ScrollX = 0, ScrollY = 0;
    bool RenderNeeded = true;
    platform::Bitmap ViewPicture;
    // The chart's stitches the rendered view and rulers hold: the whole chart,
    // or of a chart too large at the zoom the part in sight.
    QRect ViewStitches;
    bool ShowFabric = true;
    bool ShowFabricImage = false;
    bool ShowGrid = true;
    bool GridEvery1 = false, GridEvery5 = false;
    int32_t SnapInterval = 2;
    int32_t RulerUnits = 0;
    int32_t StitchThreads = 1;
    bool AddMode = false, DeleteMode = false, PixelEditMode = false;
    bool LineStarted = false, LineHidden = false;
    FloatPoint LineStart, LineEnd, SnappedPoint;
    QPoint LineEndScreen;
    int32_t LastAddCount = 1;
    std::vector<std::string> PixelEditLog;   // "column,row,colour," per edit, oldest first
    // The surface's press and release handlers while Pick Colour waits.
    struct MouseHandlers {
        std::function<void(Qt::MouseButton, int, int)> Down, Up;
    } SavedMouseHandlers;
    int32_t TargetCursor = 10, DropperCursor = 11;
    bool WindowActive = false;

    // ---- The caller's calls (in this order)
    void FillFullPalette();
    // Widens the palettes when a name needs more than they have.
    void FitPaletteWidth();
    void FillCurrentPalette();
    void SetFabricCount(int32_t count);
    void Prepare();
    bool LoadFabricPicture(const std::string& fileName);
    void ShowCurrentColour();

    // ---- Window
    void FormResize();
    void FormActivate();
    void FormDeactivate();
    void Accept1Click();
    void Cancel1Click();
    void FullPalletteDblClick();
    void CurrentPalletteDblClick();
    void EditMenuPopup();
    void ViewMenuPopup();
    void NumberofThreads1Click();
    void SnapInterval1Click();
    void RulerUnits1Click();
    void ChangeSnap(QAction* sender);
    void HelpContentsClick();
    void CopyFullImage1Click();

    // ---- View
    void RedrawView();
    void DrawBackStitches();
    // What the chart view is drawn with: the window's zoom, fabric, grid and rulers.
    ChartViewSettings ViewSettings() const;
    // As wide as the widest number the left ruler shows at the zoom and units.
    int LeftRulerWidth() const;
    void ZoomIn1Click();
    void ZoomOut1Click();
    void Zoom100Click();
    void Zoom100ButtonClick();
    void FormMouseWheelUp();
    void FormMouseWheelDown();
    void VerticalScrollBarScroll();
    void HorizontalScrollBarScroll();
    void StitchViewMouseMove(int x, int y);
    void ShowFabric1Click();
    void ShowFabricImage1Click();
    void ShowGrid1Click();
    void ShowGridLineEveryUnit1Click();
    void ShowGridLineEvery5Units1Click();
    void RulerUnitItemClick(QAction* sender);
    void SetGridEvery1(bool value);
    void SetGridEvery5(bool value);
    // The largest zoom Zoom In reaches: a stitch of 50 view pixels.
    static constexpr int32_t LargestZoom = 50;
    // The zoom Copy Full Image draws the chart at: the view's, or the largest
    // whose picture stays within the memory budget.
    int32_t FullImageZoom() const;

    // ---- Tools
    void SnapPoint(int x, int y);
    void SnapValues(float x, float y);
    void Add1Click();
    void Delete1Click();
    void PixelEditor1Click();
    void StitchViewStartRubberBand(Qt::MouseButton button, int x, int y);
    void StitchViewContinueRubberBand(Qt::MouseButton button, int x, int y);
    void DeleteStitchMouseUp(Qt::MouseButton button, int x, int y);
    void PixelEditMouseUp(Qt::MouseButton button, int x, int y);
    void PickColourMouseDown(Qt::MouseButton button, int x, int y);
    void UndoLastStitchClick();
    void UndoStitchDeletionClick();
    void UndoPixelEdits();
    void ClearAll1Click();
    void PickColour1Click();
    void NumberOfThreadsClick(QAction* sender);

    // ---- Components
    StitchSurface* StitchView = nullptr;
    QWidget *LeftRulerPanel = nullptr, *TopRulerPanel = nullptr, *PalettePanel = nullptr;
    StitchSurface *LeftRuler = nullptr, *TopRuler = nullptr;
    QScrollBar *VerticalScrollBar = nullptr, *HorizontalScrollBar = nullptr;
    QToolButton* Zoom100Button = nullptr;
    QLabel *CurrentPalletteCaption = nullptr, *FullPalletteCaption = nullptr;
    PaletteList *CurrentPallette = nullptr, *FullPallette = nullptr;
    StatusPanels* StatusBar = nullptr;
    QMenuBar* MenuBar = nullptr;
    QMenu *FileMenu = nullptr, *EditMenu = nullptr, *ViewMenu = nullptr, *HelpMenu = nullptr;
    QMenu *NumberOfThreadsMenu = nullptr, *SnapIntervalMenu = nullptr, *RulerUnitsMenu = nullptr;
    QAction *Cancel1 = nullptr, *Accept1 = nullptr;
    QAction *Add1 = nullptr, *Delete1 = nullptr, *UndoItem = nullptr, *ClearAll1 = nullptr;
    QAction *PickColour1 = nullptr, *PixelEditor1 = nullptr, *CopyFullImage1 = nullptr;
    std::vector<QAction*> ThreadItems;   // "1" ... "6", tags 1 ... 6
    QAction *SnapQuarterStitch = nullptr, *SnapHalfStitch = nullptr, *SnapWholeStitch = nullptr;
    QAction *ZoomIn1 = nullptr, *ZoomOut1 = nullptr, *Zoom100Item = nullptr;
    QAction *ShowFabric1 = nullptr, *ShowFabricImage1 = nullptr, *ShowGrid1 = nullptr;
    QAction *ShowGridLineEvery5Units1 = nullptr, *ShowGridLineEveryUnit1 = nullptr;
    QAction *UnitsStitchesItem = nullptr, *Centimeters1 = nullptr, *Inches1 = nullptr;
    QAction* HelpContents = nullptr;
    // What UndoItem runs; the tool modes switch it.
    std::function<void()> UndoItemHandler;

    // The settings file section this window shares with the image editor.
    static constexpr const char* SettingsSection = "ImageEditorSettings";

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The stitches the window opened with: closing it asks before what was
    // drawn since is dropped.
    std::vector<BackStitchData> OpeningBackStitches;

    void FormCreate();
    void CreateControls();
    void CreateMenus();
    void ShowZoom();
    bool PaletteHasFocus() const;
    void SetPrompt(const QString& text);
    void SetUndo(void (TBackStitchForm::*handler)(), const QString& caption);
    QPoint ChartToSurface(float x, float y) const;
    QRect StitchesToRender() const;
    // Opens as large as the chart needs at the zoom, where the screen has room.
    void SizeToChart();
    // The scroll bars reach only the stitches that do not fit in the view at
    // the zoom, a page being the stitches in sight; the offsets stay inside.
    void FitScrollBars();
    // Draws (and, drawn again, removes) the rubber band with an inverting pen.
    void DrawBand(QPoint from, QPoint to);
    void AppendStitch(double x1, double y1, double x2, double y2);
    // Selects the first entry of a colour in a palette list and scrolls it to the top.
    static int FirstOfColour(const std::vector<ColourData>& palette, int32_t colour);
    int wheelAngle_ = 0;
    bool pickWaiting_ = false;   // Pick Colour holds the surface's handlers
};
