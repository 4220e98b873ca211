#pragma once
// "Back Stitch Creation over High Resolution Image": back stitches drawn over
// the high-resolution picture, with the chart laid over it as a layer the
// user scales, moves and makes partly transparent. Works on copies the main
// window hands in and takes back on OK.
#include "backstitch/BackStitchRecords.h"
#include "backstitch/PaletteTransfer.h"
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include "platform/MemoryAccount.h"
#include <QDialog>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <vector>

class PaletteList;
class QAction;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QSlider;
class QToolButton;
class StatusPanels;
class StitchSurface;
class UpDown;

class TTransparencyForm : public QDialog {
    Q_OBJECT
public:
    explicit TTransparencyForm(QWidget* owner = nullptr);
    ~TTransparencyForm() override;

    // ---- Members
    platform::Bitmap CompositePicture;     // the picture with the chart layer, no stitches
    int32_t ViewScale = 1;                 // 1..20
    int32_t ScrollX = 0, ScrollY = 0;      // composite pixel at the view's left and top edge
    std::vector<BackStitchData> DeletedStitches;
    int32_t TargetCursor = 10, DropperCursor = 11, DrawCursor = 12;
    bool WindowActive = true;
    int32_t CurrentColour = 0;
    bool LineStarted = false, LineHidden = true;
    QPoint LineStartScreen, LineEndScreen;
    QPointF LineStart, LineEnd;            // chart coordinates, quarter steps
    bool AwaitingStart = false;
    int32_t LastMouseX = 0, LastMouseY = 0;
    bool AddMode = false, ChangeColourMode = false, DeleteMode = false;
    int32_t LastAddCount = 0;
    bool PickColourMode = false, PixelEditMode = false;
    std::vector<pixeleditundo> PixelEdits;
    // The pixel edits' undo grows with the pixels drawn on: it is on the live
    // account of the picture memory while the window is open.
    platform::MemoryMeter PixelEditsMemory{[this] { return int64_t(PixelEdits.capacity() * sizeof(pixeleditundo)); }};
    int32_t StitchThreads = 1;
    bool ShowFabric = true;
    platform::Bitmap ChartPicture;
    platform::Bitmap HighResPicture;
    int32_t NudgeX = 0, NudgeY = 0;        // the layer's top-left corner in high-resolution pixels
    double ChartScale = 1.0;               // high-resolution pixels per stitch
    std::vector<ColourData> FullPalette;
    std::vector<ColourData> CurrentPalette;
    // The palettes are on the memory account while the window holds them.
    platform::MemoryMeter PaletteMemory{[this] { return PaletteBytes(FullPalette) + PaletteBytes(CurrentPalette); }};
    std::vector<BackStitchData> BackStitches;
    bool StitchesChanged = false, PictureChanged = false;
    DMCColourData Fabric;                  // only its colour is used

    // ---- Offered to the caller
    void FillFullPalette();
    void FillCurrentPalette();
    void SyncTransparencyControls();
    void ComposeTransparencyView();
    // The designed size, or as large as the composed picture at the view's
    // scale needs beside the columns and the scroll bars, where the screen
    // has room.
    void SizeToPicture();

    // ---- View
    void RedrawView();
    // Shows the scroll bars where the magnified picture is larger than the
    // view, each ranging over what the view leaves out, and takes the
    // scroll position from them.
    void FitScrollBars();
    void DrawBackStitches();
    struct ChartPoint {
        double X = 0, Y = 0;
        bool Inside = false;
    };
    ChartPoint ScreenToChart(int x, int y) const;
    QPoint ChartToScreen(double x, double y) const;
    void ShowCurrentColour();
    void ShowPointerPosition(int x, int y);
    void CompositeViewMouseMove(int x, int y);
    void HorizontalScrollBarChange();
    void VerticalScrollBarChange();
    void ViewScaleSpinClick();
    void ViewScaleEditChange();
    void ChartScaleSpinClick();
    void ChartScaleEditChange();
    void FollowChartScaleWithArrows();
    void ChartScaleEditDone();   // the scale typed is complete
    void NudgeSpinClick();
    void NudgeRightClick();
    void NudgeLeftClick();
    void NudgeUpClick();
    void NudgeDownClick();
    void TransparencySliderChange();
    void ShowFabric1Click();
    void FixButtonClick();
    void CurrentPalletteDblClick();
    void FullPalletteDblClick();
    void CopyDisplayedImage1Click();
    void CopyFullDisplayImage1Click();
    void CopyChartImage1Click();
    void CopyHighResImage1Click();
    void HelpContentsClick();
    void WhatsThisMenuPopup();
    void WhatsThis1Click();
    void ShowHintInStatusBar(const QString& hint);
    void Exit1Click();
    void Cancel1Click();

    // ---- Editing
    void AddStitchesButtonClick();
    void DeleteStitches1Click();
    void ChangeColourClick();
    void PickColour1Click();
    void PixelEditor1Click();
    void UndolastPixelEdits1Click();
    void UndoLastAddStitchOperation1Click();
    void DeleteAllStitches1Click();
    void SelectDeletedStitchestoRedo1Click();
    void NumberofThreadsinBackStitch1Click();
    void NumberOfThreadsClick(QAction* sender);
    void EditMenuPopup();
    void CompositeViewClick();
    void FormKeyDown(int key);

    // ---- Components
    StitchSurface* CompositeView = nullptr;
    QScrollBar *HorizontalScrollBar = nullptr, *VerticalScrollBar = nullptr;
    QSlider* TransparencySlider = nullptr;
    QLabel *TransparencyLabel = nullptr, *OpaqueLabel = nullptr, *ClearLabel = nullptr;
    QToolButton *NudgeRightButton = nullptr, *NudgeLeftButton = nullptr, *NudgeUpButton = nullptr,
                *NudgeDownButton = nullptr;
    UpDown *NudgeXSpin = nullptr, *NudgeYSpin = nullptr, *ChartScaleSpin = nullptr, *ViewScaleSpin = nullptr;
    QLineEdit *ChartScaleEdit = nullptr, *ViewScaleEdit = nullptr;
    QPushButton *FixButton = nullptr, *AddStitchesButton = nullptr, *ChangeColour = nullptr,
                *PickColourButton = nullptr;
    QPushButton *DeleteStitchesButton = nullptr, *PixelEditButton = nullptr, *OKButton = nullptr,
                *CancelButton = nullptr;
    PaletteList *CurrentPallette = nullptr, *FullPallette = nullptr;
    StatusPanels* StatusBar = nullptr;
    QMenuBar* MenuBar = nullptr;
    QMenu *FileMenu = nullptr, *EditMenu = nullptr, *ViewMenu = nullptr, *HelpMenu = nullptr, *CopyMenu = nullptr;
    QMenu *NumberofThreadsinBackStitch1 = nullptr, *ViewPopupMenu = nullptr, *WhatsThisMenu = nullptr;
    QAction *Cancel1 = nullptr, *Exit1 = nullptr;
    QAction *CopyDisplayedImage1 = nullptr, *CopyFullDisplayImage1 = nullptr, *CopyChartImage1 = nullptr;
    QAction* CopyHighResImage1 = nullptr;
    QAction *AddStitches1 = nullptr, *DeleteStitches1 = nullptr, *PickStitchtoChangeStitchColour1 = nullptr;
    QAction *PickColour1 = nullptr, *PixelEditor1 = nullptr, *UndolastPixelEdits1 = nullptr;
    QAction *UndoLastAddStitchOperation1 = nullptr, *DeleteAllStitches1 = nullptr;
    QAction* SelectDeletedStitchestoRedo1 = nullptr;
    std::vector<QAction*> ThreadItems;     // "1" ... "6", tags 1 ... 6
    QAction *ShowFabric1 = nullptr, *HelpContents = nullptr, *WhatsThis1 = nullptr;

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateMenus();
    void FitControlColumn();
    void SharePaletteWidth();
    // The palettes' width for their longest names (as designed at the least).
    int PaletteNeeds() const;
    void SetModeCaptions();
    void SetSurfaceCursor(const char* name);
    void DrawBand(QPoint from, QPoint to);
    void AppendStitch(double x1, double y1, double x2, double y2);
    void CopyToClipboard(const platform::Bitmap& picture);
    static int FirstOfColour(const std::vector<ColourData>& palette, int32_t colour);

    // The column of layer controls and editing buttons, scrolled where the window is lower.
    QScrollArea* controlColumn_ = nullptr;
    // The palettes with their captions, OK and Cancel.
    QWidget* palettePanel_ = nullptr;
    // The control column, the view and the palettes, side by side.
    QBoxLayout* middle_ = nullptr;
    // The size the window showed at, until the desktop first draws it.
    QSize shownAt_;
    // Whether the desktop has framed the window, or none frames it.
    bool FrameKnown() const;
};
