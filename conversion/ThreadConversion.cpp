// The conversion dialog: its controls, set-up, the update rule, the custom
// dither, the settings record and the conversion itself.
#include "conversion/ThreadConversion.h"
#include "platform/MemoryAccount.h"
#include "conversion/GridCache.h"
#include "platform/ErrorText.h"
#include "conversion/CustomDitherForm.h"
#include "threads/ColourSwatch.h"
#include "threads/PictureView.h"
#include "threads/TextHelpers.h"
#include "threads/ThreadColourCombo.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/LongWork.h"
#include "platform/NumberBox.h"
#include "platform/Numbers.h"
#include "platform/FitToText.h"
#include "platform/Fonts.h"
#include "platform/GroupTitle.h"
#include "platform/FormControls.h"
#include "platform/UpDown.h"
#include "platform/StatusPanels.h"
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QSignalBlocker>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using forms::Button;
using forms::Caption;

namespace {

constexpr int PanelWidth = 460;
// The pictures' captions above each and the margin below the lower one.
// From a caption's top to its picture's view: as designed, or the caption's
// height where the desktop's font makes it taller (descenders included).
int CaptionDrop(const QLabel* caption, int designed)
{
    // (A caption folded between its words is as high as its lines.)
    const int high = caption->wordWrap() ? caption->heightForWidth(caption->width()) : caption->sizeHint().height();
    return std::max(designed, high + 1);
}

// The width of a caption's longest word.
int LongestWord(const QLabel* caption)
{
    int longest = 0;
    for (const QString& word : caption->text().split(' ', Qt::SkipEmptyParts))
        longest = std::max(longest, caption->fontMetrics().horizontalAdvance(word));
    return longest + 2 * caption->margin() + caption->width() - caption->contentsRect().width();
}
constexpr int WeightGroupHeight = 129;
// The least width the pictures' pane keeps beside the settings panel, its
// captions aside.
constexpr int LeastPicturesStrip = 96;

// The number of distinct colours of a picture.
int CountColours(const platform::Bitmap& picture)
{
    std::vector<uint64_t> seen(size_t(1) << 18, 0);
    int count = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        const QRgb* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x) {
            const uint32_t c = row[x] & 0xFFFFFF;
            uint64_t& word = seen[c >> 6];
            const uint64_t bit = uint64_t(1) << (c & 63);
            if ((word & bit) == 0) {
                word |= bit;
                ++count;
            }
        }
    }
    return count;
}

void Hint(QWidget* w, const QString& hint)
{
    w->setToolTip(hint);
    w->setStatusTip(hint);
}

} // namespace

TThreadConversionForm::TThreadConversionForm(QWidget* parent, ConversionOwner* owner)
    : QDialog(parent), owner_(owner)
{
    setWindowTitle("Convert Picture to Thread Colours");
    // The form's own family, in the desktop's size: its texts follow the
    // size the user reads, as every window's do.
    QFont formFont;
    formFont.setFamily(platform::SubstituteFamily("MS Sans Serif"));
    setFont(formFont);
    resize(780, 674);
    CreateControls();
    CreateMenus();
    FormCreate();
}

TThreadConversionForm::~TThreadConversionForm() = default;

void TThreadConversionForm::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MenuBar = new QMenuBar(this);
    layout->setMenuBar(MenuBar);
    // The pictures at the left, one above the other, each in a view of its
    // own that scrolls where the window is too small for it; the settings
    // panel keeps to the right edge beside them, whole whatever the pictures'
    // size or the window's.
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    layout->addLayout(middle, 1);
    content_ = new QFrame(this);
    content_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    content_->setMouseTracking(true);
    content_->installEventFilter(this);
    middle->addWidget(content_, 1);
    panelArea_ = new QScrollArea(this);
    panelArea_->setWidgetResizable(false);
    panelArea_->setFrameShape(QFrame::NoFrame);
    panelArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panelArea_->installEventFilter(this);
    middle->addWidget(panelArea_);
    // The selection method, the pointer's place and the notices read whole
    // at every scale and font: the bar folds them to rows below one another
    // where the window is too narrow for them side by side, and shows the
    // hints beside them, or on a row of their own below them.
    StatusBar = new ::StatusPanels(
        {{" Selection Method = Full Image", 200,
          " Selection Method = Full Image\n Selection Method = Rectangle\n Selection Method = Lasso"},
         {" X = ---", 75, " X = 99999\n X = ---"},
         {" Y = ---", 50, " Y = 99999\n Y = ---"},
         // (A longer refusal ends in "…" with the whole text as its tip; OK tells it in a message.)
         {QString(), 200,
          " Click on X=99999 Y=99999 to finish\n Drag Rectangle to select area.\n The conversion was cancelled.\n"
          " There is no picture to convert.\n No fill colour is selected."},
         {QString(), 50, QString()}},
        this);
    for (int i = 0; i < 5; ++i)
        StatusPanels[size_t(i)] = StatusBar->Label(i);
    layout->addWidget(StatusBar);

    const auto pictureArea = [this](PictureView* picture) {
        auto* area = new QScrollArea(content_);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(false);
        area->setWidget(picture);
        return area;
    };
    OriginalLabel = Caption(content_, "Original Image", 8, 6);
    OriginalPicture = new PictureView;
    originalArea_ = pictureArea(OriginalPicture);
    // Only the left button selects: a right button opens the picture's menu,
    // which takes the release, and a selection begun by it would follow the
    // pointer with no button held.
    OriginalPicture->OnMouseDown = [this](Qt::MouseButton button, int x, int y) {
        if (button == Qt::LeftButton)
            OriginalPictureMouseDown(x, y);
    };
    OriginalPicture->OnMouseMove = [this](int x, int y) { OriginalPictureMouseMove(x, y); };
    OriginalPicture->OnMouseUp = [this](Qt::MouseButton button, int x, int y) {
        if (button == Qt::LeftButton)
            OriginalPictureMouseUp(x, y);
    };
    ConvertedLabel = Caption(content_, "Converted Image", 8, 40);
    ConvertedPicture = new PictureView;
    ConvertedPicture->installEventFilter(this);
    convertedArea_ = pictureArea(ConvertedPicture);

    SettingsPanel = new QFrame;
    SettingsPanel->setFrameShape(QFrame::Panel);
    SettingsPanel->setFrameShadow(QFrame::Raised);
    SettingsPanel->setMouseTracking(true);
    SettingsPanel->installEventFilter(this);
    panelArea_->setWidget(SettingsPanel);
    QWidget* p = SettingsPanel;

    divisionsCaption_ = Caption(p, "Number of colour space divisions", 8, 10);
    NumberofColoursEdit = forms::Edit(p, 200, 6, 44, "11");
    Hint(NumberofColoursEdit, "Number of Colour Space Divisions");
    platform::TakeNumberWhenComplete(NumberofColoursEdit, [this] { return TakeTypedNumber(NumberofColoursEdit); });
    DivisionsUpButton = new QToolButton(p);
    DivisionsUpButton->setArrowType(Qt::UpArrow);
    DivisionsUpButton->setAutoRaise(true);
    DivisionsUpButton->setGeometry(246, 5, 18, 12);
    DivisionsDownButton = new QToolButton(p);
    DivisionsDownButton->setArrowType(Qt::DownArrow);
    DivisionsDownButton->setAutoRaise(true);
    DivisionsDownButton->setGeometry(246, 17, 18, 12);
    PossibleColoursLabel = Caption(p, "Possible numbers of Colours", 8, 34, 440);
    ActualColoursLabel = Caption(p, "Actual # of Thread Colours", 8, 54, 440);

    Caption(p, "Size of converted picture in Stitches", 8, 78);
    ImageWidth = forms::Edit(p, 8, 96, 50, QString());
    Caption(p, "W x ", 62, 100);
    ImageHeight = forms::Edit(p, 92, 96, 50, QString());
    Caption(p, "H", 146, 100);
    for (QLineEdit* e : {ImageWidth, ImageHeight}) {
        Hint(e, "Size of Picture");
        e->setValidator(new QIntValidator(1, 99999, e));
    }
    // A number the box does not take is told of when complete: Enter on it
    // is the box's, not OK's, and moving on from the box tells of it too.
    for (QLineEdit* e : {ImageWidth, ImageHeight})
        platform::TakeNumberWhenComplete(e, [this, e] { return TakeTypedNumber(e); });
    StitchCount = new QComboBox(p);
    StitchCount->addItems({"6ct", "7ct", "8ct", "9ct", "10ct", "11ct", "12ct", "13ct", "14ct", "15ct", "16ct",
                           "18ct", "20ct", "22ct", "25ct", "28ct", "30ct", "32ct", "36ct", "40ct"});
    StitchCount->setGeometry(160, 96, 64, 22);
    FinishedSizeLabel = Caption(p, QString(), 8, 124, 236);

    MergeColours = new QCheckBox("Merge Colours with fewer than", p);
    MergeColours->setGeometry(8, 146, 190, 22);
    MergeThresholdEdit = forms::Edit(p, 198, 146, 26, "3");
    MergeThresholdUpDown = new UpDown(2, 25, 2, p);
    MergeThresholdUpDown->TakeArrowKeysOf(MergeThresholdEdit);
    platform::TakeNumberWhenComplete(MergeThresholdEdit, [this] { return TakeTypedNumber(MergeThresholdEdit); });
    MergeThresholdUpDown->setGeometry(224, 146, 18, 22);
    Caption(p, "Stitches", 198, 170);
    Dithering = new QCheckBox("Dither Converted Image", p);
    Dithering->setGeometry(8, 192, 200, 22);
    Dithering->setChecked(true);
    Hint(Dithering, "Dithering");

    DitherMethodGroup = new QGroupBox(" Dithering Technique to Use ", p);
    DitherMethodGroup->setGeometry(250, 30, 204, 218);
    Hint(DitherMethodGroup, "Dithering");
    DitherButtons = new QButtonGroup(this);
    for (int i = 0; i < 9; ++i) {
        auto* b = new QRadioButton(DitherMethodNames[i], DitherMethodGroup);
        b->setGeometry(8, 20 + 21 * i, 194, 20);
        DitherButtons->addButton(b, i);
    }
    SelectDitherMethod(5);

    AdvancedLabel = Caption(p, "Advanced Settings", 8, 248);
    AdvancedBevel = new QFrame(p);
    AdvancedBevel->setFrameShape(QFrame::Box);
    AdvancedBevel->setFrameShadow(QFrame::Sunken);

    const char* rgbLabels[4] = {"Overall", "Red", "Green", "Blue"};
    const char* hsbLabels[4] = {"Overall", "Hue", "Saturation", "Brightness"};
    RgbWeightingGroup = new QGroupBox(" Red/Green/Blue Deviation Weighting ", p);
    RgbWeightingGroup->setGeometry(8, 282, 218, WeightGroupHeight);
    HsbWeightingGroup = new QGroupBox(" Hue/Sat/Brightness Deviation Weighting ", p);
    HsbWeightingGroup->setGeometry(234, 282, 218, WeightGroupHeight);
    for (int i = 0; i < 4; ++i) {
        weightCaptions_[i] = Caption(RgbWeightingGroup, rgbLabels[i], 10, 26 + 24 * i);
        WeightEdits[i] = forms::Edit(RgbWeightingGroup, 90, 22 + 24 * i, 60, "100");
        weightPercents_[i] = Caption(RgbWeightingGroup, "%", 154, 26 + 24 * i);
        weightCaptions_[4 + i] = Caption(HsbWeightingGroup, hsbLabels[i], 10, 26 + 24 * i);
        WeightEdits[4 + i] = forms::Edit(HsbWeightingGroup, 90, 22 + 24 * i, 60, "0");
        weightPercents_[4 + i] = Caption(HsbWeightingGroup, "%", 154, 26 + 24 * i);
    }
    for (int i = 0; i < 8; ++i)
        platform::TakeNumberWhenComplete(WeightEdits[i], [this, i] { return TakeTypedWeight(i); });
    for (QGroupBox* g : {RgbWeightingGroup, HsbWeightingGroup}) {
        Hint(g, "Colour Weighting");
        g->setVisible(false);
    }

    AreaSelectionGroup = new QGroupBox(" Area Selection Method ", p);
    AreaSelectionGroup->resize(160, 104);
    Hint(AreaSelectionGroup, "Area Selection");
    SelectFullButton = Button(AreaSelectionGroup, "Full", 8, 20, 46, 27);
    SelectRectangleButton = Button(AreaSelectionGroup, "Rect", 56, 20, 46, 27);
    SelectLassoButton = Button(AreaSelectionGroup, "Lasso", 104, 20, 48, 27);
    Hint(SelectFullButton, "Select Full Picture");
    Hint(SelectRectangleButton, "Select Rectangle");
    Hint(SelectLassoButton, "Select With a Lasso");
    BlankOutsideSelection = new QCheckBox("Fill Outside Selected Area", AreaSelectionGroup);
    BlankOutsideSelection->setGeometry(8, 50, 150, 22);
    Hint(BlankOutsideSelection, "Fill the image outside the selection with a single colour.");
    FillColour = new ThreadColourCombo(AreaSelectionGroup);
    FillColour->setGeometry(8, 74, 144, 22);
    Hint(FillColour, "Fill Colour");
    AreaSelectionGroup->setVisible(false);

    HistogramButton = Button(p, "Histogram", 172, 0, 100, 27);
    DefineDitherButton = Button(p, "Edit Custom Dither", 172, 0, 130, 27);
    MockupButton = Button(p, "Mock-up", 172, 0, 100, 27);
    RangeLabel = Caption(p, "Floss Range to Use", 304, 0);
    ThreadRangeList = new QComboBox(p);
    ThreadRangeList->resize(148, 22);
    // A registered range may have a long title: the list keeps the width of
    // the shipped ranges' titles, and shows the chosen title whole as its tip.
    ThreadRangeList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ThreadRangeList->setMinimumContentsLength(20);
    connect(ThreadRangeList, &QComboBox::currentTextChanged, ThreadRangeList, &QWidget::setToolTip);
    BlendCheckBox = new QCheckBox("Blend Thread Colours", p);
    BlendCheckBox->resize(148, 22);
    Hint(BlendCheckBox, "Blend Thread Colours to get the best match possible");
    FabricColour = new ColourSwatch(p);
    FabricColour->resize(60, 27);
    Hint(FabricColour, "Click to Change Fabric Colour");
    OKButton = Button(p, "OK", 8, 0, 80, 27);
    OKButton->setDefault(true);
    CancelButton = Button(p, "Cancel", 96, 0, 80, 27);
    UpdateButton = Button(p, "Update", 184, 0, 80, 27);
    UpdateButton->setObjectName("UpdateButton");
    UpdateButton->setVisible(false);
    UndoButton = Button(p, "Undo", 272, 0, 80, 27);
    Hint(UndoButton, "Undo Last Action");
    UndoButton->setEnabled(false);
    HelpButton = Button(p, "Help", 360, 0, 80, 27);

    // Handlers. Only the user's own actions run them: the dialog's code sets
    // controls without running their handlers.
    // The divisions, the merge number and the weights typed are taken when
    // complete (Enter, moving on from the box, Update or OK: TakeTypedNumber,
    // TakeTypedWeight), not digit by digit: 40 typed converted at 4 first,
    // and on a large picture each conversion takes seconds.
    connect(DivisionsUpButton, &QToolButton::clicked, this, [this] { DivisionsStepClick(1); });
    connect(DivisionsDownButton, &QToolButton::clicked, this, [this] { DivisionsStepClick(-1); });
    connect(StitchCount, &QComboBox::activated, this, &TThreadConversionForm::StitchCountChange);
    connect(MergeColours, &QCheckBox::clicked, this, &TThreadConversionForm::MergeColoursClick);
    MergeThresholdUpDown->OnClick = [this](int) { MergeThresholdUpDownClick(); };
    connect(Dithering, &QCheckBox::clicked, this, [this] { UpdateButtonClick(Dithering); });
    connect(DitherButtons, &QButtonGroup::idClicked, this, [this] { UpdateButtonClick(DitherMethodGroup); });
    connect(BlendCheckBox, &QCheckBox::clicked, this, [this] { SettingChange(BlendCheckBox); });
    connect(SelectFullButton, &QPushButton::clicked, this, [this] { SelectionMethodClick(0); });
    connect(SelectRectangleButton, &QPushButton::clicked, this, [this] { SelectionMethodClick(1); });
    connect(SelectLassoButton, &QPushButton::clicked, this, [this] { SelectionMethodClick(2); });
    connect(HistogramButton, &QPushButton::clicked, this, &TThreadConversionForm::HistogramButtonClick);
    connect(MockupButton, &QPushButton::clicked, this, &TThreadConversionForm::MockupButtonClick);
    connect(DefineDitherButton, &QPushButton::clicked, this, [this] { DefineDitherClick(DefineDitherButton); });
    connect(ThreadRangeList, &QComboBox::activated, this, &TThreadConversionForm::ThreadRangeListChange);
    FabricColour->OnMouseUp = [this](Qt::MouseButton) { FabricColourMouseUp(); };
    connect(OKButton, &QPushButton::clicked, this, &TThreadConversionForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TThreadConversionForm::CancelItemClick);
    connect(UpdateButton, &QPushButton::clicked, this, [this] {
        // Update converts with the numbers the boxes show, typed or not (the
        // conversion reads a size typed, or the size in use for a box that
        // holds no number, itself).
        if (!TakeTypedNumbers(false))
            UpdateButtonClick(UpdateButton);
    });
    connect(UndoButton, &QPushButton::clicked, this, &TThreadConversionForm::UndoButtonClick);
    connect(HelpButton, &QPushButton::clicked, this, &TThreadConversionForm::HelpButtonClick);
}

void TThreadConversionForm::CreateMenus()
{
    QMenu* file = MenuBar->addMenu("File");
    CancelItem = file->addAction("Cancel");
    file->addSeparator();
    OKItem = file->addAction("OK");
    connect(CancelItem, &QAction::triggered, this, &TThreadConversionForm::CancelItemClick);
    connect(OKItem, &QAction::triggered, this, &TThreadConversionForm::OKButtonClick);

    EditMenu = MenuBar->addMenu("Edit");
    CopyOriginalItem = EditMenu->addAction("Copy Original Image To Clipboard");
    CopyConvertedItem = EditMenu->addAction("Copy Converted Image to Clipboard");
    PasteOriginalItem = EditMenu->addAction("Paste Original Image from Clipboard");
    EditMenu->addSeparator();
    UndoItem = EditMenu->addAction("Undo");
    connect(EditMenu, &QMenu::aboutToShow, this, &TThreadConversionForm::EditMenuPopup);
    connect(CopyOriginalItem, &QAction::triggered, this, &TThreadConversionForm::CopyOriginalClick);
    connect(CopyConvertedItem, &QAction::triggered, this, &TThreadConversionForm::CopyConvertedClick);
    connect(PasteOriginalItem, &QAction::triggered, this, &TThreadConversionForm::PasteOriginalClick);
    connect(UndoItem, &QAction::triggered, this, &TThreadConversionForm::UndoButtonClick);

    QMenu* view = MenuBar->addMenu("View");
    HistogramItem = view->addAction("Histogram");
    FullSizeMockupItem = view->addAction("Full Size Mock-Up");
    connect(HistogramItem, &QAction::triggered, this, &TThreadConversionForm::HistogramButtonClick);
    connect(FullSizeMockupItem, &QAction::triggered, this, &TThreadConversionForm::MockupButtonClick);

    SettingsMenu = MenuBar->addMenu("Settings");
    ShowAreaSelectionItem = SettingsMenu->addAction("Show Area Selection Mehod");
    ShowColourWeightingsItem = SettingsMenu->addAction("Show Colour Deviation Weightings");
    AutoUpdateItem = SettingsMenu->addAction("Update Conversion on Setting Change");
    AllowExtremeColoursItem = SettingsMenu->addAction("Allow Extreme Colour Numbers");
    for (QAction* a : {ShowAreaSelectionItem, ShowColourWeightingsItem, AutoUpdateItem, AllowExtremeColoursItem})
        a->setCheckable(true);
    SettingsMenu->addSeparator();
    SolidPreferenceMenu = SettingsMenu->addMenu("Preferentially Select Solid Colours");
    const char* preferences[4] = {"No Preference", "Low Preference", "Medium Preference", "Strong Preference"};
    for (int i = 0; i < 4; ++i) {
        PreferenceItems[i] = SolidPreferenceMenu->addAction(preferences[i]);
        PreferenceItems[i]->setCheckable(true);
        connect(PreferenceItems[i], &QAction::triggered, this, [this, i] { SolidPreferenceClick(i + 1); });
    }
    connect(SettingsMenu, &QMenu::aboutToShow, this, &TThreadConversionForm::SettingsMenuPopup);
    connect(SolidPreferenceMenu, &QMenu::aboutToShow, this, &TThreadConversionForm::SolidPreferenceMenuPopup);
    connect(ShowAreaSelectionItem, &QAction::triggered, this, &TThreadConversionForm::ShowAreaSelectionClick);
    connect(ShowColourWeightingsItem, &QAction::triggered, this, &TThreadConversionForm::ShowColourWeightingsClick);
    connect(AutoUpdateItem, &QAction::triggered, this, &TThreadConversionForm::AutoUpdateClick);
    connect(AllowExtremeColoursItem, &QAction::triggered, this, &TThreadConversionForm::AllowExtremeColoursClick);

    QMenu* help = MenuBar->addMenu("Help");
    connect(help->addAction("Help"), &QAction::triggered, this, &TThreadConversionForm::HelpButtonClick);

    // The pictures' pop-up menus.
    OriginalPicture->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy1 = new QAction("Copy to Clipboard", OriginalPicture);
    auto* paste1 = new QAction("Paste from Clipboard", OriginalPicture);
    OriginalPicture->addAction(copy1);
    OriginalPicture->addAction(paste1);
    connect(copy1, &QAction::triggered, this, &TThreadConversionForm::CopyOriginalClick);
    connect(paste1, &QAction::triggered, this, &TThreadConversionForm::PasteOriginalClick);
    ConvertedPicture->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy2 = new QAction("Copy to Clipboard", ConvertedPicture);
    ConvertedPicture->addAction(copy2);
    connect(copy2, &QAction::triggered, this, &TThreadConversionForm::CopyConvertedClick);

    // "What's This?" on the settings that have a help section of their own.
    WhatsThisMenu = new QMenu(this);
    HelpItem = WhatsThisMenu->addAction(forms::WhatsThisPicture(), "What's This?");
    connect(HelpItem, &QAction::triggered, this, &TThreadConversionForm::HelpItemClick);
    for (QWidget* w : std::initializer_list<QWidget*>{NumberofColoursEdit, Dithering, DitherMethodGroup, ImageWidth,
                                                      ImageHeight, FillColour, BlendCheckBox, RgbWeightingGroup,
                                                      HsbWeightingGroup, AreaSelectionGroup}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& at) {
            WhatsThisMenuPopup(w->statusTip());
            WhatsThisMenu->exec(w->mapToGlobal(at));
        });
    }
}

void TThreadConversionForm::FormCreate()
{
    // The weights are hidden at first, with the lower controls laid out for that.
    PlaceLowerControls();
    StitchCount->setCurrentIndex(StitchCount->findText("28ct"));
    const platform::IniFile ini(platform::SettingsFilePath());
    BlendCheckBox->setChecked(ini.ReadBool("ConversionSettings", "blend", false));
    SetStatus(0, " Selection Method = Full Image");
    SetStatus(1, " X = ---");
    SetStatus(2, " Y = ---");
    PlaceContent();
}

int TThreadConversionForm::PlaceWeightRows()
{
    // Rows as high as an edit needs in the current font, each caption level
    // with its edit, the edits clear of the longest caption.
    const int editHeight = std::max(22, WeightEdits[0]->minimumSizeHint().height());
    const int pitch = std::max(24, editHeight + 2);
    int captionsRight = 0;
    for (QLabel* caption : weightCaptions_)
        captionsRight = std::max(captionsRight, 10 + caption->sizeHint().width());
    const int editLeft = std::max(90, captionsRight + 6);
    int groupWidth = 218;
    for (size_t i = 0; i < WeightEdits.size(); ++i) {
        QGroupBox* group = i < 4 ? RgbWeightingGroup : HsbWeightingGroup;
        const int top = std::max(22, group->fontMetrics().height() + 8) + pitch * int(i % 4);
        WeightEdits[i]->setGeometry(editLeft, top, 60, editHeight);
        for (auto [label, left] : {std::pair{weightCaptions_[i], 10}, std::pair{weightPercents_[i], editLeft + 64}}) {
            const QSize text = label->sizeHint();
            label->setGeometry(left, top + (editHeight - text.height()) / 2, text.width(), text.height());
        }
        groupWidth = std::max({groupWidth, editLeft + 64 + weightPercents_[i]->width() + 8,
                               group->minimumSizeHint().width()});
    }
    return groupWidth;
}

void TThreadConversionForm::PlaceUpperControls()
{
    // The dithering methods stand right of the colour counts at their longest,
    // so that no count ever runs under them and the panel keeps its width as
    // the counts change.
    const QFontMetrics metrics = ActualColoursLabel->fontMetrics();
    int countsRight =
        8 + std::max(metrics.horizontalAdvance("Actual # of Blend Colours   99999, from 9999 thread colours"),
                     metrics.horizontalAdvance("Possible numbers of Colours  16777216"));
    for (QLabel* count : {PossibleColoursLabel, ActualColoursLabel})
        countsRight = std::max(countsRight, count->x() + count->sizeHint().width());
    // The divisions' edit and arrows follow their caption.
    const int editLeft = std::max(200, divisionsCaption_->x() + divisionsCaption_->sizeHint().width() + 6);
    NumberofColoursEdit->move(editLeft, NumberofColoursEdit->y());
    for (QToolButton* arrow : {DivisionsUpButton, DivisionsDownButton})
        arrow->move(editLeft + NumberofColoursEdit->width() + 2, arrow->y());
    // The methods' names whole in the current font, the group around them, so
    // that the panel has its width before any refit to new texts.
    int groupWidth = std::max(DitherMethodGroup->width(), DitherMethodGroup->minimumSizeHint().width());
    for (QAbstractButton* b : DitherButtons->buttons()) {
        b->resize(std::max(b->width(), b->sizeHint().width()), b->height());
        groupWidth = std::max(groupWidth, b->x() + b->width() + 2);
    }
    DitherMethodGroup->resize(groupWidth, DitherMethodGroup->height());
    for (QLabel* count : {PossibleColoursLabel, ActualColoursLabel})
        count->resize(countsRight - count->x(), count->height());
    // On a screen too narrow for the panel with the methods beside the other
    // settings, they stand below them, and the panel scrolls down only.
    if (stackedPanel_) {
        DitherMethodGroup->move(8, UpperSettingsBottom());
        return;
    }
    // Below the divisions' row; right of whatever stands beside it.
    const int top = std::max({30, NumberofColoursEdit->y() + NumberofColoursEdit->height() + 2,
                              DivisionsDownButton->y() + DivisionsDownButton->height() + 2});
    const int bottom = top + DitherMethodGroup->height();
    int left = 250;
    for (QWidget* w : SettingsPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && w != DitherMethodGroup && w != PossibleColoursLabel && w != ActualColoursLabel &&
            w != AdvancedLabel && w != AdvancedBevel && w->y() >= top - 8 && w->y() < bottom &&
            w->y() + w->height() > top && w->x() < 250)
            left = std::max(left, w->x() + w->width() + 8);
    DitherMethodGroup->move(std::max(left, countsRight + 8), top);
}

int TThreadConversionForm::UpperSettingsBottom() const
{
    int bottom = 248;
    for (QWidget* w : {static_cast<QWidget*>(Dithering), static_cast<QWidget*>(MergeColours),
                       static_cast<QWidget*>(FinishedSizeLabel)})
        bottom = std::max(bottom, w->y() + w->height() + 4);
    for (QLabel* label : SettingsPanel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label != AdvancedLabel && label != RangeLabel)
            bottom = std::max(bottom, label->y() + label->height() + 4);
    return bottom;
}

void TThreadConversionForm::PlaceLowerControls()
{
    // Hidden controls take a style sheet's font only once polished: they are
    // measured in it before they are shown.
    for (QWidget* w : std::initializer_list<QWidget*>{RgbWeightingGroup, HsbWeightingGroup, AreaSelectionGroup,
                                                      UpdateButton})
        w->ensurePolished();
    // The panel is shown whole across, with its scroll bar down, beside a
    // strip of the pictures: where the screen is too narrow for that with the
    // dithering methods beside the other settings, they go below them.
    stackedPanel_ = false;
    PlaceSettings();
    const int extent = panelArea_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, panelArea_);
    if (SettingsPanel->width() + extent + LeastPicturesWidth() > platform::RoomForWindow(this).width()) {
        stackedPanel_ = true;
        PlaceSettings();
    }
}

void TThreadConversionForm::PlaceSettings()
{
    PlaceUpperControls();
    const bool weights = RgbWeightingGroup->isVisibleTo(this);
    // The advanced settings start below everything above them.
    const int upperBottom =
        std::max(UpperSettingsBottom(), DitherMethodGroup->y() + DitherMethodGroup->height() + 4);
    AdvancedLabel->move(8, upperBottom);
    const int bevelTop = AdvancedLabel->y() + std::max(16, AdvancedLabel->height() + 2);

    // The weightings are placed hidden too, so that the panel is as wide as
    // they need before they are shown.
    const int groupWidth = PlaceWeightRows();
    const int groupHeight = WeightEdits[3]->y() + WeightEdits[3]->height() + 8;
    // In a stacked panel the second stands below the first.
    RgbWeightingGroup->setGeometry(8, bevelTop + 18, groupWidth, groupHeight);
    if (stackedPanel_)
        HsbWeightingGroup->setGeometry(8, bevelTop + 18 + groupHeight + 5, groupWidth, groupHeight);
    else
        HsbWeightingGroup->setGeometry(8 + groupWidth + 8, bevelTop + 18, groupWidth, groupHeight);
    const int weightsHeight = HsbWeightingGroup->y() + groupHeight + 5 - (bevelTop + 23);
    const int rowTop = weights ? bevelTop + 23 + weightsHeight : bevelTop + 23;

    // Below them three columns: the area selection, the buttons, and the
    // floss range with the blend box and the fabric swatch, each column
    // right of the one before and each control below the one above; in a
    // stacked panel the floss range below the other two.
    // Its controls below its title, where they stand once it shows, so that
    // showing it keeps the height the dialog opened for.
    const int belowTitle = std::max(0, platform::BelowGroupTitle(AreaSelectionGroup) - 20);
    for (QPushButton* b : {SelectFullButton, SelectRectangleButton, SelectLassoButton})
        b->move(b->x(), 20 + belowTitle);
    const QSize fill = BlankOutsideSelection->sizeHint();
    // Each row below the one above it, however tall the font makes it.
    const int fillTop = std::max(50 + belowTitle, SelectFullButton->y() + SelectFullButton->height() + 3);
    BlankOutsideSelection->setGeometry(8, fillTop, std::max(150, fill.width()), std::max(22, fill.height()));
    FillColour->move(8, std::max(74 + belowTitle, BlankOutsideSelection->y() + BlankOutsideSelection->height() + 2));
    // The fill colour list shows its chosen thread's name whole.
    const int areaWidth = std::max({160, BlankOutsideSelection->x() + BlankOutsideSelection->width() + 8,
                                    SelectLassoButton->x() + SelectLassoButton->width() + 8,
                                    FillColour->x() + platform::TextNeeds(FillColour).width() + 8,
                                    AreaSelectionGroup->minimumSizeHint().width()});
    FillColour->resize(areaWidth - 16, std::max(FillColour->height(), FillColour->sizeHint().height()));
    AreaSelectionGroup->setGeometry(8, rowTop, areaWidth, std::max(104, FillColour->y() + FillColour->height() + 8));
    const bool area = AreaSelectionGroup->isVisibleTo(this);
    // The buttons keep right of the area selection, shown or not, so that
    // showing it never widens the panel.
    const int buttonsLeft = std::max(172, AreaSelectionGroup->x() + areaWidth + 4);
    int top = rowTop, buttonsRight = 0;
    for (QPushButton* b : {HistogramButton, DefineDitherButton, MockupButton}) {
        b->move(buttonsLeft, top);
        top += std::max(32, b->height() + 5);
        buttonsRight = std::max(buttonsRight, b->x() + b->width());
    }
    const int rangeLeft = stackedPanel_ ? 8 : std::max(304, buttonsRight + 4);
    const int rangeTop =
        stackedPanel_ ? std::max(top, AreaSelectionGroup->y() + AreaSelectionGroup->height() + 5) : rowTop;
    RangeLabel->move(rangeLeft, rangeTop);
    ThreadRangeList->move(rangeLeft, std::max(rangeTop + 16, RangeLabel->y() + RangeLabel->height() + 1));
    BlendCheckBox->move(rangeLeft, ThreadRangeList->y() + std::max(27, ThreadRangeList->height() + 4));
    FabricColour->move(rangeLeft,
                       std::max(MockupButton->y(), BlendCheckBox->y() + BlendCheckBox->height() + 4));
    const int lowest = std::max(MockupButton->y() + MockupButton->height(), FabricColour->y() + FabricColour->height());
    const int areaBottom = AreaSelectionGroup->y() + AreaSelectionGroup->height();
    OKButton->move(OKButton->x(), std::max(rowTop + 112, (area ? std::max(lowest, areaBottom) : lowest) + 12));
    // What showing the area selection would add below.
    const int areaHeight = area ? 0 : std::max(0, areaBottom + 12 - OKButton->y());
    for (QPushButton* b : {CancelButton, UpdateButton, UndoButton, HelpButton})
        b->move(b->x(), OKButton->y());

    // The panel is as wide as every state of it needs (the weightings, the
    // area selection and the update button shown), so that the window keeps
    // its width as they are shown; the frame holds just the controls shown in it.
    const auto shownOrOptional = [this](const QWidget* w) {
        return !w->isHidden() || w == RgbWeightingGroup || w == HsbWeightingGroup || w == AreaSelectionGroup ||
               w == UpdateButton;
    };
    int right = PanelWidth, framed = 0;
    for (QWidget* w : SettingsPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == AdvancedBevel)
            continue;
        if (shownOrOptional(w))
            right = std::max(right, w->x() + w->width() + 6);
        if (!w->isHidden() && w->y() > bevelTop && w->y() < OKButton->y())
            framed = std::max(framed, w->x() + w->width());
    }
    // The frame ends on the buttons' top edge, as designed, and keeps a gap
    // of 6 pixels right of the controls it holds (the floss range list at a
    // larger font among them); the panel a margin of 4 beyond it.
    const int frameWidth = std::max(PanelWidth - 8, framed + 6 - 4);
    AdvancedBevel->setGeometry(4, bevelTop, frameWidth, OKButton->y() + 1 - bevelTop);
    right = std::max(right, 4 + frameWidth + 4);
    placedPanel_ = QSize(right, OKButton->y() + OKButton->height() + 10);
    // The panel at its tallest, with the weightings and the area selection shown.
    tallestPanel_ = placedPanel_.height() + (weights ? 0 : weightsHeight) + areaHeight;
    SettingsPanel->resize(placedPanel_);
}

void TThreadConversionForm::PlaceContent()
{
    OriginalPicture->PictureChanged();
    ConvertedPicture->PictureChanged();
    ArrangePictures();
}

QSize TThreadConversionForm::PicturesSize() const
{
    const int frame = 2 * content_->frameWidth();
    const int right = std::max({8 + OriginalPicture->width(), 8 + ConvertedPicture->width(),
                                OriginalLabel->x() + OriginalLabel->width(),
                                ConvertedLabel->x() + ConvertedLabel->width()});
    return QSize(right + 8 + frame, PictureCaptions() + OriginalPicture->height() + ConvertedPicture->height() + frame);
}

void TThreadConversionForm::ArrangePictures()
{
    // The pane is never narrower than its captions: on a small screen the
    // settings beside it give the room.
    const int narrowest = LeastPicturesWidth(captionsFolded_);
    if (content_->minimumWidth() != narrowest)
        content_->setMinimumWidth(narrowest);
    const QRect inside = content_->contentsRect();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int across = std::max(0, inside.width() - 16);
    // Where the pane is narrower than a caption, the caption folds between its words.
    for (QLabel* caption : {OriginalLabel, ConvertedLabel}) {
        caption->setWordWrap(false);
        const int whole = caption->sizeHint().width();
        const bool fold = captionsFolded_ && whole > across;
        caption->setWordWrap(fold);
        const int width = fold ? std::max(across, LongestWord(caption)) : whole;
        caption->resize(width, fold ? caption->heightForWidth(width) : caption->sizeHint().height());
    }
    // Each view as high as its picture and the bar along its bottom where it
    // is wider than the pane. Where the pane is too low for both, neither
    // shows less than the other: a picture shorter than half the height
    // shows whole and the other has the rest, or both have half.
    const auto wanted = [&](const PictureView* picture) {
        return picture->height() + (picture->width() > across ? bar : 0);
    };
    const int room = std::max(0, inside.height() - PictureCaptions());
    int originalHigh = wanted(OriginalPicture), convertedHigh = wanted(ConvertedPicture);
    if (originalHigh + convertedHigh > room) {
        const int half = room / 2;
        if (convertedHigh <= half)
            originalHigh = room - convertedHigh;
        else if (originalHigh <= half)
            convertedHigh = room - originalHigh;
        else
            originalHigh = half, convertedHigh = room - half;
    }
    // Each view as wide as the pane.
    const int left = inside.left() + 8;
    OriginalLabel->move(left, inside.top() + 6);
    originalArea_->setGeometry(left, inside.top() + 6 + CaptionDrop(OriginalLabel, 18), across, originalHigh);
    ConvertedLabel->move(left, originalArea_->geometry().bottom() + 1 + 8);
    convertedArea_->setGeometry(left, ConvertedLabel->y() + CaptionDrop(ConvertedLabel, 16), across, convertedHigh);
}

int TThreadConversionForm::LeastPicturesWidth(bool captionsFolded) const
{
    const auto width = [captionsFolded](const QLabel* caption) {
        if (captionsFolded)
            return LongestWord(caption);
        QLabel whole(caption->text());
        whole.setFont(caption->font());
        return caption->wordWrap() ? whole.sizeHint().width() : caption->sizeHint().width();
    };
    const int captions = std::max(width(OriginalLabel), width(ConvertedLabel));
    return std::max(LeastPicturesStrip, 8 + captions + 8 + 2 * content_->frameWidth());
}

int TThreadConversionForm::PictureCaptions() const
{
    // As designed, and what captions taller than designed add.
    return 24 + 16 + 10 + (CaptionDrop(OriginalLabel, 18) - 18) + (CaptionDrop(ConvertedLabel, 16) - 16);
}

void TThreadConversionForm::FitPanelArea()
{
    // As wide as the panel, with room for its scroll bar where the window is
    // too low for the panel at its tallest: the window keeps its size as the
    // weightings are shown, the pictures give way where the bar comes or goes.
    // The controls come first: the pictures have the room they leave.
    const int extent = panelArea_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, panelArea_);
    const int whole = SettingsPanel->width() + (tallestPanel_ > panelArea_->height() ? extent : 0);
    // In a window the screen keeps narrower than the panel with its methods
    // below the other settings and the pictures' captions, the captions fold
    // between their words; only where even that is too narrow does the
    // panel scroll sideways.
    const int least = LeastPicturesWidth(), leastFolded = LeastPicturesWidth(true);
    const bool tight = isVisible() && whole + least > width() && width() + 16 >= platform::RoomForWindow(this).width();
    const bool narrow = tight && whole + leastFolded > width();
    if (tight != captionsFolded_) {
        captionsFolded_ = tight;
        content_->setMinimumWidth(LeastPicturesWidth(tight));
    }
    panelArea_->setHorizontalScrollBarPolicy(narrow ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    panelArea_->setFixedWidth(narrow ? std::max(0, width() - leastFolded) : whole);
}

void TThreadConversionForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FitPanelArea();
}

void TThreadConversionForm::SetStatus(int panel, const QString& text)
{
    StatusBar->SetText(panel, text);
}

int TThreadConversionForm::DitherMethod() const
{
    return DitherButtons->checkedId();
}

void TThreadConversionForm::SelectDitherMethod(int method)
{
    if (method >= 0 && method < 9) {
        DitherButtons->button(method)->setChecked(true);
        return;
    }
    // No entry stands for such a method: none is selected.
    const bool exclusive = DitherButtons->exclusive();
    DitherButtons->setExclusive(false);
    for (QAbstractButton* b : DitherButtons->buttons())
        b->setChecked(false);
    DitherButtons->setExclusive(exclusive);
}

void TThreadConversionForm::ShowDivisions()
{
    // The box keeps the digits typed for the number in use ("08" stays).
    bool read = false;
    if (NumberofColoursEdit->text().trimmed().toInt(&read) != Divisions || !read)
        NumberofColoursEdit->setText(QString::number(Divisions));
    const int64_t colours = int64_t(Divisions + 2) * (Divisions + 2) * (Divisions + 2);
    PossibleColoursLabel->setText("Possible numbers of Colours  " + QString::number(colours));
    PossibleColoursLabel->repaint();
}

void TThreadConversionForm::SetDivisionsFromRecord(int32_t colourSpace)
{
    if (colourSpace > DivisionsMaximum) {
        DivisionsMaximum = std::min(colourSpace, 255);
        AllowExtremeColoursItem->setChecked(true);
    }
    Divisions = std::clamp(colourSpace, 1, DivisionsMaximum);
    ShowDivisions();
}

std::array<double, 8> TThreadConversionForm::WeightsOf(const threadconvsettings& s)
{
    std::array<double, 8> weights = {s.RGBWeight, s.RedWeight, s.GreenWeight, s.BlueWeight,
                                     s.HSBWeight, s.HueWeight, s.SaturationWeight, s.BrightnessWeight};
    // A record holds what the boxes took (or a project's numbers): the boxes
    // show and use them within their range.
    for (size_t i = 0; i < weights.size(); ++i)
        weights[i] = std::clamp(i < 4 ? std::round(weights[i]) : weights[i], 0.0, LargestWeight);
    return weights;
}

ConversionWeights TThreadConversionForm::ConversionWeightsOf(const std::array<double, 8>& w)
{
    return {int32_t(w[0]), int32_t(w[1]), int32_t(w[2]), int32_t(w[3]), w[4], w[5], w[6], w[7]};
}

void TThreadConversionForm::SetWeightEdits(const threadconvsettings& s)
{
    const std::array<double, 8> weights = WeightsOf(s);
    for (int i = 0; i < 8; ++i)
        SetWeight(i, weights[size_t(i)]);
}

std::jthread TThreadConversionForm::ReadKeptGridsAhead(std::vector<DMCColourData> threads,
                                                       std::vector<TweedColourData> blends, bool blendMode,
                                                       const threadconvsettings& settings)
{
    // The input's lists are views: the thread owns the lists they view.
    ConversionInput in;
    in.BlendMode = blendMode;
    in.Weights = ConversionWeightsOf(WeightsOf(settings));
    in.BlendPreference = settings.BlendPreferenceForSolids;
    try {
        // At the thread's own priority: a conversion asking for a grid while
        // it is being read waits for the reading.
        return std::jthread([in = std::move(in), threads = std::move(threads), blends = std::move(blends),
                             folder = gridcache::Folder()]() mutable {
            try {
                in.Threads = threads;
                in.Blends = blends;
                const gridcache::FolderGiven given(folder);
                ConversionEngine::ReadKeptGrids(in);
            } catch (...) {
                // Memory refused: the conversion reads or finds the grids itself.
            }
        });
    } catch (const std::system_error&) {
        return {};   // no thread to be had: the conversion reads them
    }
}

void TThreadConversionForm::SetWeight(int i, double percent)
{
    weightsInUse_[size_t(i)] = percent;
    WeightEdits[size_t(i)]->setText(platform::FromAnsi(platform::FloatToStr(percent)));
}

void TThreadConversionForm::SetMergeNumberEnabled()
{
    const bool on = MergeColours->isChecked();
    MergeThresholdEdit->setEnabled(on);
    MergeThresholdUpDown->setEnabled(on);
    MergeThresholdEdit->setBackgroundRole(on ? QPalette::Base : QPalette::Button);
}

void TThreadConversionForm::RefillFillColour()
{
    const int selected = FillColour->currentIndex();
    FillColour->SetThreads(RangeThreads);
    if (FillColour->count() > 0)
        FillColour->setCurrentIndex(std::clamp(selected, 0, FillColour->count() - 1));
}

void TThreadConversionForm::SetupConversionDialog()
{
    // 1. Layout: the converted picture takes the record's size, within what
    // the memory beside the chart allows.
    const QSize size = SizeWithinBudget(QSize(std::max(1, Settings.Width), std::max(1, Settings.Height)),
                                        QSize(OriginalPicture->Picture.Width(), OriginalPicture->Picture.Height()));
    Settings.Width = size.width();
    Settings.Height = size.height();
    const int w = size.width(), h = size.height();
    ConvertedPicture->Picture = platform::Bitmap(w, h);
    PlaceContent();
    // 2. - 3.
    sizeInUse_ = size;
    ImageWidth->setText(QString::number(Settings.Width));
    ImageHeight->setText(QString::number(Settings.Height));
    StitchCountChange();
    Pasted = false;
    // 4. The record's settings.
    Dithering->setChecked(Settings.Dither);
    SelectDitherMethod(Settings.DitherSetting);
    SetWeightEdits(Settings);
    SetDivisionsFromRecord(Settings.ColourSpace);
    MergeColours->setChecked(Settings.MergeColours);
    MergeThreshold = std::clamp(Settings.MergeColourNumber, 2, 25);
    MergeThresholdEdit->setText(QString::number(MergeThreshold));
    MergeThresholdUpDown->SetPosition(MergeThreshold);
    SetMergeNumberEnabled();
    // 5.
    AutoUpdating = Settings.AutoUpdate;
    BlendPreference = Settings.BlendPreferenceForSolids;
    UpdateButton->setVisible(!AutoUpdating);
    // 6. The clean source and the whole picture as the area.
    SourcePicture = OriginalPicture->Picture;
    const int sw = SourcePicture.Width(), sh = SourcePicture.Height();
    SelectionPolygon = {QPoint(0, 0), QPoint(sw, 0), QPoint(sw, sh), QPoint(0, sh)};
    // 7. - 10.
    SetStatus(3, QString());
    FillColour->SetThreads(RangeThreads);
    if (FillColour->count() > 0)
        FillColour->setCurrentIndex(0);
    ThreadRangeList->clear();
    ThreadRangeList->addItems(RangeTitles);
    ThreadRangeList->setCurrentIndex(RangeIndex < ThreadRangeList->count() ? RangeIndex : -1);
    convertedRange_ = RangeIndex;
    // Without an owner there is no range to switch to.
    ThreadRangeList->setVisible(owner_ != nullptr);
    RangeLabel->setVisible(owner_ != nullptr);
    HistogramButton->setEnabled(owner_ != nullptr);
    HistogramItem->setEnabled(owner_ != nullptr);
    FabricColour->SetColour(SelectedFabric.Colour);
    // 11.
    RunConversion();
}

int64_t TThreadConversionForm::LargestStitchesNow() const
{
    const int64_t left = platform::AddressSpaceLeft() / (8 + ConversionEngine::WorkingBytesPerStitch);
    return left > 0 ? std::min(LargestStitches, left) : LargestStitches;
}

QSize TThreadConversionForm::SizeWithinBudget(QSize wanted, QSize source) const
{
    const int64_t largest = LargestStitchesNow();
    if (source.isEmpty() || int64_t(wanted.width()) * wanted.height() <= largest)
        return wanted;
    return ConversionEngine::LargestSize(source, largest);
}

void TThreadConversionForm::StoreConversionSettings()
{
    Settings.ColourSpace = Divisions;
    if (!ConvertedPicture->Picture.Empty()) {
        Settings.Height = ConvertedPicture->Picture.Height();
        Settings.Width = ConvertedPicture->Picture.Width();
    }
    Settings.DitherSetting = DitherMethod();
    Settings.Dither = Dithering->isChecked();
    // The weights the conversion used: a box still being typed into keeps its last number.
    const std::array<double, 8>& w = weightsInUse_;
    Settings.RGBWeight = w[0];
    Settings.RedWeight = w[1];
    Settings.GreenWeight = w[2];
    Settings.BlueWeight = w[3];
    Settings.HSBWeight = w[4];
    Settings.HueWeight = w[5];
    Settings.SaturationWeight = w[6];
    Settings.BrightnessWeight = w[7];
    Settings.MergeColours = MergeColours->isChecked();
    Settings.MergeColourNumber = MergeThreshold;
    Settings.BlendPreferenceForSolids = BlendPreference;
    Settings.AutoUpdate = AutoUpdating;
}

void TThreadConversionForm::UpdateButtonClick(QObject* sender)
{
    const bool forced = sender != nullptr && sender->objectName() == "UpdateButton";
    if (!AutoUpdating && !forced)
        return;
    if (DitherMethod() == 8 && !CustomDitherDefined && Dithering->isChecked()) {
        DefineDitherClick(sender);
        return;
    }
    RunConversion();
}

void TThreadConversionForm::SettingChange(QObject* sender)
{
    if (AutoUpdating)
        UpdateButtonClick(sender);
}

void TThreadConversionForm::DefineDitherClick(QObject* sender)
{
    TCustomDitherForm::EditCustomDither(CustomDither, this);
    CustomDitherDefined = true;
    SelectDitherMethod(8);
    if (Dithering->isChecked())
        UpdateButtonClick(sender);
}

void TThreadConversionForm::RunConversion()
{
    // What a conversion stopped part way takes back: the picture it started
    // from (on the undo steps, or none yet) and the size it was made at.
    const bool hadPicture = !ConvertedPicture->Picture.Empty();
    if (!hadPicture)
        blendsShown_ = BlendCheckBox->isChecked();
    try {
        ConvertToThreadColours();
        blendsShown_ = BlendCheckBox->isChecked();
    } catch (const std::bad_alloc& e) {
        // The system refused memory the account had room for: the picture
        // before the conversion comes back, or, where no undo step could
        // keep it, none is handed back until a conversion succeeds.
        if (stepPushed_) {
            ConversionStep step = UndoSteps.Pop();
            ConvertedPicture->Picture = std::move(step.Picture);
            converted_ = step.Converted;
        } else if (!hadPicture) {
            ConvertedPicture->Picture = platform::Bitmap();
        } else {
            converted_ = false;
        }
        ConvertedPicture->PictureChanged();
        UndoButton->setEnabled(!UndoSteps.empty());
        // The picture kept was made with or without blends: the box says
        // which, so that OK makes the chart the dialog shows.
        if (!ConvertedPicture->Picture.Empty()) {
            const QSignalBlocker quiet(BlendCheckBox);
            BlendCheckBox->setChecked(blendsShown_);
        }
        // The size boxes show the size of the picture kept, which OK hands back.
        if (const QSize kept(ConvertedPicture->Picture.Width(), ConvertedPicture->Picture.Height());
            converted_ && !kept.isEmpty()) {
            sizeInUse_ = kept;
            ImageWidth->setText(QString::number(kept.width()));
            ImageHeight->setText(QString::number(kept.height()));
            StitchCountChange();
        }
        ++systemRefusals_;
        ConversionRefusal = platform::ErrorText(e);
        SetStatus(3, " " + ConversionRefusal);
        platform::SetBusy(false);
        platform::MessageBox(ConversionRefusal, "Warning", platform::MB_OK | platform::MB_ICONWARNING);
    } catch (const std::exception& e) {
        // A conversion that fails leaves the picture as it was and says why in the status bar.
        ConversionRefusal = QString::fromLocal8Bit(e.what());
        SetStatus(3, " " + ConversionRefusal);
    }
}

ConversionInput TThreadConversionForm::GatherInput()
{
    ConversionInput in;
    in.Source = SourcePicture;
    // A box not yet holding a number (emptied, or typed into) asks for the size in use.
    int value = 0;
    in.RequestedWidth = platform::TryStrToInt(platform::ToAnsi(ImageWidth->text()), value) ? value
                                                                                          : sizeInUse_.width();
    in.RequestedHeight = platform::TryStrToInt(platform::ToAnsi(ImageHeight->text()), value) ? value
                                                                                            : sizeInUse_.height();
    in.LargestStitches = LargestStitchesNow();
    in.SelectionMethod = SelectionMethod;
    in.SelectionPolygon = SelectionPolygon;
    in.FillOutside = BlankOutsideSelection->isChecked();
    in.FillIndex = FillColour->currentIndex();
    in.Threads = RangeThreads;
    in.Blends = RangeBlends;
    in.BlendMode = BlendCheckBox->isChecked();
    in.FabricColour = SelectedFabric.Colour;
    in.UserSelectsFabricColour = UserSelectsFabricColour;
    in.Divisions = Divisions;
    in.Weights = ConversionWeightsOf(weightsInUse_);
    in.BlendPreference = BlendPreference;
    in.Dithering = Dithering->isChecked();
    in.DitherMethod = DitherMethod();
    in.CustomDither = CustomDither;
    in.MergeColours = MergeColours->isChecked();
    in.MergeThreshold = MergeThreshold;
    return in;
}

void TThreadConversionForm::ConvertToThreadColours()
{
    platform::BusyCursor busy;
    // The undo entry: the picture before and the settings this conversion runs with.
    // A picture too large for the undo steps' bytes keeps none.
    bool& pushed = stepPushed_;
    pushed = false;
    if (!ConvertedPicture->Picture.Empty()) {
        StoreConversionSettings();
        pushed = UndoSteps.Push({ConvertedPicture->Picture, Settings, converted_, convertedRange_});
        UndoButton->setEnabled(!UndoSteps.empty());
    }
    const ConversionInput in = GatherInput();
    ConversionResult result;
    try {
        // A large picture takes a while: the conversion shows its progress
        // and stops on Cancel.
        const platform::LongWork work("Converting the Picture", this);
        result = ConversionEngine::Convert(in, ConvertedPicture->Picture);
    } catch (const platform::WorkCancelled&) {
        // The picture converted before comes back; without one the dialog
        // shows none, as before its first conversion.
        if (pushed) {
            ConversionStep step = UndoSteps.Pop();
            ConvertedPicture->Picture = std::move(step.Picture);
            converted_ = step.Converted;
        } else {
            ConvertedPicture->Picture = platform::Bitmap();
            converted_ = false;
        }
        UndoButton->setEnabled(!UndoSteps.empty());
        SetStatus(3, " The conversion was cancelled.");
        cancelTold_ = true;
        PlaceContent();
        return;
    }
    if (!result.Converted) {
        // Nothing was converted: no step to undo, and the reason in the status bar.
        if (pushed)
            UndoSteps.Pop();
        UndoButton->setEnabled(!UndoSteps.empty());
        ConversionRefusal = result.Refusal;
        SetStatus(3, " " + ConversionRefusal);
        return;
    }
    converted_ = true;
    convertedRange_ = RangeIndex;
    // The refusal told why the picture stood unconverted, or that the last
    // conversion was cancelled; neither holds any longer.
    if (!ConversionRefusal.isEmpty() || cancelTold_) {
        ConversionRefusal.clear();
        cancelTold_ = false;
        SetStatus(3, QString());
    }
    Divisions = result.Divisions;
    if (result.WeightsReset.Overall)
        SetWeight(0, 100);
    if (result.WeightsReset.Channels)
        for (int i = 1; i < 4; ++i)
            SetWeight(i, 100);
    if (result.AreaFellBack) {
        const int sw = SourcePicture.Width(), sh = SourcePicture.Height();
        SelectionPolygon = {QPoint(0, 0), QPoint(sw, 0), QPoint(sw, sh), QPoint(0, sh)};
        SelectionMethod = 0;
        RestoreOriginal();
        SetStatus(0, " Selection Method = Full Image");
    }
    if (BlendCheckBox->isChecked()) {
        ShowBlendColourCount();
        ActualColoursLabel->setText(ActualColoursLabel->text() + ", from " + QString::number(result.ThreadsInUse) +
                                    " thread colours");
    } else {
        ShowThreadColourCount();
    }
    PlaceContent();
    // A new converted picture is a chart arriving in the dialog: the window
    // grows to show it where the screen has room.
    if (isVisible())
        OpenRoomForPictures();
}

void TThreadConversionForm::ShowThreadColourCount()
{
    ActualColoursLabel->setText("Actual # of Thread Colours   " +
                                QString::number(CountColours(ConvertedPicture->Picture)));
}

void TThreadConversionForm::ShowBlendColourCount()
{
    ActualColoursLabel->setText("Actual # of Blend Colours   " +
                                QString::number(CountColours(ConvertedPicture->Picture)));
}

bool TThreadConversionForm::TakeTypedNumbers(bool sizes)
{
    for (QLineEdit* box : {NumberofColoursEdit, ImageWidth, ImageHeight, MergeThresholdEdit})
        if ((sizes || (box != ImageWidth && box != ImageHeight)) && TakeTypedNumber(box))
            return true;
    for (int i = 0; i < 8; ++i)
        if (TakeTypedWeight(i))
            return true;
    return false;
}

void TThreadConversionForm::OKButtonClick()
{
    if (TakeTypedNumbers(true))
        return;
    // OK before any conversion has run converts first: a refusal then has its reason.
    if (!converted_ && ConversionRefusal.isEmpty())
        RunConversion();
    if (!converted_) {
        // Handing back a picture that was never converted would pass a failure off as a result.
        platform::MessageBox("Sorry, the picture could not be converted.\n\n" + ConversionRefusal, "Warning",
                             platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    done(platform::mrOk);
}

void TThreadConversionForm::CancelItemClick()
{
    done(platform::mrCancel);
}

void TThreadConversionForm::reject()
{
    CancelItemClick();
}
