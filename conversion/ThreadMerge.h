#pragma once
// "Merge Thread Colours and Substitute Colours.": merges two colours of the
// chart into one, replaces a colour by another thread of the floss range, by
// the range thread nearest to a typed colour or by a blend, undoes up to
// eight of these, and shows the picture in three zoomable views with a
// flashing find.
//
// The caller fills RangeThreads, UsedThreads, RangeBlends, RangeTitle,
// InitialPicture, ModifiedPicture, UseBlends and NextItemNumber (the highest
// identifier of its editor objects), calls SetupMergeDialog and shows the
// dialog modally. After OK with Changed set it takes back ModifiedPicture,
// the pencil objects of PixelLog and UseBlends.
#include "conversion/MergeOperations.h"
#include "platform/StatusText.h"
#include <QDialog>
#include <array>

class ColourSwatch;
class KeyThreadModel;
class MergePictureView;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;
class StatusPanels;
class ThreadColourCombo;

class TThreadMergeForm : public QDialog, public MergeOperations {
    Q_OBJECT
public:
    explicit TThreadMergeForm(QWidget* parent = nullptr);
    ~TThreadMergeForm() override;

    void SetupMergeDialog();
    void ArrangeImages();
    void FillColourCombos();

    // ---- Merging (the handler names cross: MergeColour2Change handles MergeColour1)
    void MergeColour2Change(QComboBox* sender);
    void MergeColour1Change(QComboBox* sender);
    void MergeButtonClick();
    void UndoButtonClick();

    // ---- Replacing
    void ReplaceButtonClick();
    void UseDMCButtonClick();
    void BlendReplaceButtonClick();
    void UpdateButtonHints();
    void SubstituteColourChange();
    void RedEditChange();
    // Reads a red, green or blue box as complete (Enter, the focus leaving
    // it): a number past 0 or 255, or none, becomes the number the entered
    // colour uses, shown in the box, and the user is told. True when told.
    bool TakeTypedColour(QLineEdit* edit);
    void TweedPalletteChange();
    void ShowBlendComponents();

    // ---- Views, zoom, pan, pick and find
    void FormMouseWheelUp();
    void FormMouseWheelDown();
    void ViewMouseMove(MergePictureView* view, int x, int y);
    void ViewMouseDown(MergePictureView* view, int x, int y);
    void ViewMouseUp(MergePictureView* view, int x, int y);
    void ViewDblClick(MergePictureView* view);
    void ResetImageClick();
    void PickColourClick(int tag);
    void EndColourPick();
    void FormKeyDown(int key);
    void FormMouseMove();
    void FindMergeClick();
    void FindReplaceClick();
    void FlashTick();
    void ReplacementColourChange();
    void StopFind();
    void PrepareFlashPictures();
    void InvertFoundPixels(int32_t colour);
    void DrawOriginalView();
    void DrawModifiedView();
    void DrawFindView();
    void RedrawViews();
    void OKButtonClick();
    void CancelItemClick();
    void HelpButtonClick();

    // The stitch under view position (x, y), inside the picture.
    QPoint StitchAt(int x, int y) const;

    // ---- View state
    int32_t Scale = 1;
    int32_t PanX = 0, PanY = 0;
    int32_t MouseX = 0, MouseY = 0;
    int32_t DragStartX = 0, DragStartY = 0, DragStartPanX = 0, DragStartPanY = 0;
    bool Dragging = false;
    bool PickIntoFirst = true;
    int32_t PickTarget = 5;   // 0..3 the combo a click on a view fills; 5 none
    bool FindActive = false;
    platform::Bitmap FlashPlain, FlashInverted;
    bool FlashPhase = false;
    // Wheel notches counted for as long as the program runs; every third zooms.
    static inline int32_t WheelUpCount = 0;
    static inline int32_t WheelDownCount = 0;

    // ---- Controls
    MergePictureView *OriginalView = nullptr, *ModifiedView = nullptr, *PixelLocationsView = nullptr;
    QLabel *OriginalLabel = nullptr, *ModifiedLabel = nullptr, *PixelLocationsLabel = nullptr;
    QFrame* ControlPanel = nullptr;   // the settings, scrolled where the screen is too low for them
    QFrame* CommandPanel = nullptr;   // Undo, Reset Image, OK, Help and Cancel, always in sight
    ThreadColourCombo *MergeColour1 = nullptr, *MergeColour2 = nullptr, *ReplacementColour = nullptr;
    ThreadColourCombo *SubstituteColour = nullptr, *ReplacementColour2 = nullptr, *TweedPallette = nullptr;
    // The dropper buttons of MergeColour1, MergeColour2, ReplacementColour and
    // SubstituteColour, in the order of PickTarget 0 .. 3.
    std::array<QToolButton*, 4> SpeedButtons{};
    QPushButton *MergeButton = nullptr, *FindMergeButton = nullptr, *FindReplaceButton = nullptr;
    QPushButton *ReplaceButton = nullptr, *UseDMCButton = nullptr, *BlendReplaceButton = nullptr;
    QPushButton *UndoButton = nullptr, *ResetImage = nullptr, *OKButton = nullptr, *HelpButton = nullptr,
                *CancelButton = nullptr;
    QLineEdit *RedEdit = nullptr, *GreenEdit = nullptr, *BlueEdit = nullptr;
    ColourSwatch *RgbSwatch = nullptr, *NearestDMCSwatch = nullptr, *FirstBlendSwatch = nullptr,
                 *SecondBlendSwatch = nullptr;
    platform::StatusText* NearestDMCLabel = nullptr;   // "Nearest DMC Colour"
    ::StatusPanels* StatusBar = nullptr;
    std::array<platform::StatusText*, 4> StatusPanels{};
    QMenuBar* MenuBar = nullptr;
    QAction *CancelItem = nullptr, *AcceptItem = nullptr, *UndoItem = nullptr, *ResetImageItem = nullptr,
            *HelpItem = nullptr;
    QTimer* FlashTimer = nullptr;

    void done(int result) override;
    void reject() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void FormCreate();
    void CreateControls();
    void CreateMenus();
    void SetStatus(int panel, const QString& text);
    void SetViewCursor(const QString& name);
    // Runs a key-changing operation's common ending: the find stops, the
    // modified view and the Undo button follow, the combos are refilled.
    void OperationDone();
    void UpdateUndoButton();
    // Operations that need entries the key or the range lacks are disabled.
    void EnableOperations();
    void ReplaceSelected(const DMCColourData& with, bool blend);
    void WheelTurned(int angleDelta);
    // Held so that the drawn picture always covers the view.
    void ClampPan();
    QComboBox* PickCombo(int target) const;
    int32_t SelectedKeyColour(const QComboBox* combo) const;
    int32_t PictureColourAt(const MergePictureView* view, int x, int y) const;

    // The settings column as wide as its panel, with room for its scroll bar
    // where the window is too low for the settings.
    void FitControlColumn();
    // Status panels as wide as their longest read-outs in the current font.
    void SizeStatusPanels();
    // Opens the window wide and high enough for the views, the find's view
    // included, and for the whole column, where the screen has room.
    void OpenRoomForViews();
    // The drop-downs widen to show their longest entries whole, taking the
    // views' spare width and then the screen's, as far as there is room.
    void WidenCombosToTheirLines();
    // Shows or hides the find's view, the views' content sized for what they show.
    void ShowFindView(bool show);
    // Where the views stand in a pane `across` wide and `down` high (inside
    // its frame, scroll bars not taken): the find's view beside the modified
    // picture where the pane holds the pictures whole so, else below it; the
    // views as wide as their pictures where the pane holds them, else as
    // wide as it does, so that the pane scrolls down only.
    // (With `findBeside` false the find's view stands below in any pane.)
    struct ViewsPlan {
        int viewWidth = 0;
        bool findBelow = false;
        std::array<QRect, 3> views;        // the original, the modified and the find's view
        std::array<QPoint, 3> captions;    // their captions' places
        QSize content;                     // the views and their captions, the find's view where it shows
        bool barDown = false;              // the pane scrolls down, its bar beside the views
    };
    ViewsPlan PlanViews(int across, int down, bool findShown, bool findBeside = true) const;
    // The width a scroll bar down the views' side takes.
    int ViewsBar() const;

    KeyThreadModel* keyList_ = nullptr;   // the key, as the four key colour drop-downs show it
    QScrollArea* views_ = nullptr;
    QScrollArea* panelArea_ = nullptr;
    QWidget* viewContent_ = nullptr;
    QSize picture_{105, 105};   // the chart picture's size, the views' own where the pane holds them
    bool arranging_ = false;
    int wheelRemainder_ = 0;
};
