// The main window: its controls, menus, creation, chart reset and destruction.
#include "app/StitchForm.h"
#include "platform/Clipboard.h"
#include "app/About.h"
#include "app/EventHook.h"
#include "app/KeyListView.h"
#include "document/PaperSize.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/FitToText.h"
#include "platform/Printer.h"
#include "platform/JpegEighth.h"
#include "conversion/Processors.h"
#include "symbols/SymbolStripView.h"
#include "platform/FormControls.h"
#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QScrollBar>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyledItemDelegate>

using forms::Caption;
using forms::Item;

namespace {

// The window's view, which tells when Tab (or Shift+Tab) scrolled it across to
// the control it focused: that is the user moving the view as surely as a
// drag of its scroll bar.
class ChartView : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // May be empty, and is then skipped. CreateControls sets it to clear chartFirst_.
    std::function<void()> ScrolledToFocus;

protected:
    // The base class moves the focus and scrolls the focused control into view before it returns,
    // so the bar's value before and after tells whether the view moved across: 0 and then 120
    // calls ScrolledToFocus, 0 and 0 does not. The base's answer is passed on untouched, as Qt
    // learns from it whether the focus found a new control.
    bool focusNextPrevChild(bool next) override
    {
        const int before = horizontalScrollBar()->value();
        const bool moved = QScrollArea::focusNextPrevChild(next);
        if (horizontalScrollBar()->value() != before && ScrolledToFocus)
            ScrolledToFocus();
        return moved;
    }
};

// The date this build of the program carries in its About box.
const QString BuildDate = "25 July 2020";

// Draws the entries of the strands list through the main window.
class StrandsDelegate : public QStyledItemDelegate {
public:
    // The form becomes the parent as well, so Qt deletes the delegate with it; setItemDelegate
    // takes no ownership.
    explicit StrandsDelegate(TPlanForm* form) : QStyledItemDelegate(form), form_(form) {}
    // The base class is not called, so the look of an entry is wholly up to the form. It gets the
    // row, the rectangle and whether the entry is selected, but not the entry's text.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        form_->ThreadNumberComboBoxDrawItem(*painter, index.row(), option.rect,
                                            option.state & QStyle::State_Selected);
    }

private:
    TPlanForm* form_;
};

QComboBox* DropDownList(QWidget* parent, const QStringList& items, int x, int y, int width)
{
    auto* list = new QComboBox(parent);
    list->addItems(items);
    list->setGeometry(x, y, width, 22);
    // Leaves room for the longest list made here, the 21 chart counts, to open without scrolling.
    list->setMaxVisibleItems(24);
    return list;
}

} // namespace

TPlanForm::TPlanForm(QWidget* parent) : QMainWindow(parent)
{
    // Controls come first: CreateMenus hangs actions on ChartPictureBox, and FormCreate fills and
    // selects in the combo boxes. FormCreate comes last because it loads the settings and lays the
    // window out, with the controls and menus in place.
    CreateControls();
    CreateMenus();
    CreateConversionAndFabricMenus();
    FormCreate();
    // A file dialog that proposes no folder of its own opens beside the chart.
    platform::SetDocumentFolderSource(this, [this] { return ChartFolder(); });
    // A large photograph's shrunk picture is decoded over the processors free at the time.
    platform::SetPictureDecodingThreads(conversion::FreeProcessors);
}

TPlanForm::~TPlanForm()
{
    // Taken back first: the source registered in the constructor captures this window and must not
    // be asked for a folder while the window goes.
    platform::SetDocumentFolderSource(this, {});
    EventHook::ReleaseAll(this);
    // The chart's editor objects are cleared while the window's members are still alive; those are
    // destroyed after this body ends.
    FormDestroy();
}

void TPlanForm::CreateControls()
{
    resize(969, 592);
    auto* view = new ChartView(this);
    // Scrolling by Tab counts as the user's own choice of view, as do the scroll bar actions
    // connected at the end of this method.
    view->ScrolledToFocus = [this] { chartFirst_ = false; };
    scroll_ = view;
    // The content keeps the size it is given and is scrolled, instead of being fitted to the view.
    scroll_->setWidgetResizable(false);
    content_ = new QWidget;
    // Large enough for the groups at their designed places, which end at 160 + 779 = 939 across
    // and 320 + 185 = 505 down.
    content_->resize(969, 560);
    scroll_->setWidget(content_);
    setCentralWidget(scroll_);

    ChartPictureBox = new PictureBox(content_);
    ChartPictureBox->ShowPicture(ChartPicture());
    ChartPictureBox->move(0, 0);
    ChartPictureBox->setToolTip("Click to View Mock-up");
    PageIndexPictureBox = new PictureBox(content_);
    PageIndexPictureBox->setGeometry(0, 232, 105, 105);
    PageIndexPictureBox->setToolTip("Click to Preview Chart");
    // With this policy Qt builds the right-click menu from the box's own actions, so adding them
    // below is enough.
    PageIndexPictureBox->setContextMenuPolicy(Qt::ActionsContextMenu);
    PageIndexCopyItem = new QAction("Copy Chart Sheet XRef Image", PageIndexPictureBox);
    PageIndexSaveItem = new QAction("Save Chart Sheet XRef Image", PageIndexPictureBox);
    PageIndexPictureBox->addAction(PageIndexCopyItem);
    PageIndexPictureBox->addAction(PageIndexSaveItem);
    connect(PageIndexCopyItem, &QAction::triggered, this, &TPlanForm::CopyPageIndexClick);
    connect(PageIndexSaveItem, &QAction::triggered, this, &TPlanForm::SavePageIndexClick);

    // " Image Information "
    ImageInformationGroup = new QGroupBox(" Image Information ", content_);
    ImageInformationGroup->setGeometry(160, 8, 779, 161);
    // The sizes stand more than a space right of their captions, which at a
    // large font reach the sizes' designed place and would read as one
    // phrase with them.
    const QLabel* heightCaption = Caption(ImageInformationGroup, "Height", 12, 24);
    const QLabel* widthCaption = Caption(ImageInformationGroup, "Width", 12, 44);
    const int apart = platform::CaptionGap(heightCaption);
    // right() is the last pixel inside a caption, hence the + 1. With a gap of 6, a caption 38
    // wide at 12 gives 12 + 38 + 6 = 56, so the designed 60 stands; one 60 wide gives 78 and
    // pushes the sizes right.
    const int sizesLeft = std::max(
        {60, heightCaption->geometry().right() + 1 + apart, widthCaption->geometry().right() + 1 + apart});
    HeightLabel = Caption(ImageInformationGroup, "0 Pixels", sizesLeft, 24, 100);
    WidthLabel = Caption(ImageInformationGroup, "0 Pixels", sizesLeft, 44, 100);
    Caption(ImageInformationGroup, "Number of Colours", 12, 64);
    ColourCountLabel = Caption(ImageInformationGroup, "0", 130, 64, 60);
    KeyList = new KeyListView(ImageInformationGroup);
    KeyList->setFrameShape(QFrame::NoFrame);
    KeyList->setBackgroundRole(QPalette::Button);
    KeyList->viewport()->setBackgroundRole(QPalette::Button);
    KeyList->setGeometry(190, 18, 330, 136);
    ThreadSortMethod = new QGroupBox(" Thread Sort Method ", ImageInformationGroup);
    ThreadSortMethod->setGeometry(528, 14, 243, 140);
    ThreadSortButtons = new QButtonGroup(this);
    const QStringList sorts{"Stitch Count", "Floss Number (Blends Separated)", "Floss Number (Blends Mixed In)",
                            "Hue"};
    // The loop index is also the button's id in the group, so the order of the texts fixes the
    // ids: a text inserted in the middle would renumber those after it.
    for (int i = 0; i < sorts.size(); ++i) {
        auto* button = new QRadioButton(sorts[i], ThreadSortMethod);
        button->setGeometry(8, 22 + i * 28, 230, 22);
        ThreadSortButtons->addButton(button, i);
    }
    // Ticked before the connection below is made, so building the window does not run
    // ThreadSortMethodClick.
    ThreadSortButtons->button(0)->setChecked(true);
    connect(ThreadSortButtons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // A change of choice toggles two buttons, the one left and the one chosen; the handler
        // runs for the chosen one alone.
        if (checked)
            ThreadSortMethodClick();
    });

    // " Cross Stitch Picture Information "
    PictureInformationGroup = new QGroupBox(" Cross Stitch Picture Information ", content_);
    PictureInformationGroup->setGeometry(160, 176, 779, 137);
    Caption(PictureInformationGroup, "The picture will be stitched using", 12, 26);
    ThreadNumberComboBox = DropDownList(PictureInformationGroup, {"1", "2", "3", "4", "5", "6"}, 214, 22, 44);
    ThreadNumberComboBox->setItemDelegate(new StrandsDelegate(this));
    Caption(PictureInformationGroup, "threads, skipping", 264, 26);
    HolesComboBox = DropDownList(PictureInformationGroup, {"0", "1"}, 370, 22, 40);
    Caption(PictureInformationGroup, "hole(s) on ", 416, 26);
    FabricCountComboBox = DropDownList(PictureInformationGroup,
                                       {"6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15",
                                        "16", "18", "20", "22", "25", "28", "30", "32", "36", "40"},
                                       480, 22, 48);
    FabricCountCaption = Caption(PictureInformationGroup, "count (tpi) ", 534, 26);
    FabricComboBox = DropDownList(PictureInformationGroup, {"fabric", "aida", "evenweave", "linen"}, 604, 22, 90);
    StitchTypeCaption = Caption(PictureInformationGroup, "with a ", 12, 56);
    StitchTypeComboBox = DropDownList(PictureInformationGroup, {"full cross", "half cross (tent stitch)"}, 60, 52, 170);
    Caption(PictureInformationGroup, "Finished Size:", 12, 84);
    FinishedHeightLabel = Caption(PictureInformationGroup, "", 100, 84, 200);
    FinishedWidthLabel = Caption(PictureInformationGroup, "", 100, 104, 200);
    Caption(PictureInformationGroup, "Stitch Count", 320, 84);
    StitchTotalLabel = Caption(PictureInformationGroup, "", 400, 84, 120);
    // The chart in miniature, numbered at its corners as the chart pages are.
    ChartMiniatureBox = new PictureBox(PictureInformationGroup);
    ChartMiniatureBox->AutoSize = false;
    ChartMiniatureBox->setGeometry(710, 64, 63, 63);
    MiniatureFirstColumnLabel = Caption(PictureInformationGroup, "", 710, 48);
    MiniatureLastColumnLabel = Caption(PictureInformationGroup, "", 710, 48);
    MiniatureFirstRowLabel = Caption(PictureInformationGroup, "", 690, 64);
    MiniatureLastRowLabel = Caption(PictureInformationGroup, "", 690, 112);
    Background = new QCheckBox("Stitch Background", PictureInformationGroup);
    Background->setGeometry(540, 108, 125, 22);
    Background->setToolTip("Show Background stitches in plan");
    // Index 1 is "aida" here and "2" threads in the next line.
    FabricComboBox->setCurrentIndex(1);
    ThreadNumberComboBox->setCurrentIndex(1);
    // activated is emitted for the user's choice, not for setCurrentIndex: the calls here and in
    // FormCreate do not run these handlers, so code that changes a box must itself update what
    // depends on it.
    connect(FabricCountComboBox, &QComboBox::activated, this, &TPlanForm::FinishedSizeChoiceChange);
    connect(HolesComboBox, &QComboBox::activated, this, &TPlanForm::FinishedSizeChoiceChange);
    connect(ThreadNumberComboBox, &QComboBox::activated, this, &TPlanForm::ThreadNumberComboBoxChange);
    // Unlike activated, toggled is also emitted when code changes the tick.
    connect(Background, &QCheckBox::toggled, this, &TPlanForm::BackgroundClick);

    // " Cross Stitch Chart Information "
    ChartInformationGroup = new QGroupBox(" Cross Stitch Chart Information ", content_);
    ChartInformationGroup->setGeometry(160, 320, 779, 185);
    Caption(ChartInformationGroup, "Chart Stitch Count", 12, 26);
    ChartCountComboBox = DropDownList(ChartInformationGroup,
                                      {"1",  "2",  "3",  "4",  "5",  "6",  "8",  "10", "11", "12", "14",
                                       "15", "16", "18", "20", "22", "25", "30", "32", "36", "40"},
                                      130, 22, 48);
    PageCountLabel = Caption(ChartInformationGroup, "# Pages", 200, 26, 330);
    SymbolsPerPageLabel = Caption(ChartInformationGroup, "# Symbols per page", 200, 46, 330);
    PageCountLabel->setEnabled(false);
    SymbolsPerPageLabel->setEnabled(false);
    SimpleKey = new QCheckBox("Simple Key on Each Page", ChartInformationGroup);
    SimpleKey->setGeometry(540, 22, 230, 22);
    SimpleKey->setChecked(true);
    SimpleKey->setToolTip(SimpleKeyTip);
    MultiplesofTenCheckBox = new QCheckBox("Page is Multiples of Ten Stitches", ChartInformationGroup);
    MultiplesofTenCheckBox->setGeometry(540, 44, 230, 22);
    MultiplesofTenCheckBox->setChecked(true);
    SymbolStripCaption = Caption(ChartInformationGroup, "List of All Symbols Used in the Chart", 12, 70);
    SymbolStrip = new SymbolStripView(ChartInformationGroup);
    SymbolStrip->setGeometry(12, 90, 755, 88);
    // This caption and the page list lie within the symbol strip's area, which spans 90 to 178
    // down the group; to be shown again they would need other places.
    PrintPagesCaption = Caption(ChartInformationGroup, "Print Page (s)", 12, 160);
    PageNumber = DropDownList(ChartInformationGroup, {"All"}, 100, 156, 120);
    PrintColour = new QCheckBox("Print in Colour", ChartInformationGroup);
    PrintColour->setChecked(true);
    UseAnchor = new QCheckBox("Use Anchor Threads", ChartInformationGroup);
    // The list type is spelled out because the pointers are of different classes. Hidden does not
    // mean idle: PlanDocument takes the page list and the selected page from PageNumber, and the
    // colour choice from PrintColour.
    for (QWidget* hidden : std::initializer_list<QWidget*>{PrintPagesCaption, PageNumber, PrintColour, UseAnchor}) {
        hidden->setVisible(false);
        hidden->setEnabled(false);
    }
    // Handlers run in the order they are connected, so PageLayoutChoiceChange has returned before
    // ChartCountChosen is called.
    connect(ChartCountComboBox, &QComboBox::activated, this, &TPlanForm::PageLayoutChoiceChange);
    connect(ChartCountComboBox, &QComboBox::activated, this, &TPlanForm::ChartCountChosen);
    // The user's tick, recorded before the pages are laid out with it.
    connect(SimpleKey, &QCheckBox::toggled, this, [this](bool on) { simpleKeyChosen_ = on; });
    // A tick set by code would reach PageLayoutChoiceChange too, which is why
    // PlanDocument::SetPrintColour blocks the signal. The ticks set above come before these
    // connections and cause no layout.
    for (QCheckBox* box : {SimpleKey, MultiplesofTenCheckBox, PrintColour})
        connect(box, &QCheckBox::toggled, this, &TPlanForm::PageLayoutChoiceChange);
    // The groups grow for longer texts and move as the chart beside them
    // does: the surface grows with them and they stay in sight, also where
    // the view narrows a moment later, as its scroll bars appear.
    for (QGroupBox* group : {ImageInformationGroup, PictureInformationGroup, ChartInformationGroup})
        group->installEventFilter(this);
    // The key widens into the room of a view that grew as its scroll bars went.
    scroll_->viewport()->installEventFilter(this);
    // The groups make way for a chart picture that grew, at once: a message
    // may be up before the window is laid out for the new chart.
    ChartPictureBox->installEventFilter(this);
    // A bar's range changes when the content or the view changes size, which can put a control out
    // of sight without the groups themselves moving.
    for (QScrollBar* bar : {scroll_->horizontalScrollBar(), scroll_->verticalScrollBar()})
        connect(bar, &QScrollBar::rangeChanged, this, [this] { KeepControlsInSight(); });
    // Scrolled across by the user, the view stays where the user left it.
    connect(scroll_->horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this] { chartFirst_ = false; });
}

// Serves the three groups, the view's viewport and the chart picture, as registered in
// CreateControls. It reacts and then lets the event go on through the base class; returning true
// would keep the watched widget from handling its own resize.
bool TPlanForm::eventFilter(QObject* watched, QEvent* event)
{
    // Should FormResize change a group's geometry, this filter is entered again before that call
    // returns. Qt sends no event when a widget is given the geometry it already has, which lets
    // such a chain come to rest.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) &&
        (watched == ImageInformationGroup || watched == PictureInformationGroup || watched == ChartInformationGroup)) {
        FormResize();
        KeepControlsInSight();
    }
    if (event->type() == QEvent::Resize && watched == scroll_->viewport())
        FormResize();
    if (event->type() == QEvent::Resize && watched == ChartPictureBox)
        PlaceBesideChart(false);
    return QMainWindow::eventFilter(watched, event);
}

void TPlanForm::CreateMenus()
{
    // The number in an Item call is a help number, as the table of complexity classes below names
    // it. Commands may share one, as the four Save commands with 10104 do.
    FileMenu = menuBar()->addMenu("&File");
    New1 = Item(FileMenu, "New", 10101);
    New1->setShortcut(QKeySequence("Ctrl+N"));
    OpenChartImageItem = Item(FileMenu, "&Open Chart Image", 10102, "Open a picture");
    OpenChartImageItem->setShortcut(QKeySequence("Ctrl+O"));
    OpenProjectFileItem = Item(FileMenu, "Open Project File", 10103);
    OpenImage1 = Item(FileMenu, "Open High Res. Image", 10103);
    OpenFabricPicture1 = Item(FileMenu, "Open Fabric Picture", 10103);
    FileMenu->addSeparator();
    SaveChartImageAsItem = Item(FileMenu, "Save Chart Image &As", 10104);
    SaveProjectData1 = Item(FileMenu, "Save Project Data", 10104);
    SaveProjectFile1 = Item(FileMenu, "Save Project File", 10104);
    SaveHighResImage1 = Item(FileMenu, "Save High Res. Image", 10104);
    SavePDFFile1 = Item(FileMenu, "Save PDF File", 10105);
    FileMenu->addSeparator();
    PrintWholeChartDocument1 = Item(FileMenu, "Print Chart Document", 10108);
    PrintWholeChartDocument1->setShortcut(QKeySequence("Ctrl+P"));
    PrintImage1 = Item(FileMenu, "Print Chart Image", 10108);
    PrintKey = Item(FileMenu, "Print Key", 10108);
    PrintChart = Item(FileMenu, "Print Chart", 10108);
    PrintFabricDetails1 = Item(FileMenu, "Print Fabric Details", 10108);
    PrintFronticePiece1 = Item(FileMenu, "Print Front Sheet", 10108);
    PrintBackStitches1 = Item(FileMenu, "Print Back Stitches", 10108);
    PrintPageStitchInfo = Item(FileMenu, "Print Page Stitch Information", 10108);
    PrintSetup1 = Item(FileMenu, "Print &Setup", 10106);
    SetPageMargins1 = Item(FileMenu, "Set Page Margins", 10107);
    FileMenu->addSeparator();
    Exit1 = Item(FileMenu, "E&xit", 10109, "Exit Program");
    Exit1->setShortcut(QKeySequence("Ctrl+X"));
    // Made but not shown; the seven also stand in the next list, so making one visible again does
    // not enable it.
    for (QAction* hidden : {PrintImage1, PrintKey, PrintChart, PrintFabricDetails1, PrintFronticePiece1,
                            PrintBackStitches1, PrintPageStitchInfo})
        hidden->setVisible(false);
    // These start greyed. A disabled action ignores its shortcut as well, so Ctrl+N and Ctrl+P do
    // nothing until their actions are enabled.
    for (QAction* later :
         {New1, OpenProjectFileItem, OpenImage1, OpenFabricPicture1, SaveChartImageAsItem, SaveProjectData1,
          SaveProjectFile1, SaveHighResImage1, SavePDFFile1, PrintWholeChartDocument1, SetPageMargins1, PrintImage1,
          PrintKey, PrintChart, PrintFabricDetails1, PrintFronticePiece1, PrintBackStitches1, PrintPageStitchInfo})
        later->setEnabled(false);
    // Runs each time just before the menu opens, so FileMenuPopup can act on the state of that
    // moment.
    connect(FileMenu, &QMenu::aboutToShow, this, &TPlanForm::FileMenuPopup);
    // The commands that bring in a chart picture, this one and both Paste entries, go through
    // ConnectChartCommand; the rest connected in this method use a plain connect.
    ConnectChartCommand(OpenChartImageItem, &TPlanForm::OpenChartImageClick);
    connect(PrintSetup1, &QAction::triggered, this, &TPlanForm::PrintSetup1Click);
    connect(Exit1, &QAction::triggered, this, &TPlanForm::Exit1Click);

    EditMenu = menuBar()->addMenu("&Edit");
    CopyChartImageItem = Item(EditMenu, "&Copy Chart Image", 10110, "Copy image to Clipboard");
    CopyChartImageItem->setShortcut(QKeySequence("Ctrl+C"));
    PasteChartImageItem = Item(EditMenu, "&Paste", 10111, "Paste Clipboard Picture");
    PasteChartImageItem->setShortcut(QKeySequence("Ctrl+V"));
    EditMenu->addSeparator();
    ImageEditor1 = Item(EditMenu, "Image Editor", 11001);
    ColourReduction1 = Item(EditMenu, "Convert Picture to Thread Colours", 10112);
    BackStitch1 = Item(EditMenu, "Back Stitch Editor", 10113);
    TransparencyBackStitch1 = Item(EditMenu, "Back Stitches over High Res. Image", 10114);
    MergeSubstituteColours1 = Item(EditMenu, "Merge/Substitute Colours", 10115);
    CropImage1 = Item(EditMenu, "Crop Chart Image", 10116);
    ChangeChartImageSize1 = Item(EditMenu, "Change Chart Image Size", 10117);
    DebugLists1 = Item(EditMenu, "DebugLists", 0);
    DebugLists1->setVisible(false);
    EditMenu->addSeparator();
    ReverttoOriginalImage1 = Item(EditMenu, "Revert to Original Image", 10118);
    SetChartSymbolsItem = Item(EditMenu, "Set Chart Symbols for This Chart Only", 10119);
    EditMenu->addSeparator();
    CopyPlanSheetXRef1 = Item(EditMenu, "Copy Chart Sheet XRef Image", 10110);
    CopyHighResImage1 = Item(EditMenu, "Copy High Res. Image", 10110);
    PasteHighResImage1 = Item(EditMenu, "Paste High Res. Image", 10111);
    for (QAction* later : {ImageEditor1, ColourReduction1, BackStitch1, TransparencyBackStitch1,
                           MergeSubstituteColours1, CropImage1, ChangeChartImageSize1, ReverttoOriginalImage1,
                           SetChartSymbolsItem, CopyPlanSheetXRef1, CopyHighResImage1, PasteHighResImage1})
        later->setEnabled(false);
    connect(EditMenu, &QMenu::aboutToShow, this, &TPlanForm::EditMenuPopup);
    connect(CopyChartImageItem, &QAction::triggered, this, &TPlanForm::CopyChartImageClick);
    ConnectChartCommand(PasteChartImageItem, &TPlanForm::PasteChartImageClick);
    connect(DebugLists1, &QAction::triggered, this, &TPlanForm::DebugLists1Click);
    connect(CopyPlanSheetXRef1, &QAction::triggered, this, &TPlanForm::CopyPageIndexClick);

    // The chart picture's own menu.
    ChartPictureBox->setContextMenuPolicy(Qt::ActionsContextMenu);
    // These are actions of their own: greying an entry of the Edit menu leaves its counterpart
    // here as it is, though both lead to the same handler.
    ChartPopupCopyItem = new QAction("&Copy", ChartPictureBox);
    ChartPopupPasteItem = new QAction("&Paste", ChartPictureBox);
    ChartPictureBox->addAction(ChartPopupCopyItem);
    ChartPictureBox->addAction(ChartPopupPasteItem);
    connect(ChartPopupCopyItem, &QAction::triggered, this, &TPlanForm::CopyChartImageClick);
    ConnectChartCommand(ChartPopupPasteItem, &TPlanForm::PasteChartImageClick);
    // Ctrl+V takes a picture copied since the Edit menu last showed Paste greyed.
    platform::PasteFollowsClipboard(PasteChartImageItem);
    platform::PasteItemsFollowClipboard(EditMenu, {PasteChartImageItem, PasteHighResImage1});

    ImageInfoMenu = menuBar()->addMenu("&Image Info");
    StitchingComplexityMenu = ImageInfoMenu->addMenu("Stitching Complexity");
    // A submenu is not made by Item, so its help number is put into the data of its menu action.
    StitchingComplexityMenu->menuAction()->setData(10121);
    // One row for each class: where to store the action, its caption, its tag, its help number and
    // the margin named in its hint. The margins are text for the hint; no thread length is
    // calculated from them here.
    const struct {
        QAction** item;
        const char* caption;
        int tag, help;
        const char* margin;
    } classes[] = {{&LowComplexity1, "Low Complexity", 0, 10122, "1.5"},
                   {&MediumComplexity1, "Medium Complexity", 1, 10123, "2"},
                   {&HighlyComplex1, "Highly Complex", 2, 10124, "3"},
                   {&AlmostImpossiblyComplex1, "Extremely Complex", 3, 10125, "5"}};
    for (const auto& c : classes) {
        QAction* a = Item(StitchingComplexityMenu, c.caption, c.help,
                          QString("Thread Length Safety Margin = ") + c.margin);
        // The tag, 0 to 3, travels with the action, so a single handler can tell which class was
        // chosen.
        a->setProperty("Tag", c.tag);
        // No QActionGroup joins the four, so Qt does not untick the others when one is ticked.
        a->setCheckable(true);
        // The pointer is captured by value, since it is a local of this turn of the loop and gone
        // when the user clicks.
        connect(a, &QAction::triggered, this, [this, a] { StitchingComplexityClick(a); });
        *c.item = a;
    }
    connect(StitchingComplexityMenu, &QMenu::aboutToShow, this, &TPlanForm::StitchingComplexityMenuPopup);
    ColourCountGraphItem = Item(ImageInfoMenu, "10x10 Square Colour Count Graph", 10120);
    connect(ColourCountGraphItem, &QAction::triggered, this, &TPlanForm::ColourCountGraphClick);

    SettingsMenu = menuBar()->addMenu("&Settings");
    SettingsMenu->menuAction()->setData(10127);
    Item(SettingsMenu, "Default Settings", 10127)->setEnabled(false);
    FlossType = SettingsMenu->addMenu("Floss Type");
    FlossType->menuAction()->setData(10128);
    ManageSymbolsMenu = SettingsMenu->addMenu("Manage Symbols");
    ManageSymbolsMenu->menuAction()->setData(10133);

    HelpMenu = menuBar()->addMenu("&Help");
    About1 = Item(HelpMenu, "About", 10137);
    connect(About1, &QAction::triggered, this, &TPlanForm::About1Click);
    // Called once the menus and actions above exist, because a command can be attached only to an
    // action already made.
    InstallImageCommands();
    InstallSymbolsCommands();
    InstallRangeCommands();
    InstallMergeCommands();
    InstallPrintCommands();
    InstallProjectCommands();
    InstallPDFCommands();
    InstallMockupCommands();
    InstallBackStitchCommands();
    InstallEditorCommands();
}

// Sets the starting state in an order that matters: defaults first, then LoadSettings, then the
// page layout and the thread range, and after them the fields whose starting value does not depend
// on the settings.
void TPlanForm::FormCreate()
{
    setWindowTitle(platform::ApplicationTitle());
    PageNumber->clear();
    PageNumber->addItem("All");
    PageNumber->setCurrentIndex(0);
    CellSize = 1;
    FabricInKey = false;
    BackStitchPageMode = false;
    // Looked up by text, so the lists can change without new indexes here: "14" is found at index
    // 8 and, in the chart's list, "10" at index 7. A text missing from its list gives -1, which
    // leaves the box without a choice.
    FabricCountComboBox->setCurrentIndex(FabricCountComboBox->findText("14"));
    ChartCountComboBox->setCurrentIndex(ChartCountComboBox->findText("10"));

    // An empty name means there is no printer to choose, and Select is then not called.
    const QString printer = platform::ChooseDefaultPrinter(platform::PrinterNames());
    if (!printer.isEmpty())
        platform::Printer().Select(printer);

    Catalogue.UseBlends = false;
    Catalogue.CurrentRange = 0;
    Catalogue.RangeTitle = "DMC";
    Catalogue.RangeFiles = ThreadCatalogue::SuppliedRangeFiles();
    NumberofSymbols = 602;

    HighResPicture = platform::Bitmap();
    OriginalImage = originalimagefile();
    ProjectModified = ChartModified = false;
    Printout = printout();
    ConversionSettings = threadconvsettings();
    // Has to follow the line above, whose fresh defaults would overwrite it.
    ConversionSettings.ColourSpace = 14;
    CheckNewImage = true;
    CropOffsetX = CropOffsetY = 0;
    SortMethod = Complexity = 0;
    OverrideComplexity = false;
    PDFPage = GetPaperSize(4);
    MockupFullSize = false;
    Catalogue.Skein = skeindata();
    OpeningWizard = true;
    SystemDialogues = false;

    OpenChartImageDialog.Caption = "Open Chart Image";
    OpenChartImageDialog.DefaultExt = "bmp";
    OpenChartImageDialog.Filter =
        "All Compatible Image Types|*.bmp;*.jpg;*.jpeg;*.gif;*.emf;*.png|JPEG Images (*.jpg, "
        "*.jpeg)|*.jpg;*.jpeg|GIF Images (*.gif)|*.gif|Windows Bitmaps (*.bmp)|*.bmp|Portable "
        "Network Graphics (*.png)|*.png|Enhanced Metafiles (*.emf)|*.emf";
    // Copied once the filter and the extension are set, so both dialogs offer the same picture
    // types under different captions. A type added to the filter after this line would reach one
    // dialog alone.
    OpenHighResDialog = OpenChartImageDialog;
    OpenHighResDialog.Caption = "Open High Res. Image";

    // Comes after the defaults above, which would otherwise overwrite what it loads.
    LoadSettings(true);
    AfterLayoutChanged();
    // The stored margins may leave too little of the paper of the queue chosen.
    CheckPageRoom("Page Margins", false);
    // The settings read the range where they choose another than the first;
    // a second reading would tell a missing file twice.
    if (RangeLoads == 0)
        LoadThreadRange();
    ReadKeptGridsAhead();

    // From here on fields are set after LoadSettings, so a value it had put into one of them would
    // be lost.
    ChartSymbols = false;
    UserSelectsFabricColour = false;
    Catalogue.SelectFirstFabric();

    OriginalPicture = FabricPictureImage = EditorBaseImage = EditorBaseImageOriginal = platform::Bitmap();
    EditorForeColour = 0;
    EditorBackColour = 0xFFFFFF;
    EditorColoursUnset = true;
    EditorFillDiagonals = false;
    ProjectIsBinary = true;
    EditorRulerUnits = 0;
    // 101 zeros give the valid indexes 0 to 100, so the table has its full length before any
    // analysis.
    ComplexityHistogram.assign(101, 0);
    ComplexitySamples = 0;
    // Comes at the end, when the texts and choices set above are in place.
    FormResize();
}

void TPlanForm::ResetChartState()
{
    // A chart that arrives is told about its own shortage of symbols, once
    // its key is built (BuildUsedThreadList).
    ChartArriving = true;
    SymbolShortageToTell = false;
    // No count of symbols can be -1, so no count matches one already warned about for the earlier
    // chart.
    WarnedSymbolCount = -1;
    Chart().Reset();
    // Comes after the reset, which could otherwise undo what the settings put into the chart's
    // fields. FormCreate passes true at the program's start; here the default argument is used.
    LoadSettings();
}

void TPlanForm::FormDestroy()
{
    Chart().ClearEditorObjects();
}

// Stores the addresses alone and takes no ownership, so a form that is deleted has to be replaced
// here before its pointer is used again.
void TPlanForm::SetListForms(TPaletteListForm* palette, TBackStitchListForm* backStitches, TDMCListForm* threads,
                             TBlendListForm* blends)
{
    paletteList_ = palette;
    backStitchList_ = backStitches;
    dmcList_ = threads;
    blendList_ = blends;
}

void TPlanForm::About1Click()
{
    // The box lives on the stack and goes when this method returns, after ShowModal has ended. The
    // title is set after construction, so it replaces one the box gave itself.
    TAboutBox box(this);
    box.setWindowTitle(platform::ApplicationTitle() + " - " + BuildDate);
    platform::ShowModal(box);
}
