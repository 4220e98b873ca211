#pragma once
// "Convert Picture to Thread Colours": converts the original picture into the
// colours of a thread list (and, with "Blend Thread Colours", its blends)
// through ConversionEngine, with a live preview, an area to convert, undo of
// conversions, the floss range and fabric colour choices and the
// colour-count histogram.
//
// The caller fills the members marked "caller", puts the picture to convert
// into OriginalPicture->Picture, calls SetupConversionDialog (the first conversion),
// shows the dialog modally and after OK calls StoreConversionSettings and
// takes Settings, BlendCheckBox, the fabric, Stitching, FabricPicture and
// ConvertedPicture->Picture back.
#include "conversion/ConversionOwner.h"
#include "conversion/ConversionEngine.h"
#include "common/SnapshotHistory.h"
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include "platform/StatusText.h"
#include <QDialog>
#include <QPoint>
#include <QStringList>
#include <array>
#include <optional>
#include <thread>
#include <vector>

class ColourSwatch;
class PictureView;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QScrollBar;
class UpDown;
class StatusPanels;
class QToolButton;
class ThreadColourCombo;

class TThreadConversionForm : public QDialog {
    Q_OBJECT
public:
    // `owner` answers the range list and the histogram; without one both are unavailable.
    TThreadConversionForm(QWidget* parent, ConversionOwner* owner);
    ~TThreadConversionForm() override;

    // The copies of a pasted picture held while it is converted and taken:
    // the dialog's source, original and converted pictures, and the one the
    // window that opened the dialog takes.
    static constexpr int PastedPictureCopies = 4;

    // Reads, on a thread of its own, the grids of the colour cube that the
    // dialog's first conversion with these threads, blends and settings
    // searches, where a session before kept them: the first conversion then
    // finds them read. The thread ends once they are read (or none is
    // kept); destroying what this hands back waits for it.
    static std::jthread ReadKeptGridsAhead(std::vector<DMCColourData> threads, std::vector<TweedColourData> blends,
                                           bool blendMode, const threadconvsettings& settings);

    // ---- Operations
    void SetupConversionDialog();
    void StoreConversionSettings();
    void RunConversion();
    void ConvertToThreadColours();
    void ShowThreadColourCount();
    void ShowBlendColourCount();

    // ---- Members
    int32_t Divisions = 11;
    threadconvsettings Settings;                         // caller
    bool AutoUpdating = false;
    int32_t BlendPreference = 1;
    int32_t MergeThreshold = 3;
    std::array<int32_t, 13> CustomDither = DefaultCustomDither;
    bool CustomDitherDefined = false;
    std::vector<DMCColourData> RangeThreads;             // caller
    std::vector<TweedColourData> RangeBlends;            // caller
    QStringList RangeTitles;                             // caller
    int32_t RangeIndex = 0;                              // caller; then each range the list took
    stitchingdata Stitching;                             // caller; handed back unchanged
    bool UserSelectsFabricColour = false;                // caller
    DMCColourData SelectedFabric;                        // caller
    platform::Bitmap FabricPicture;                      // caller
    std::vector<BackStitchData> BackStitches;            // caller
    int32_t BackStitchWidth = 1;                         // caller
    // The most stitches a converted picture may have beside the caller's chart.
    int64_t LargestStitches = platform::LargestFullSizeChartPixels;   // caller
    bool Pasted = false;
    platform::Bitmap SourcePicture;
    int32_t SelectionMethod = 0;                         // 0 full picture, 1 rectangle, 2 lasso
    std::vector<QPoint> SelectionPolygon;
    bool Selecting = false;
    bool FirstMove = true;
    int32_t LastPointX = 0, LastPointY = 0;
    // One undo step: the converted picture before a conversion, the settings
    // that conversion ran with, and whether the picture was a finished conversion.
    struct ConversionStep {
        platform::Bitmap Picture;
        threadconvsettings Settings;
        bool Converted = false;
        int32_t Range = 0;   // the range the picture's threads are of
    };
    static constexpr size_t UndoLimit = 100;
    SnapshotHistory<ConversionStep> UndoSteps{UndoLimit, UndoPictureBytes, [](const ConversionStep& step) {
                                                  return size_t(platform::PictureBytes(
                                                      QSize(step.Picture.Width(), step.Picture.Height())));
                                              }};
    // The largest number of divisions offered: 100, 254 with extreme colour
    // numbers, or a larger number a record brought.
    int32_t DivisionsMaximum = 100;
    // Why the last conversion did not run (empty when it did).
    QString ConversionRefusal;

    // ---- Handlers, named as the form's events
    void UpdateButtonClick(QObject* sender);
    void SettingChange(QObject* sender);
    void DefineDitherClick(QObject* sender);   // "Edit Custom Dither"
    void NumberofColoursEditChange();
    void DivisionsStepClick(int tag);
    void AllowExtremeColoursClick();
    void MergeColoursClick();
    void MergeThresholdEditChange();
    void MergeThresholdUpDownClick();
    void SettingsMenuPopup();
    void SolidPreferenceMenuPopup();
    void SolidPreferenceClick(int preference);
    void AutoUpdateClick();
    void ShowColourWeightingsClick();
    void ShowAreaSelectionClick();
    void EditMenuPopup();
    void OKButtonClick();
    void CancelItemClick();
    void HelpButtonClick();
    void CopyOriginalClick();
    void CopyConvertedClick();
    void PasteOriginalClick();
    void FormMouseMove();
    // Area selection and undo.
    void SelectionMethodClick(int tag);
    void OriginalPictureMouseDown(int x, int y);
    void OriginalPictureMouseMove(int x, int y);
    void OriginalPictureMouseUp(int x, int y);
    void UndoButtonClick();
    // Histogram, finished size, floss range, fabric, mock-up.
    void HistogramButtonClick();
    void StitchCountChange();
    void ThreadRangeListChange();
    void FabricColourMouseUp();
    void MockupButtonClick();
    // Context help: the page for a hint of the table, "thread.html#start" otherwise.
    void WhatsThisMenuPopup(const QString& hint);
    void HelpItemClick();
    QString HelpPage() const { return helpPage_; }

    // ---- Controls
    PictureView *OriginalPicture = nullptr, *ConvertedPicture = nullptr;
    QLabel *OriginalLabel = nullptr, *ConvertedLabel = nullptr;   // "Original Image", "Converted Image"
    QFrame* SettingsPanel = nullptr;
    QLineEdit* NumberofColoursEdit = nullptr;
    QToolButton *DivisionsUpButton = nullptr, *DivisionsDownButton = nullptr;
    QLabel *PossibleColoursLabel = nullptr, *ActualColoursLabel = nullptr, *FinishedSizeLabel = nullptr;
    QLineEdit *ImageWidth = nullptr, *ImageHeight = nullptr;
    QComboBox* StitchCount = nullptr;
    QCheckBox* MergeColours = nullptr;
    QLineEdit* MergeThresholdEdit = nullptr;
    UpDown* MergeThresholdUpDown = nullptr;
    QCheckBox* Dithering = nullptr;
    QGroupBox* DitherMethodGroup = nullptr;
    QButtonGroup* DitherButtons = nullptr;
    QGroupBox *RgbWeightingGroup = nullptr, *HsbWeightingGroup = nullptr, *AreaSelectionGroup = nullptr;
    std::array<QLineEdit*, 8> WeightEdits{};   // RGB weightings 1-4, then HSB 5-8
    QPushButton *SelectFullButton = nullptr, *SelectRectangleButton = nullptr, *SelectLassoButton = nullptr;
    QCheckBox* BlankOutsideSelection = nullptr;
    ThreadColourCombo* FillColour = nullptr;
    QPushButton *HistogramButton = nullptr, *DefineDitherButton = nullptr, *MockupButton = nullptr;
    QLabel* RangeLabel = nullptr;   // "Floss Range to Use"
    QComboBox* ThreadRangeList = nullptr;
    QCheckBox* BlendCheckBox = nullptr;
    ColourSwatch* FabricColour = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr, *UpdateButton = nullptr, *UndoButton = nullptr,
                *HelpButton = nullptr;
    QFrame* AdvancedBevel = nullptr;
    QLabel* AdvancedLabel = nullptr;
    ::StatusPanels* StatusBar = nullptr;
    std::array<platform::StatusText*, 5> StatusPanels{};
    QMenuBar* MenuBar = nullptr;
    QMenu *EditMenu = nullptr, *SettingsMenu = nullptr, *SolidPreferenceMenu = nullptr, *WhatsThisMenu = nullptr;
    QAction *CancelItem = nullptr, *OKItem = nullptr, *CopyOriginalItem = nullptr, *CopyConvertedItem = nullptr,
            *PasteOriginalItem = nullptr, *UndoItem = nullptr, *HistogramItem = nullptr, *FullSizeMockupItem = nullptr,
            *ShowAreaSelectionItem = nullptr, *ShowColourWeightingsItem = nullptr, *AutoUpdateItem = nullptr,
            *AllowExtremeColoursItem = nullptr, *HelpItem = nullptr;
    std::array<QAction*, 4> PreferenceItems{};

    QLineEdit* Edit(int n) const { return WeightEdits[n - 1]; }   // weighting n, 1 .. 8
    // A weight is a percent from 0 (the difference left out) to ten times
    // full weight; the red/green/blue ones are whole numbers.
    static constexpr double LargestWeight = 1000;

protected:
    void reject() override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void CreateControls();
    void CreateMenus();
    // Places the advanced settings below the controls above them, for the
    // current font, the groups shown and the screen's width.
    void PlaceLowerControls();
    void PlaceSettings();
    // The dithering methods right of the colour counts and the other settings
    // beside them, or below them in a stacked panel.
    void PlaceUpperControls();
    // Where the settings above the advanced ones end, the dithering methods aside.
    int UpperSettingsBottom() const;
    // The weight edits in rows level with their captions; returns a group's width.
    int PlaceWeightRows();
    // The pictures' views sized to the pictures, after a picture changed.
    void PlaceContent();
    // The captions and the pictures' views placed in the pane for its size.
    void ArrangePictures();
    // The pane's size that shows both pictures whole.
    QSize PicturesSize() const;
    // The height the two pictures' captions and gaps take in the pane.
    int PictureCaptions() const;
    // The least width of the pictures' pane beside the settings: its captions
    // whole, or folded between their words.
    int LeastPicturesWidth(bool captionsFolded = false) const;
    // The panel's view as wide as the panel, or, in a window too narrow for
    // the pictures beside it, sharing the width with them.
    void FitPanelArea();
    // Grows the window on opening to show both pictures and the whole panel, where the screen has room.
    void OpenRoomForPictures();
    void ShowDivisions();
    void SetDivisionsFromRecord(int32_t colourSpace);
    void SetWeightEdits(const threadconvsettings& s);
    // The weights a record's numbers give the boxes: each within its range.
    static std::array<double, 8> WeightsOf(const threadconvsettings& s);
    // The conversion's weights from the boxes' numbers.
    static ConversionWeights ConversionWeightsOf(const std::array<double, 8>& w);
    void SetMergeNumberEnabled();
    void SetStatus(int panel, const QString& text);
    int DitherMethod() const;
    void SelectDitherMethod(int method);
    void RefillFillColour();
    ConversionInput GatherInput();
    void ReplaceColour(platform::Bitmap& picture, int32_t from, int32_t to);
    // Selection outlines, drawn by inverting the pixels of OriginalPicture's picture.
    void RestoreOriginal();
    void DrawOutline(const std::vector<QPoint>& corners, bool closed);
    void RemoveRubberBand();
    QPoint ClampToPicture(int x, int y) const;
    void SizeChanged(QLineEdit* changed, QLineEdit* other, bool widthChanged);
    // Reads the number in a size, merge or divisions box as complete (Enter,
    // the focus leaving the box, OK): an empty box, or a number below the
    // least or past the largest the box takes, becomes the number the
    // conversion uses, shown in the box, and the user is told. True when the
    // user was told: Enter, the focus move or OK then goes no further, for
    // the user to see the number taken.
    bool TakeTypedNumber(QLineEdit* box);
    // Every box's number taken as complete (OK; Update: all but the sizes):
    // true when the user was told of one set to an end of its range (the
    // command goes no further).
    bool TakeTypedNumbers(bool sizes);
    // The same for weight box `i` (0 .. 7): a number past the weights'
    // range becomes the end it went past, and a text that is no number
    // gives the box back the weight in use. An emptied box is taken untold
    // as its default weight, which it then shows.
    bool TakeTypedWeight(int i);
    // The number weight box `i` holds when it is one of the box's kind (a
    // whole number for the red/green/blue weights), in range or not; for an
    // empty box, 100, or 0 for the hue/saturation/brightness overall weight.
    std::optional<double> TypedWeight(int i) const;
    // Weight `i` shown in its box and used from now on.
    void SetWeight(int i, double percent);
    // The other side of a size whose one side is `value` of the picture's `own`, kept in proportion.
    static int64_t ProportionalSize(double across, double value, double own);
    // `wanted`, or the largest size of the source's proportions that fits
    // beside the chart when it does not.
    QSize SizeWithinBudget(QSize wanted, QSize source) const;
    // The most stitches a conversion made now may have: LargestStitches, or
    // fewer where the process's own limit of address space leaves less
    // beside what it holds now (the converted picture, the conversion's
    // working memory and, once taken, the chart's page index are made there).
    // A limit that leaves no room at all is the system's to refuse, as it does.
    int64_t LargestStitchesNow() const;

    ConversionOwner* owner_;
    QLabel* divisionsCaption_ = nullptr;         // "Number of colour space divisions"
    std::array<QLabel*, 8> weightCaptions_{};   // "Overall", "Red" ... beside WeightEdits
    std::array<QLabel*, 8> weightPercents_{};   // the "%" after each
    QFrame* content_ = nullptr;               // the pane of the pictures
    QScrollArea* originalArea_ = nullptr;     // OriginalPicture's view
    QScrollArea* convertedArea_ = nullptr;    // ConvertedPicture's view
    QScrollArea* panelArea_ = nullptr;        // the settings panel
    int tallestPanel_ = 0;                   // the panel's height with the weightings shown
    bool stackedPanel_ = false;              // the dithering methods below the other settings
    bool captionsFolded_ = false;            // the pictures' captions folded to leave the panel its width
    QSize placedPanel_;                      // the panel's size as last placed
    // The size the width and height boxes last held as numbers within range:
    // what the other box, the finished size and an emptied box keep to.
    QSize sizeInUse_;
    // Conversions the system refused memory for (told as it refused).
    int systemRefusals_ = 0;
    // Whether the conversion running now keeps the picture before it as an undo step.
    bool stepPushed_ = false;
    // The weights the conversion uses, in percent: each box's last number
    // within range (or its default when emptied), kept while the box holds
    // anything else.
    std::array<double, 8> weightsInUse_{100, 100, 100, 100, 0, 100, 100, 100};
    bool converted_ = false;                 // ConvertedPicture holds a finished conversion
    int32_t convertedRange_ = 0;             // the range ConvertedPicture's threads are of
    bool cancelTold_ = false;                // the status bar says the last conversion was cancelled
    // Whether the picture shown was converted with blends: a conversion
    // refused part way puts the box back with its picture.
    bool blendsShown_ = false;
    // Outline pieces now on OriginalPicture's picture that the next move removes.
    std::vector<std::vector<QPoint>> rubberBand_;
    QString helpPage_ = QStringLiteral("thread.html#start");
};
