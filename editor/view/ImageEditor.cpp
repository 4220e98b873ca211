/*
 * Builds and runs the image editor's window: controls, tool buttons, menus, the hand-over of the
 * work to an owner, and the regeneration of stitches for selected objects. The constructor makes
 * the controls first, then the menus, and loads the libraries and settings last. InitialiseEditor
 * later takes the objects in hand into the display list and marks that state as handed over;
 * closing compares the undo log and the next item number with the mark to decide whether to ask.
 * Buttons and menu items are found again by object name, so the names tie the tables here
 * together.
 */
#include "editor/view/ImageEditor.h"
#include "platform/Clipboard.h"
#include "editor/library/BlockTransforms.h"
#include "editor/model/ObjectGeometry.h"
#include "platform/AppFolder.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/FormControls.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "platform/ErrorText.h"
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QContextMenuEvent>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <tuple>

namespace {

constexpr int PalettePanelWidth = 166;

// Rounds the primary screen's logical resolution to whole dots per inch, so 95.6 gives 96. Without
// a screen, or with a result of zero or less, it answers 96, and the zoom worked out from it
// always has a positive number to start from.
int ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? int(screen->logicalDotsPerInch() + 0.5) : 0;
    return dpi > 0 ? dpi : 96;
}

} // namespace

TImageEditorForm::TImageEditorForm(QWidget* parent, ImageEditorOwner* owner)
    : QDialog(parent), EditorModel(static_cast<EditorServices&>(*this)), owner_(owner), matcher_(*this)
{
    setWindowTitle("Image Editor");
    // A dialog's title bar offers no maximise button of its own: without it
    // a desktop offers no way to restore the editor, which opens maximised.
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    resize(1364, 665);
    ScreenPixelsPerInch = ScreenDpi();
    // The order counts: CreateMenus adds its menus to the MenuBar that CreateControls makes, and
    // the commands are installed once both the buttons and the menu items exist. FormCreate comes
    // last because it shows the loaded libraries in controls that must be there by then.
    CreateControls();
    CreateMenus();
    InstallToolCommands();
    InstallLibraryCommands();
    FormCreate();
}

TImageEditorForm::~TImageEditorForm() { FormDestroy(); }

void TImageEditorForm::FormCreate()
{
    // Starts from empty data, then loads the two libraries and the settings. Each library has its
    // own try block, so trouble with one does not keep the other from loading. A FileError is
    // shown to the user; another standard exception leaves the library empty without a message.
    Stitching = stitchingdata{};
    Stitching.StitchBackground = true;
    // SetFabricCount redraws only while this flag is set, and FormDestroy clears it again.
    LayoutReady = true;
    StitchLibrary = StitchLibraryStore{};
    BlockLibraryFile = BlockLibraryStore{};
    // The libraries are optional files; a damaged one leaves its library
    // empty. A file that was refused unread (no regular file, or larger than
    // any the program writes) says why.
    const auto refused = [](const platform::FileError& e) {
        platform::MessageBox(platform::ErrorText(e), "Error", platform::MB_OK | platform::MB_ICONERROR);
    };
    try {
        StitchLibrary.LoadLibrary();
    } catch (const platform::FileError& e) {
        // Loading may have stopped halfway with some entries already in the store. A fresh store
        // makes the library wholly empty rather than partly filled, and it is put in place before
        // the message box opens.
        StitchLibrary = StitchLibraryStore{};
        refused(e);
    } catch (const std::exception&) {
        StitchLibrary = StitchLibraryStore{};
    }
    try {
        BlockLibraryFile.LoadLibrary();
    } catch (const platform::FileError& e) {
        BlockLibraryFile = BlockLibraryStore{};
        refused(e);
    } catch (const std::exception&) {
        BlockLibraryFile = BlockLibraryStore{};
    }
    ShowLoadedBlockLibrary();
    ShowLoadedStitchLibrary();
    const platform::IniFile ini(platform::SettingsFilePath());
    GridEvery1 = ini.ReadBool("ImageEditorSettings", "GridEvery1", false);
    GridEvery5 = ini.ReadBool("ImageEditorSettings", "GridEvery5", false);
    // The settings file may hold any number, but the Snap Interval menu knows only the steps 0, 1
    // and 2. A stored 7 becomes 2 and a stored -1 becomes 0.
    SnapInterval = std::clamp(ini.ReadInteger("ImageEditorSettings", "SnapInterval", 0), 0, 2);
    ShowFabric = ini.ReadBool("ImageEditorSettings", "ShowFabric", true);
    SystemDialogues = ini.ReadBool("InitialSettings", "SystemDialogues", false);
}

void TImageEditorForm::FormDestroy()
{
    // The timers are children of the form, which Qt deletes only in the base class's destructor,
    // after this class's own members have gone. They are stopped here, while everything their
    // handlers use still exists.
    LayoutReady = false;
    if (PromptTimer)
        PromptTimer->stop();
    if (UsedColoursTimer)
        UsedColoursTimer->stop();
}

// ---- Controls

QAction* TImageEditorForm::MenuItem(const QString& name) const
{
    // Searches the form's descendants for an action with this object name, the one AddItem gave
    // it. The answer is null where no action has the name, which is also the case for any menu
    // item before CreateMenus has run.
    return findChild<QAction*>(name);
}

QToolButton* TImageEditorForm::ToolButton(const QString& name) const
{
    // Looks in the map that CreateToolButtons fills and gives null for an unknown name. Several
    // callers use the result without a check; they name buttons that stand in ToolGroups(), so
    // renaming a button there means renaming it at those calls as well.
    const auto found = ToolButtons.find(name);
    return found == ToolButtons.end() ? nullptr : found->second;
}

void TImageEditorForm::SetHint(QWidget* widget, const QString& hint)
{
    // The tool tip appears beside the pointer. The status tip is what the event filter copies into
    // the editor's own status bar when the pointer enters the widget, so both are set together and
    // say the same.
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

// Makes the window's child widgets, wires their signals and handlers, and installs the event
// filter on all of them at the end. Most of the widgets get no place here, only the ones inside
// the palette panel that have a fixed spot or size.
void TImageEditorForm::CreateControls()
{
    MenuBar = new QMenuBar(this);
    ToolPanel = new QScrollArea(this);
    ToolPanel->setObjectName("ToolPanel");
    ToolPanel->setWidgetResizable(true);
    // The widget needs no parent of its own: setWidget hands it to the scroll area, which then
    // owns and deletes it.
    auto* tools = new QWidget;
    ToolPanel->setWidget(tools);
    CreateToolButtons(tools);

    LeftRulerPanel = new QWidget(this);
    LeftRuler = new EditorImage(LeftRulerPanel);
    TopRulerPanel = new QWidget(this);
    TopRuler = new EditorImage(TopRulerPanel);
    EditorPicture = new EditorImage(this);
    SetHint(EditorPicture, "Chart Image");
    HorizontalScrollBar = new QScrollBar(Qt::Horizontal, this);
    VerticalScrollBar = new QScrollBar(Qt::Vertical, this);
    // valueChanged fires when code sets a scroll bar's value as well as when the user drags it, so
    // these handlers run in both cases.
    connect(HorizontalScrollBar, &QScrollBar::valueChanged, this, [this] { HorizontalScrollBarScroll(); });
    connect(VerticalScrollBar, &QScrollBar::valueChanged, this, [this] { VerticalScrollBarScroll(); });

    PalettePanel = new QScrollArea(this);
    PalettePanelContents = new QWidget;
    // Unlike the tool panel this one is not made resizable: the contents keep the size set next,
    // and the panel scrolls where it is lower than they are.
    static_cast<QScrollArea*>(PalettePanel)->setWidget(PalettePanelContents);
    // The palettes, 150 pixels wide, with a margin of 8 each side.
    PalettePanelContents->resize(PalettePanelWidth, 900);
    StandardPaletteTitle = new QLabel("Standard Palette", PalettePanelContents);
    StandardPaletteTitle->move(8, 4);
    StandardPalettePicture = new EditorImage(PalettePanelContents);
    StandardPalettePicture->setGeometry(8, 20, 150, 300);
    StandardPalettePicture->setCursor(platform::NamedCursor("DROPPER"));
    Foreground = new SwatchShape(PalettePanelContents);
    Background = new SwatchShape(PalettePanelContents);
    FabricColour = new SwatchShape(PalettePanelContents);
    SetHint(Foreground, "Foreground Colour");
    SetHint(Background, "Background Colour");
    SetHint(FabricColour, "Fabric Colour");
    BlendPaletteTitle = new QLabel("Blend Palette", PalettePanelContents);
    BlendPalettePicture = new EditorImage(PalettePanelContents);
    BlendPalettePicture->resize(150, 270);
    SetHint(BlendPalettePicture, "Pick Colour from Blend Palette.");
    BlendPalettePicture->setCursor(platform::NamedCursor("DROPPER"));
    BlendPalettePicture->setVisible(false);
    BlendPaletteTitle->setVisible(false);

    StatusBar = new EditorStatusBar(this);
    StatusBar->SetText(0, "X = 0");
    StatusBar->SetText(1, "Y = 0");
    StatusBar->SetText(2, " Zoom = 100%");
    HiddenMemo = new QPlainTextEdit(this);
    HiddenMemo->setVisible(false);

    // Both timers are only prepared here and do not run yet. Intervals are in milliseconds: a
    // prompt is cleared after 5 seconds, and the used colours are marked anew every 2 minutes
    // while that timer is active.
    PromptTimer = new QTimer(this);
    PromptTimer->setInterval(5000);
    connect(PromptTimer, &QTimer::timeout, this, [this] { ClearPrompt(); });
    UsedColoursTimer = new QTimer(this);
    UsedColoursTimer->setInterval(120000);
    connect(UsedColoursTimer, &QTimer::timeout, this, [this] { MarkUsedColours(); });

    EditorPicture->setCursor(platform::NamedCursor("TARGET"));
    // Shows the stitch under the pointer in the first two panels. ViewToStitch turns view pixels
    // into stitches and reports through its last argument when there are no coordinates to show;
    // the panels then hold dashes instead of a misleading number.
    EditorPicture->OnMouseMove = [this](Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
        bool off = false;
        const QPoint s = ViewToStitch(x, y, &off);
        SetStatus(0, off ? QString(" X = ---") : " X = " + QString::number(s.x()));
        SetStatus(1, off ? QString(" Y = ---") : " Y = " + QString::number(s.y()));
    };
    // A press is treated as a move with the button held. Qt counts the pressed button among the
    // held ones, so a click without any movement reaches the same code as a drag across the
    // palette. The blend palette works the same way.
    StandardPalettePicture->OnMouseDown = [this](Qt::MouseButton, Qt::MouseButtons held, Qt::KeyboardModifiers, int x,
                                                 int y) { StandardPaletteMouseMove(held, x, y); };
    StandardPalettePicture->OnMouseMove = [this](Qt::MouseButtons held, Qt::KeyboardModifiers, int x, int y) {
        StandardPaletteMouseMove(held, x, y);
    };
    BlendPalettePicture->OnMouseDown = [this](Qt::MouseButton, Qt::MouseButtons held, Qt::KeyboardModifiers, int x,
                                              int y) { BlendPaletteMouseMove(held, x, y); };
    BlendPalettePicture->OnMouseMove = [this](Qt::MouseButtons held, Qt::KeyboardModifiers, int x, int y) {
        BlendPaletteMouseMove(held, x, y);
    };
    Foreground->OnMouseDown = [this](Qt::MouseButton) { ForegroundMouseDown(true); };
    Background->OnMouseDown = [this](Qt::MouseButton) { ForegroundMouseDown(false); };
    FabricColour->OnMouseDown = [this](Qt::MouseButton button) { FabricColourMouseDown(button); };

    // With tracking on, the form gets mouseMoveEvent, and with it FormMouseMove, even while no
    // button is held.
    setMouseTracking(true);
    installEventFilter(this);
    // findChildren goes through all levels but sees only widgets that exist now. This loop
    // therefore has to stay at the end: a control made after it sends its keys, hints and
    // right-clicks past the event filter unless it gets the filter separately.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

namespace {

// One tool button. The name is its object name and also the key for its caption, its help page and
// the ToolButton() lookup; Checkable says whether it stays down when clicked.
struct ToolButtonSpec {
    const char* Name;
    const char* Hint;
    bool Checkable;
};

// The tool buttons of the left panel in their groups, with their hints.
const std::vector<std::pair<const char*, std::vector<ToolButtonSpec>>>& ToolGroups()
{
    // Built once, at the first call. The order here is the order on screen. A new button needs an
    // entry in ButtonCaption and ButtonHelpContext too, or it shows no caption and opens the
    // editor's first help page. The title "Text Tools" is also compared in CreateToolButtons,
    // which puts the text height box under that group; with another title the box would never be
    // made.
    static const std::vector<std::pair<const char*, std::vector<ToolButtonSpec>>> groups = {
        {"Drawing Tools",
         {{"PixelEditButton", "Pencil Tool", true},
          {"EyedropperButton", "Colour Picker", true},
          {"LineButton", "Line Tool", true},
          {"PolyLineButton", "Polyline Tool", true},
          {"FloodFillButton", "Flood Fill", true},
          {"ReplaceColourButton", "Replace Colour", true}}},
        {"Text Tools", {{"TextButton", "Text Tool", true}, {"FontButton", "Select Font", false}}},
        {"Shape Tools",
         {{"RectangleButton", "Draw Rectangle", true},
          {"CircleButton", "Draw Ellipse/Circle", true},
          // The shape is drawn corner by corner, not by dragging: the hint says so.
          {"FreeFormButton",
           "Draw Free Form Shape: click each corner, then click the first corner again or press Enter", true},
          {"BackStitchButton", "Draw Back Stitch", true},
          {"SpecialityStitchButton", "Draw Speciality Stitch", true},
          {"SelectStitchButton", "Select Speciality Stitch", false},
          {"LineWidth1Button", "Line Width 1", true},
          {"LineWidth2Button", "Line Width 2", true},
          {"LineWidth4Button", "Line Width 4", true},
          {"FillShapeButton", "Toggles Shape Filling", true}}},
        {"Editing Tools",
         {{"UndoButton", "No Undo's Available", false},
          {"SelectButton", "Select", true},
          {"EraseButton", "Erase through to Background Image.", true},
          {"BlockButton", "Create Block", true},
          {"InsertBlockLibraryButton", "Draw Block Library Item", true},
          {"SelectBlockLibraryButton", "Select Block Library Item", false}}},
        {"Zoom Tools",
         {{"ZoomInButton", "Zoom In", false},
          {"ZoomOutButton", "Zoom Out", false},
          {"Zoom1to1Button", "Zoom 100%", false},
          {"PanButton", "Pan Image", true}}},
    };
    return groups;
}

const char* ButtonCaption(const QString& name)
{
    static const std::map<QString, const char*> captions = {
        {"PixelEditButton", "Pencil"}, {"EyedropperButton", "Picker"}, {"LineButton", "Line"},
        {"PolyLineButton", "Polyline"}, {"FloodFillButton", "Fill"}, {"ReplaceColourButton", "Replace"},
        {"TextButton", "Text"}, {"FontButton", "Font"}, {"RectangleButton", "Rectangle"},
        {"CircleButton", "Ellipse"}, {"FreeFormButton", "Free Form"}, {"BackStitchButton", "Back Stitch"},
        {"SpecialityStitchButton", "Speciality"}, {"SelectStitchButton", "..."}, {"LineWidth1Button", "1"},
        {"LineWidth2Button", "2"}, {"LineWidth4Button", "4"}, {"FillShapeButton", "Fill Shapes"},
        {"UndoButton", "Undo"}, {"SelectButton", "Select"}, {"EraseButton", "Erase"}, {"BlockButton", "Block"},
        {"InsertBlockLibraryButton", "Library Block"}, {"SelectBlockLibraryButton", "..."},
        {"ZoomInButton", "Zoom In"}, {"ZoomOutButton", "Zoom Out"}, {"Zoom1to1Button", "100%"},
        {"PanButton", "Pan"}};
    // An unknown name gives an empty caption rather than a null pointer, so the result can go
    // straight into setText.
    const auto found = captions.find(name);
    return found == captions.end() ? "" : found->second;
}

// The text heights offered for new text, in stitches: fine steps for small
// text, coarser ones for large.
std::vector<int> TextHeights()
{
    // Gives 77 heights in rising order: 26 from 5 to 30, 15 from 32 to 60, 16 from 63 to 100, 10
    // from 105 to 150, 5 from 160 to 200 and 5 from 220 to 300. InitialiseEditor picks the entry
    // "12" by its text, so 12 has to stay among them.
    std::vector<int> heights;
    for (int h = 5; h <= 30; ++h)
        heights.push_back(h);
    for (int h = 32; h <= 60; h += 2)
        heights.push_back(h);
    // Steps of 2 and 3 take turns here, so that 65, 70, 75 and the further multiples of five up to
    // 100 are all offered.
    for (int h : {63, 65, 67, 70, 73, 75, 77, 80, 83, 85, 87, 90, 93, 95, 97, 100})
        heights.push_back(h);
    for (int h = 105; h <= 150; h += 5)
        heights.push_back(h);
    for (int h = 160; h <= 200; h += 10)
        heights.push_back(h);
    for (int h = 220; h <= 300; h += 20)
        heights.push_back(h);
    return heights;
}

// The help context of each tool button: its page of the editor's help.
int32_t ButtonHelpContext(const QString& name)
{
    // Buttons that belong together share a page: the three line widths open 11019, drawing and
    // selecting a speciality stitch open 11018, and both block library buttons open 11033. A name
    // without an entry gets 11001, the page F1 also opens where a control has no context.
    static const std::map<QString, int32_t> contexts = {
        {"PixelEditButton", 11002}, {"EyedropperButton", 11003}, {"LineButton", 11004},
        {"PolyLineButton", 11005}, {"FloodFillButton", 11006}, {"ReplaceColourButton", 11007},
        {"TextButton", 11010}, {"FontButton", 11011}, {"RectangleButton", 11014}, {"CircleButton", 11015},
        {"FreeFormButton", 11016}, {"BackStitchButton", 11017}, {"SpecialityStitchButton", 11018},
        {"SelectStitchButton", 11018}, {"LineWidth1Button", 11019}, {"LineWidth2Button", 11019},
        {"LineWidth4Button", 11019}, {"FillShapeButton", 11020}, {"UndoButton", 11022}, {"SelectButton", 11023},
        {"EraseButton", 11024}, {"BlockButton", 11025}, {"ZoomInButton", 11027}, {"ZoomOutButton", 11028},
        {"Zoom1to1Button", 11029}, {"PanButton", 11030}, {"InsertBlockLibraryButton", 11033},
        {"SelectBlockLibraryButton", 11033}};
    const auto found = contexts.find(name);
    return found == contexts.end() ? 11001 : found->second;
}

// The tools whose pictures follow Fill Shapes, with their filled and outlined pictures.
struct ShapeToolPicture {
    const char* Button;
    const char* MenuItem;
    // Both are numbers for MenuPicture. CreateToolButtons starts with the filled picture, in step
    // with the Fill Shapes button it checks at the start; ShowShapeFill chooses between the two
    // afterwards.
    int Filled, Outlined;
};

const std::vector<ShapeToolPicture>& ShapeToolPictures()
{
    // The Drawing Tools menu names the filled pictures 41, 42 and 46 once more when it makes its
    // items, so a changed number has to be changed there as well. Until ShowShapeFill runs, the
    // menu shows those and not the ones from this table.
    static const std::vector<ShapeToolPicture> tools = {
        {"RectangleButton", "Rectangle1", 41, 15},
        {"CircleButton", "Ellipse1", 42, 16},
        {"FreeFormButton", "FreeForm1", 46, 47}};
    return tools;
}

} // namespace

// Builds the tool column from ToolGroups(): for each group a title and a grid two buttons wide.
// Each button goes into ToolButtons, through which the rest of the form finds it. Only the zoom
// and undo buttons get their click handlers here, so the others do nothing until a handler is
// connected elsewhere.
void TImageEditorForm::CreateToolButtons(QWidget* panel)
{
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    WhatsThisMenu = new QMenu(this);
    // The place in this list is the item's tag, 0 to 26, and the tag is all PointHelpClick
    // receives. Moving a name changes which tag it stands for, so new items belong at the end
    // unless the handler is changed with them.
    static const char* helpItems[] = {"PointHelp", "EyeDropperHelp", "LineHelp", "PolyLineHelp", "FloodFillHelp",
                                      "TextHelp", "FontHelp", "TextHeightHelp", "RectangleHelp", "CircleHelp",
                                      "FreeFormHelp", "LineWidthHelp", "FilledHelp", "UndoHelp", "SelectHelp",
                                      "EraseHelp", "BlockHelp", "ZoomInHelp", "ZoomOutHelp", "Zoom1to1Help",
                                      "ReplaceHelp", "PanHelp", "SpecialityStitchHelp", "BlockLibraryHelp",
                                      "BackStitchHelp", "SelectStitchHelp", "SelectBlockLibraryHelp"};
    for (int tag = 0; tag < int(std::size(helpItems)); ++tag) {
        QAction* item = WhatsThisMenu->addAction(forms::WhatsThisPicture(), "What's This?");
        item->setObjectName(helpItems[tag]);
        item->setProperty("Tag", tag);
        connect(item, &QAction::triggered, this, [this, tag] { PointHelpClick(tag); });
    }
    // Two buttons a row, so that the whole column fits the window's height.
    for (const auto& [title, buttons] : ToolGroups()) {
        layout->addWidget(new QLabel(title, panel));
        auto* grid = new QGridLayout;
        grid->setSpacing(2);
        layout->addLayout(grid);
        for (const ToolButtonSpec& spec : buttons) {
            auto* button = new QToolButton(panel);
            button->setObjectName(spec.Name);
            button->setText(ButtonCaption(spec.Name));
            button->setCheckable(spec.Checkable);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            // Only the three shape tools are found in the table and get a picture beside their
            // text; for the other buttons the loop changes nothing and they stay text only.
            for (const ShapeToolPicture& shape : ShapeToolPictures())
                if (QString(spec.Name) == shape.Button) {
                    button->setIcon(MenuPicture(shape.Filled));
                    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                }
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // Keeps a button from being squeezed below its caption when the column is narrow. The
            // size hint depends on the text, the icon and the button style, so this has to follow
            // the lines that set them.
            button->setMinimumWidth(button->sizeHint().width());
            SetHint(button, spec.Hint);
            // Every tool button shows its "What's This?" on a right-click.
            button->setContextMenuPolicy(Qt::CustomContextMenu);
            // One menu serves all the buttons, so WhatsThisMenuPopup has to prepare it for this
            // button before it opens. The point comes in the button's own coordinates and is
            // mapped to the screen, where popup expects it. Greyed buttons do not come this way;
            // the event filter opens the menu for them.
            connect(button, &QWidget::customContextMenuRequested, this, [this, button](const QPoint& at) {
                WhatsThisMenuPopup(button);
                WhatsThisMenu->popup(button->mapToGlobal(at));
            });
            button->setProperty("HelpContext", ButtonHelpContext(spec.Name));
            // The number of items already in the grid gives the next free cell. The third button
            // of a group finds k = 2 and goes to row 1, column 0; the fourth finds 3 and goes to
            // row 1, column 1.
            const int k = grid->count();
            grid->addWidget(button, k / 2, k % 2);
            ToolButtons[spec.Name] = button;
        }
        if (QString(title) == "Text Tools") {
            FontHeightComboBox = new QComboBox(panel);
            for (int height : TextHeights())
                FontHeightComboBox->addItem(QString::number(height));
            SetHint(FontHeightComboBox, "Select Text Height");
            FontHeightComboBox->setProperty("HelpContext", 11012);
            FontHeightComboBox->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(FontHeightComboBox, &QWidget::customContextMenuRequested, this,
                    [this](const QPoint& at) {
                        WhatsThisMenuPopup(FontHeightComboBox);
                        WhatsThisMenu->popup(FontHeightComboBox->mapToGlobal(at));
                    });
            // Takes the first row below the buttons and spans both columns. Two buttons give (2 +
            // 1) / 2 = row 1, and three would give row 2, because a half-filled row counts as
            // taken.
            grid->addWidget(FontHeightComboBox, (grid->count() + 1) / 2, 0, 1, 2);
        }
    }
    // The stretch takes up the spare height at the bottom, so the groups stay together at the top
    // instead of spreading over the column.
    layout->addStretch(1);
    connect(ToolButton("ZoomInButton"), &QToolButton::clicked, this, [this] { ZoomIn1Click(); });
    connect(ToolButton("ZoomOutButton"), &QToolButton::clicked, this, [this] { ZoomOut1Click(); });
    connect(ToolButton("Zoom1to1Button"), &QToolButton::clicked, this, [this] { Zoom100Click(); });
    connect(ToolButton("UndoButton"), &QToolButton::clicked, this, [this] { UndoClick(); });
    // The filter calls UndoButtonMouseMove when the pointer enters this button. CreateControls
    // installs the same filter again on every child later; Qt then only moves it in the order and
    // does not call it twice.
    ToolButton("UndoButton")->installEventFilter(this);
    // ShowLineWidth fetches the line, rectangle and ellipse buttons from ToolButtons without a
    // null check, so it can run only after the loop has made them.
    ShowLineWidth(CurrentLineWidth);
    ToolButton("FillShapeButton")->setChecked(true);
    ToolButton("LineWidth1Button")->setChecked(true);
}

QAction* TImageEditorForm::AddItem(QMenu* menu, const QString& caption, const QString& name, int32_t tag,
                                   int32_t helpContext)
{
    // Each menu item is made here. The object name is the key by which MenuItem finds it again,
    // and the Tag carries a number for the handler, such as a kind of object or a line width. No
    // click is connected: the caller does that with the action it gets back, or leaves it to code
    // that looks the item up by name.
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setProperty("Tag", tag);
    // A help context of 0 means none: the property is then not set at all, so a reader of it gets
    // an invalid value and can tell it from a real page number.
    if (helpContext)
        item->setProperty("HelpContext", helpContext);
    return item;
}

// Builds the whole menu bar in one pass, from File to Help, and the picture's popup menu at the
// end. Items that need access later are kept in fields; many others get no handler here and are
// reached by their object name alone, so a name must not be changed without looking for its users.
void TImageEditorForm::CreateMenus()
{
    using namespace DisplayType;
    // The kinds of the Select, Deselect, Show and Hide submenus, with their Tags.
    struct Kind {
        const char* Plural;
        int32_t Tag;
        bool SeparatorBefore;
    };
    // The rows are bound by position to the six name lists below: row i takes name i of each list.
    // A kind put in the middle needs a name at the same place in all six, and the length of 12 in
    // KindNames has to grow with it.
    static const Kind kinds[] = {{"Pencil Objects", PencilObject, false}, {"Lines", Line, false},
                                 {"Polylines", PolyLine, false},          {"Flood Fills", FloodFill, false},
                                 {"Text Objects", Text, true},            {"Rectangles", Rectangle, true},
                                 {"Ellipses/Circles", Circle, false},     {"Free-Form Shapes", FreeForm, false},
                                 {"Back Stitches", BackStitch, false},    {"Speciality Stitches", SpecialityStitch, false},
                                 {"Erase Objects", EraseObject, true},    {"Blocks", Block, false}};
    // The items' names, in the order of the kinds above.
    using KindNames = const char* const[12];
    // The empty third name stands for polylines, which kindItems leaves out of the Edit menu. It
    // has to stay, as it keeps the names after it in line with the kinds.
    static KindNames editSelectNames = {"SelectAllPencilTools1", "SelectAllLines1", "", "SelectAllFloodFills1",
                                        "SelectAllTextObjects1", "SelectAllRectangles1", "SelectAllEllipsesCircles1",
                                        "SelectAllFreeFormShapes1", "SelectAllBackStitches1",
                                        "SelectAllSpecialityStitches1", "SelectAllEraseObjects1", "SelectAllBlocks1"};
    static KindNames editDeselectNames = {
        "DeselectAllPencilObjects1", "DeselectAllLines1", "", "DeselectAllFloodFills1", "DeselectAllTextObjects1",
        "DeselectAllRectangles1", "DeselectAllEllipsesCircles1", "DeselectAllFreeFormShapes1",
        "DeselectAllBackStitches1", "DeselectAllSpecialityStitches1", "DeselectallEraseObjects1", "DeselectAllBlocks1"};
    // The same captions come back in the Show, Hide, Select and Deselect menus of View, so the
    // numbers at the end of the names tell the items apart: AllLines1 is in Show, AllLines2 in
    // Hide, AllLines3 in Select and AllLines4 in Deselect.
    static KindNames showNames = {"AllPoints1", "AllLines1", "AllPolylines1", "AllFloodFills1", "AllTextObjects1",
                                  "AllRectangles1", "AllEllipsesCircles1", "AllFreeFormShapes1", "AllBackStitches1",
                                  "AllSpecialityStitches1", "AllEraseObjects1", "AllBlocks1"};
    static KindNames hideNames = {"AllPencilObjects1", "AllLines2", "AllPolylines2", "AllFloodFills2", "AllText1",
                                  "AllRectangles2", "AllEllipsesCircles2", "AllFreeFormShapes2", "AllBackStitches2",
                                  "AllSpecialityStitches2", "AllEraseObjects2", "AllBlocks2"};
    static KindNames viewSelectNames = {"AllPencilObjects2", "AllLines3", "AllPolylines3", "AllFloodFills3",
                                        "AllTextObjects2", "AllRectangles3", "AllEllipsesCircles3",
                                        "AllFreeFormShapes3", "AllBackStitches3", "AllSpecialityStitches3",
                                        "AllEraseObjects3", "AllBlocks3"};
    static KindNames viewDeselectNames = {"AllPencilObjects3", "AllLines4", "AllPolylines4", "AllFloodFills4",
                                          "AllTextObjects3", "AllRectangles4", "AllEllipsesCircles4",
                                          "AllFreeFormShapes4", "AllBackStitches4", "AllSpecialityStitches4",
                                          "AllEraseObjects4", "AllBlocks4"};
    // Fills a submenu with one item for each kind. For the Edit menu the caption is the prefix and
    // the plural, such as "Select All Lines"; for the View menu the prefix is not used and the
    // item reads "All Lines". It captures by reference, which is sound because it is called only
    // while CreateMenus runs.
    const auto kindItems = [&](QMenu* menu, const QString& prefix, KindNames& names, bool edit) {
        for (size_t i = 0; i < std::size(kinds); ++i) {
            const Kind& k = kinds[i];
            if (edit && k.Tag == PolyLine)
                continue;
            if (k.SeparatorBefore)
                menu->addSeparator();
            // Only the Edit menu's Select item spells the free-form kind without its hyphen.
            QString plural = k.Plural;
            if (edit && k.Tag == FreeForm && prefix == "Select All ")
                plural = "Free Form Shapes";
            // The Tag is the DisplayType of the kind, so one handler can serve all the items of a
            // submenu and read from the item which objects are meant.
            AddItem(menu, (edit ? prefix : QString("All ")) + plural, names[i], k.Tag);
        }
    };

    FileMenu = MenuBar->addMenu("&File");
    AddItem(FileMenu, "Save Speciality Stitch Library", "SaveSpecialityStitchLibrary1", 0, 11101);
    AddItem(FileMenu, "Save Block Library", "SaveBlockLibrary1", 0, 11101);
    FileMenu->addSeparator();
    AddItem(FileMenu, "Import Stitch Library", "ImportStitchLibrary1", 0, 11101);
    QMenu* exportStitches = FileMenu->addMenu("Export Stitch Library");
    AddItem(exportStitches, "Export Selected Stitches", "ExportSelectedStitches1", 0, 11101);
    AddItem(exportStitches, "Export All Stitches", "ExportAllStitches1", 0, 11101);
    FileMenu->addSeparator();
    AddItem(FileMenu, "Import Block Library", "ImportBlockLibrary1", 0, 11101);
    QMenu* exportBlocks = FileMenu->addMenu("Export Block Library");
    AddItem(exportBlocks, "Export Certain Blocks", "ExportCertainBlocks1", 0, 11101);
    AddItem(exportBlocks, "Export All Blocks", "ExportAllBlocks1", 0, 11101);
    FileMenu->addSeparator();
    connect(AddItem(FileMenu, "Save Project", "SaveProject", 0, 11119), &QAction::triggered, this,
            [this] { SaveProjectClick(); });
    FileMenu->addSeparator();
    connect(AddItem(FileMenu, "Cancel", "Cancel1", 0, 11101), &QAction::triggered, this, [this] { Cancel1Click(); });
    FileMenu->addSeparator();
    connect(AddItem(FileMenu, "Accept and Exit", "Exit1", 0, 11101), &QAction::triggered, this,
            [this] { Exit1Click(); });

    EditMenu = MenuBar->addMenu("&Edit");
    DeleteSelectedItem = AddItem(EditMenu, "Delete Selected Items", "Cut1", 0, 11102);
    DeleteSelectedItem->setStatusTip("Delete Selected Objects - no 'Undo' for this.");
    // Gathers the actions that work on selected objects, so they can be handled as one list. The
    // Deselect submenu joins them further down, as soon as it has been made.
    SelectionItems = {DeleteSelectedItem, AddItem(EditMenu, "Copy", "Copy2", 0, 11102),
                      AddItem(EditMenu, "Mirror Copy", "Mirror2", 0, 11102),
                      AddItem(EditMenu, "Move", "Move2", 0, 11102), AddItem(EditMenu, "Rotate", "Rotate2", 0, 11102)};
    // The Move item is made and named like the others but not shown. MenuItem still finds it, so
    // code that looks for it gets an action and not null.
    MenuItem("Move2")->setVisible(false);
    EditMenu->addSeparator();
    UndoItem = AddItem(EditMenu, "Undo", "Undo1", 0, 11022);
    // The Drawing Tools menu has an Undo item too, but the shortcut is set only on this one. Qt
    // treats a key that belongs to two active actions as ambiguous and triggers neither.
    UndoItem->setShortcut(QKeySequence("Ctrl+Z"));
    connect(UndoItem, &QAction::triggered, this, [this] { UndoClick(); });
    EditMenu->addSeparator();
    connect(AddItem(EditMenu, "Copy Chart Image", "CopyChartImage1", 0, 11103), &QAction::triggered, this,
            [this] { CopyChartImage1Click(); });
    connect(AddItem(EditMenu, "Copy Standard Palette", "CopyDMCPalette1", 0, 11103), &QAction::triggered, this,
            [this] { CopyStandardPaletteClick(); });
    CopyBlendPalette1 = AddItem(EditMenu, "Copy Blend Palette", "CopyBlendPalette1", 0, 11103);
    connect(CopyBlendPalette1, &QAction::triggered, this, [this] { CopyBlendPaletteClick(); });
    connect(AddItem(EditMenu, "Copy Displayed Image", "CopyDisplayedImage1", 0, 11103), &QAction::triggered, this,
            [this] { CopyDisplayedImage1Click(); });
    connect(AddItem(EditMenu, "Copy Background Image", "CopyBackgroundImage1", 0, 11103), &QAction::triggered, this,
            [this] { CopyBackgroundImage1Click(); });
    EditMenu->addSeparator();
    PasteAsBackgroundImage1 = AddItem(EditMenu, "Paste As Background Image", "PasteAsBackgroundImage1", 0, 11104);
    connect(PasteAsBackgroundImage1, &QAction::triggered, this, [this] { PasteAsBackgroundImage1Click(); });
    PasteAsBlock1 = AddItem(EditMenu, "Paste As Block", "PasteAsBlock1", 0, 11104);
    connect(PasteAsBlock1, &QAction::triggered, this, [this] { PasteAsBlock1Click(); });
    platform::PasteItemsFollowClipboard(EditMenu, {PasteAsBackgroundImage1, PasteAsBlock1});
    EditMenu->addSeparator();
    QMenu* select = EditMenu->addMenu("Select");
    // A submenu is shown, hidden or greyed through the action that opens it, so that action is
    // what is kept and named here, not the QMenu.
    EditSelectItem = select->menuAction();
    EditSelectItem->setObjectName("Select2");
    EditSelectItem->setProperty("HelpContext", 11105);
    AddItem(select, "Select Tool", "SelectTool1", 0, 11023);
    select->addSeparator();
    AddItem(select, "Select All", "SelectAll1");
    select->addSeparator();
    kindItems(select, "Select All ", editSelectNames, true);
    QMenu* deselect = EditMenu->addMenu("Deselect");
    EditDeselectItem = deselect->menuAction();
    EditDeselectItem->setObjectName("Deselect2");
    EditDeselectItem->setProperty("HelpContext", 11105);
    SelectionItems.push_back(EditDeselectItem);
    AddItem(deselect, "Deselect All", "DeselectAll1");
    deselect->addSeparator();
    kindItems(deselect, "Deselect All ", editDeselectNames, true);
    connect(EditMenu, &QMenu::aboutToShow, this, [this] { EditMenuPopup(); });

    ViewMenu = MenuBar->addMenu("&View");
    connect(AddItem(ViewMenu, "Zoom 100%", "Zoom1001", 0, 11029), &QAction::triggered, this,
            [this] { Zoom100Click(); });
    QAction* zoomIn = AddItem(ViewMenu, "Zoom In", "ZoomIn1", 0, 11027);
    zoomIn->setShortcut(QKeySequence("Ctrl+I"));
    connect(zoomIn, &QAction::triggered, this, [this] { ZoomIn1Click(); });
    QAction* zoomOut = AddItem(ViewMenu, "Zoom Out", "ZoomOut1", 0, 11028);
    zoomOut->setShortcut(QKeySequence("Ctrl+O"));
    connect(zoomOut, &QAction::triggered, this, [this] { ZoomOut1Click(); });
    connect(AddItem(ViewMenu, "Zoom Minimum Size", "ZoomMinimumSize1"), &QAction::triggered, this,
            [this] { ZoomMinimumSize1Click(); });
    ViewMenu->addSeparator();
    PanImage1 = AddItem(ViewMenu, "Pan Image", "PanImage1");
    PanImage1->setCheckable(true);
    connect(PanImage1, &QAction::triggered, this, [this] { PanImage1Click(); });
    ViewMenu->addSeparator();
    BlendColours1 = AddItem(ViewMenu, "Blended Colour Palette", "BlendColours1", 0, 11106);
    BlendColours1->setCheckable(true);
    connect(BlendColours1, &QAction::triggered, this, [this] { BlendColours1Click(); });
    ViewShowBackgroundItem = AddItem(ViewMenu, "Show Background", "ShowBackground1", 0, 11106);
    ViewShowBackgroundItem->setCheckable(true);
    connect(ViewShowBackgroundItem, &QAction::triggered, this, [this] { ShowBackgroundItemClick(); });
    ViewShowBlockLinksItem = AddItem(ViewMenu, "Show Links Between Blocks", "ShowLinksBetweenBlocks2", 0, 11106);
    ViewShowBlockLinksItem->setCheckable(true);
    connect(ViewShowBlockLinksItem, &QAction::triggered, this, [this] { ShowBlockLinksItemClick(); });
    ShowGrid1 = AddItem(ViewMenu, "Show Grid", "ShowGrid1", 0, 11106);
    ShowGrid1->setCheckable(true);
    connect(ShowGrid1, &QAction::triggered, this, [this] { ShowGrid1Click(); });
    ShowFabric1 = AddItem(ViewMenu, "Show Fabric", "ShowFabric1");
    ShowFabric1->setCheckable(true);
    ShowFabric1->setStatusTip("Toggles Showing the Fabric");
    connect(ShowFabric1, &QAction::triggered, this, [this] { ShowFabric1Click(); });
    DisplayStyleMenu = ViewMenu->addMenu("Display Style");
    DisplayStyleMenu->menuAction()->setObjectName("DisplayStyle1");
    DisplayStyleMenu->menuAction()->setProperty("HelpContext", 11106);
    const char* styles[][2] = {{"Squares (Fast)", "Squares1"},
                               {"Small Squares (Slow)", "SmallSquares1"},
                               {"Stitches (Very Slow)", "Stitches1"},
                               {"5D Diamond (Very Slow)", "N5DDiamond1"},
                               {"Stud Brick (Slow)", "StudBrick1"}};
    // The place in the list is the style's number. It serves as the item's Tag, as the argument of
    // the click handler and as the value compared with DisplayStyle below, so the order of the
    // captions must follow the numbering of the styles.
    for (int32_t style = 0; style < 5; ++style) {
        QAction* item = AddItem(DisplayStyleMenu, styles[style][0], styles[style][1], style);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, style] { Squares1Click(style); });
    }
    // The items are in no action group, so a click on one does not untick the others. The ticks
    // are set from DisplayStyle each time the menu opens, which also brings them into line when
    // the style was changed in some other way.
    connect(DisplayStyleMenu, &QMenu::aboutToShow, this, [this] {
        for (QAction* item : DisplayStyleMenu->actions())
            item->setChecked(item->property("Tag").toInt() == DisplayStyle);
    });
    // The separator is kept in OrderItems with the four commands, so whatever is done to that list
    // as a whole reaches the line above them as well.
    QAction* orderSeparator = ViewMenu->addSeparator();
    OrderItems = {orderSeparator, AddItem(ViewMenu, "Bring to Front", "BringtoFront1", 0, 11107),
                  AddItem(ViewMenu, "Forward One", "ForwardOne1", 0, 11107),
                  AddItem(ViewMenu, "Back One", "BackOne1", 0, 11107),
                  AddItem(ViewMenu, "Send to Back", "SendtoBack1", 0, 11107)};
    ViewMenu->addSeparator();
    // Makes one of the four submenus of View that list the kinds: first "All", then the kinds,
    // then an extra item where one is named. A null caption means no extra item; Hide gets
    // "Selected Objects" and Select gets "Invert Selection". The answer is the action that opens
    // the submenu, which the form keeps.
    const auto kindMenu = [&](const QString& caption, const QString& name, const char* allName, KindNames& names,
                              const char* extraCaption, const char* extraName) {
        QMenu* menu = ViewMenu->addMenu(caption);
        menu->menuAction()->setObjectName(name);
        menu->menuAction()->setProperty("HelpContext", 11108);
        AddItem(menu, "All", allName);
        menu->addSeparator();
        kindItems(menu, "", names, false);
        if (extraCaption) {
            menu->addSeparator();
            AddItem(menu, extraCaption, extraName);
        }
        return menu->menuAction();
    };
    ViewShowItem = kindMenu("Show", "Show1", "All1", showNames, nullptr, nullptr);
    ViewHideItem = kindMenu("Hide", "Hide1", "All2", hideNames, "Selected Objects", "SelectedItems1");
    ViewMenu->addSeparator();
    ViewSelectItem = kindMenu("Select", "Select3", "All3", viewSelectNames, "Invert Selection", "InvertSelection1");
    ViewDeselectItem = kindMenu("Deselect", "Deselect3", "All4", viewDeselectNames, nullptr, nullptr);
    ViewMenu->addSeparator();
    connect(AddItem(ViewMenu, "Count Colours", "CountColours1", 0, 11109), &QAction::triggered, this,
            [this] { CountColours1Click(); });
    ViewMenu->addSeparator();
    connect(AddItem(ViewMenu, "Full Size Mock-up Preview", "Mockup1", 0, 11110), &QAction::triggered, this,
            [this] { Mockup1Click(); });
    connect(ViewMenu, &QMenu::aboutToShow, this, [this] { ViewMenuPopup(); });

    DrawingToolsMenu = MenuBar->addMenu("&Drawing Tools");
    DrawingToolsMenu->menuAction()->setProperty("HelpContext", 11008);
    AddItem(DrawingToolsMenu, "Pencil Tool", "Pencil1", 0, 11002);
    AddItem(DrawingToolsMenu, "Colour Picker", "EyeDropper1", 0, 11003);
    AddItem(DrawingToolsMenu, "Line Tool", "Line1", 0, 11004);
    AddItem(DrawingToolsMenu, "Polyline Tool", "PolylineTool1", 0, 11005);
    AddItem(DrawingToolsMenu, "Flood Fill", "FloodFill1", 0, 11006);
    AddItem(DrawingToolsMenu, "Replace Colour", "ReplaceColour1", 0, 11007);
    DrawingToolsMenu->addSeparator();
    AddItem(DrawingToolsMenu, "Text", "Text1", 0, 11010);
    AddItem(DrawingToolsMenu, "Font", "Font1", 0, 11011);
    DrawingToolsMenu->addSeparator();
    AddItem(DrawingToolsMenu, "Rectangle", "Rectangle1", 0, 11014)->setIcon(MenuPicture(41));
    AddItem(DrawingToolsMenu, "Ellipse/Circle", "Ellipse1", 0, 11015)->setIcon(MenuPicture(42));
    AddItem(DrawingToolsMenu, "Free-Form Shape", "FreeForm1", 0, 11016)->setIcon(MenuPicture(46));
    QMenu* backStitches = DrawingToolsMenu->addMenu("Back Stitches");
    backStitches->menuAction()->setObjectName("BackStitches1");
    AddItem(backStitches, "Draw Back Stitches", "BackStitches2", 0, 11017);
    connect(AddItem(backStitches, "Auto-Outline Area", "NAutoOutlineArea1", 0, 11017), &QAction::triggered, this,
            [this] { NAutoOutlineArea1Click(); });
    backStitches->addSeparator();
    SnapIntervalMenu = backStitches->addMenu("Snap Interval");
    SnapIntervalMenu->menuAction()->setObjectName("SnapInterval1");
    const char* snaps[] = {"Every Quarter Stitch", "Every Half Stitch", "Every Whole Stitch"};
    // The Tags 0 to 2 are the values of SnapInterval and the range FormCreate clamps the stored
    // setting to. The names run from SnapInterval2 to SnapInterval4, because SnapInterval1 is
    // already the name of the submenu itself.
    for (int32_t i = 0; i < 3; ++i) {
        QAction* item = AddItem(SnapIntervalMenu, snaps[i], QString("SnapInterval%1").arg(i + 2), i);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, i] { ChangeSnap(i); });
    }
    connect(SnapIntervalMenu, &QMenu::aboutToShow, this, [this] { SnapInterval1Click(); });
    QMenu* speciality = DrawingToolsMenu->addMenu("Speciality Stitches");
    speciality->menuAction()->setObjectName("SpecialityStitches1");
    AddItem(speciality, "Draw Speciality Stitch", "AddSpecialityStitch1", 0, 11018);
    AddItem(speciality, "Select Speciality Stitch to Draw", "SpecialityStitchSelect", 0, 11018);
    QMenu* blockLibrary = DrawingToolsMenu->addMenu("Block Library");
    blockLibrary->menuAction()->setObjectName("BlockLibrary1");
    AddItem(blockLibrary, "Draw Block Library Item", "DrawBlockLibraryItem1", 0, 11033);
    AddItem(blockLibrary, "Select Block Library Item to Draw", "SelectBlockLibraryItem1", 0, 11033);
    QMenu* lineWidth = DrawingToolsMenu->addMenu("Line Width");
    lineWidth->menuAction()->setObjectName("LineWidth1");
    // The Tag is the width itself, so the numbers are 1, 2 and 4 and not the item's place in the
    // menu.
    AddItem(lineWidth, "One Stitch/ Thread", "OneStitch1", 1, 11019)->setIcon(MenuPicture(36));
    AddItem(lineWidth, "Two Stitches/ Threads", "TwoStitches1", 2, 11019)->setIcon(MenuPicture(37));
    AddItem(lineWidth, "Four Stitches/ Threads", "FourStitches1", 4, 11019)->setIcon(MenuPicture(38));
    AddItem(DrawingToolsMenu, "Fill Shape", "FillShape1", 0, 11020);
    DrawingToolsMenu->addSeparator();
    // 45 stands for mirroring and 46 for flipping. The two whole-image items below hand the same
    // numbers to their handler, so both pairs have to stay in step.
    AddItem(DrawingToolsMenu, "Mirror Area", "MirrorArea1", 45, 11032);
    AddItem(DrawingToolsMenu, "Flip Area", "FlipArea1", 46, 11032);
    connect(AddItem(DrawingToolsMenu, "Mirror Whole Image", "MirrorWholeImage1", 45), &QAction::triggered, this,
            [this] { MirrorWholeImage1Click(45); });
    connect(AddItem(DrawingToolsMenu, "Flip Whole Image", "FlipWholeImage1", 46), &QAction::triggered, this,
            [this] { MirrorWholeImage1Click(46); });
    DrawingToolsMenu->addSeparator();
    connect(AddItem(DrawingToolsMenu, "Undo", "Undo2", 0, 11022), &QAction::triggered, this, [this] { UndoClick(); });
    AddItem(DrawingToolsMenu, "Select", "Select1", 0, 11023);
    AddItem(DrawingToolsMenu, "Erase Tool", "Erase1", 0, 11024);
    AddItem(DrawingToolsMenu, "Create Block", "Block1", 0, 11025);
    DrawingToolsMenu->addSeparator();
    CollapseAllEditsintoOneBlock1 = AddItem(DrawingToolsMenu, "Collapse All Edits into One Block",
                                            "CollapseAllEditsintoOneBlock1", 0, 11031);
    connect(CollapseAllEditsintoOneBlock1, &QAction::triggered, this, [this] { CollapseAllEditsintoOneBlock1Click(); });
    // Collapsing is offered from three entries in the display list upwards: with 2 the item is
    // grey, with 3 it can be used. The test runs each time the menu opens, so it goes by the list
    // as it is then.
    connect(DrawingToolsMenu, &QMenu::aboutToShow, this,
            [this] { CollapseAllEditsintoOneBlock1->setEnabled(DisplayList.size() > 2); });

    SettingsMenu = MenuBar->addMenu("&Settings");
    SettingsMenu->menuAction()->setProperty("HelpContext", 11111);
    QAction* deselectAfter = AddItem(SettingsMenu, "Deselect After Operation", "DeselectafterOperation1", 0, 11111);
    deselectAfter->setCheckable(true);
    // Qt changes the tick of a checkable item by itself when it is clicked; this changes the
    // setting behind it. RegenerateObject reads the setting to decide whether the objects it has
    // worked on stay selected.
    connect(deselectAfter, &QAction::triggered, this, [this] { DeselectAfterOperation = !DeselectAfterOperation; });
    QAction* showBackground2 = AddItem(SettingsMenu, "Show Background", "ShowBackground2", 0, 11111);
    showBackground2->setCheckable(true);
    connect(showBackground2, &QAction::triggered, this, [this] { ShowBackgroundItemClick(); });
    RulerUnitsMenu = SettingsMenu->addMenu("Ruler and Grid Settings");
    RulerUnitsMenu->menuAction()->setObjectName("RulerUnits1");
    const char* units[][2] = {{"Units: Stitches", "Stitches2"}, {"Units: Centimetres", "Centimetres1"},
                              {"Units: Inches", "Inches1"}};
    // The place in the list is the unit's number, which goes into the Tag and to the click
    // handler, so the captions must stay in the order of the unit numbers.
    for (int32_t unit = 0; unit < 3; ++unit) {
        QAction* item = AddItem(RulerUnitsMenu, units[unit][0], units[unit][1], unit);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, unit] { RulerUnitItemClick(unit); });
    }
    RulerUnitsMenu->addSeparator();
    ShowGridLineEvery5Units1 = AddItem(RulerUnitsMenu, "Show Grid Line Every 5 Units", "ShowGridLineEvery5Units1");
    ShowGridLineEvery5Units1->setCheckable(true);
    connect(ShowGridLineEvery5Units1, &QAction::triggered, this, [this] { ShowGridLineEvery5Units1Click(); });
    ShowGridLineEveryUnit1 = AddItem(RulerUnitsMenu, "Show Grid Line Every Unit", "ShowGridLineEveryUnit1");
    ShowGridLineEveryUnit1->setCheckable(true);
    connect(ShowGridLineEveryUnit1, &QAction::triggered, this, [this] { ShowGridLineEveryUnit1Click(); });
    connect(RulerUnitsMenu, &QMenu::aboutToShow, this, [this] { RulerUnitsClick(); });
    QAction* diagonals = AddItem(SettingsMenu, "Flood Fill - Fill Diagonals too", "FloodFillFillDiagonalstoo1");
    diagonals->setCheckable(true);
    QAction* outlineDiagonals =
        AddItem(SettingsMenu, "Auto-Outline - Consider Diagonals too", "AutoOutlineConsiderDiagonalstoo1");
    outlineDiagonals->setCheckable(true);
    // Flood fill and auto-outline share one setting: a click on either item turns over the same
    // flag in Tools.
    for (QAction* item : {diagonals, outlineDiagonals})
        connect(item, &QAction::triggered, this, [this] { Tools.FillDiagonals = !Tools.FillDiagonals; });
    QAction* links = AddItem(SettingsMenu, "Show Links Between Blocks", "ShowLinksBetweenBlocks1", 0, 11111);
    links->setCheckable(true);
    connect(links, &QAction::triggered, this, [this] { ShowBlockLinksItemClick(); });
    AddItem(SettingsMenu, "Fill Shapes", "FillShapes1", 0, 11113)->setCheckable(true);
    AddItem(SettingsMenu, "Continuous Back Stitch Drawing", "ContinuousBackStitches1", 0, 11017)->setCheckable(true);
    AddItem(SettingsMenu, "Speciality Stitches - Use Default Colours", "SpecialityStitchesUseDefCols1", 0, 11018)
        ->setCheckable(true);
    connect(AddItem(SettingsMenu, "Change Fabric Colour", "ChangeFabricColour1"), &QAction::triggered, this,
            [this] { ChangeFabricColour1Click(); });
    SettingsMenu->addSeparator();
    QMenu* antiAlias = SettingsMenu->addMenu("Anti Alias Colours");
    antiAlias->menuAction()->setObjectName("AntiAliasing1");
    antiAlias->menuAction()->setProperty("HelpContext", 11114);
    // One item of each group is ticked: a click on the ticked one keeps it.
    auto* antiAliasModes = new QActionGroup(antiAlias);
    const char* antiAliasItems[][3] = {
        {"None", "None1", "No attempt to eliminate jagged edges"},
        {"Standard Colours Only", "StandardColoursOnly1", "Use onlt DMC Colours to eliminate Jagged Edges"},
        {"Standard and Blended Threads", "StandardandBlendedThreads1", "Get the smoothest edges possible."}};
    // The mode number is the place in the table and becomes the Tag. The third column is the
    // status tip, which appears in the status bar while the item is under the pointer.
    for (int32_t mode = 0; mode < 3; ++mode) {
        QAction* item = AddItem(antiAlias, antiAliasItems[mode][0], antiAliasItems[mode][1], mode, 11114);
        item->setStatusTip(antiAliasItems[mode][2]);
        item->setCheckable(true);
        antiAliasModes->addAction(item);
    }
    AddItem(SettingsMenu, "Set # of Colour Space Divisions", "SetColourSpaceDivisions1", 0, 11114);
    QMenu* sampling = SettingsMenu->addMenu("Subspace Sampling");
    sampling->menuAction()->setObjectName("SubspaceSampling1");
    sampling->menuAction()->setProperty("HelpContext", 11114);
    auto* samplings = new QActionGroup(sampling);
    // The Tag holds the sampling factor itself, 0, 2 or 4, and not the item's place in the list.
    for (const auto& [caption, name, factor] : {std::tuple{"0 (Low Quality)", "N0LowQuality1", 0},
                                                {"2x (Medium Quality)", "N2xMediumQuality1", 2},
                                                {"4x (High Quality)", "N4xHighQuality1", 4}}) {
        QAction* item = AddItem(sampling, caption, name, factor);
        item->setCheckable(true);
        samplings->addAction(item);
    }
    SettingsMenu->addSeparator();
    connect(AddItem(SettingsMenu, "Change Image Size", "ChangeImageSize1", 0, 11115), &QAction::triggered, this,
            [this] { ChangeImageSize1Click(); });
    SettingsMenu->addSeparator();
    QMenu* stitchLibrary = SettingsMenu->addMenu("Speciality Stitch Library");
    stitchLibrary->menuAction()->setObjectName("SpeciallityStitchLibrary1");
    stitchLibrary->menuAction()->setProperty("HelpContext", 11117);
    AddItem(stitchLibrary, "Create Speciality Stitch Library Item", "CreateSpecialityStitch1", 0, 11116);
    AddItem(stitchLibrary, "Delete Speciality Stitch from Library", "DeleteSpecialityStitch1");
    QMenu* blocks = SettingsMenu->addMenu("Block Library");
    blocks->menuAction()->setObjectName("BlockLibrary2");
    AddItem(blocks, "Add Block to Library", "AddBlocktoLibrary1");
    AddItem(blocks, "Delete Block from Library", "DeleteBlockfromLibrary1");
    blocks->addSeparator();
    AddItem(blocks, "Automatically Link Library Blocks", "LinkLibraryBlocks1")->setCheckable(true);

    HelpMenu = MenuBar->addMenu("&Help");
    HelpMenu->menuAction()->setProperty("HelpContext", 11118);
    // The What's This? items count from 0, so -1 cannot be mistaken for one of them: it asks for
    // help without naming a tool.
    connect(AddItem(HelpMenu, "Help", "Help2", 0, 11118), &QAction::triggered, this, [this] { PointHelpClick(-1); });

    CreatePicturePopupMenu();
}

// ---- Hand-over

int32_t TImageEditorForm::HighestItemNumber() const
{
    // Scans the display list and the object lists for the largest number in use, starting from 0,
    // which is also the answer when they are all empty. BackStitches is left out, since
    // InitialiseEditor uses the result to give the back stitches new numbers above all the rest.
    int32_t highest = 0;
    const auto take = [&](const auto& list) {
        for (const auto& item : list)
            highest = std::max(highest, item.ItemNumber);
    };
    take(DisplayList);
    take(PointList);
    take(FloodFillList);
    take(TextList);
    take(LineList);
    take(PolyLineList);
    take(EraseList);
    take(RectangleList);
    take(CircleList);
    take(FreeFormList);
    take(BlockList);
    return highest;
}

void TImageEditorForm::SetFabricCount(int32_t count)
{
    // A count of 0 or less would divide by zero: such a chart is taken as 14-count.
    FabricCount = count > 0 ? count : 14;
    ActualSizeZoom = FabricCountZoom(ScreenPixelsPerInch, FabricCount);
    Zoom = ActualSizeZoom;
    // Before the layout is ready only the count and the zoom are set. The picture follows later,
    // when InitialiseEditor draws it.
    if (LayoutReady)
        RedrawImage();
}

// Prepares the editor for the chart in hand, so the pictures, palettes and object lists must be
// filled before it runs. It draws the palettes, numbers the back stitches and gives each a display
// entry, sets zoom and layout, fits the libraries' colours to the palette and draws. Each run adds
// display entries for all back stitches, so the list must not still hold those of an earlier run.
void TImageEditorForm::InitialiseEditor()
{
    DrawPalettes();
    FontHeightComboBox->setCurrentText("12");

    // The numbers must lie above every one in use, as an item number is what ties a display entry
    // to its object. With a highest number of 7 and three back stitches they become 8, 9 and 10.
    const int32_t highest = HighestItemNumber();
    for (size_t k = 0; k < BackStitches.size(); ++k) {
        BackStitchData& b = BackStitches[k];
        b.ItemNumber = highest + 1 + int32_t(k);
        displaylist entry;
        entry.ItemNumber = b.ItemNumber;
        entry.DisplayType = DisplayType::BackStitch;
        entry.Selected = false;
        entry.Visible = true;
        entry.UndoName = "Add BackStitch " + std::to_string(b.ItemNumber);
        entry.Area = BackStitchBox(b);
        DisplayList.push_back(entry);
    }
    // For a highest number of 7 and three back stitches this gives 7 + 3 + 2 = 12: the last number
    // given out is 10, and 11 stays unused.
    NextItemNumber = highest + int32_t(BackStitches.size()) + 2;
    // The index leads from an item number to its list and place. It is rebuilt once all the new
    // entries are in, for until then it knows nothing of the back stitches.
    RebuildIdIndex();

    ActualSizeZoom = ActualSizeZoomFor(ScreenPixelsPerInch, Stitching.FabricCount, Stitching.HolesSkipped);
    Zoom = ActualSizeZoom;
    DisplayStyle = 0;
    UpdateScrollBars();
    LayoutReady = true;
    // Lays the controls out for the new zoom. The drawing waits for RedrawImage at the end, when
    // the library colours have been settled as well.
    FormResize();
    Tools.ContinuousBackStitches = true;

    // Library entries drawn only in palette colours can use their own colours.
    for (librarydata& item : StitchLibrary.SpecialityStitchLibrary) {
        // An entry passes when each of its stitches has a colour that is found exactly in the
        // standard palette; an entry without stitches passes too. The mark is only ever cleared
        // here: an entry with a foreign colour keeps the value it was loaded with.
        const bool inPalette = std::all_of(item.Stitches.begin(), item.Stitches.end(), [&](const stitch& s) {
            return std::any_of(StandardPalette.begin(), StandardPalette.end(),
                               [&](const DMCColourData& t) { return t.Colour == s.StitchColour; });
        });
        if (inPalette)
            item.ColoursOutsidePalette = 0;
    }
    // Asked after the loop, so that the answer can take in the marks just cleared.
    Tools.UseDefaultStitchColours = StitchLibrary.DefaultStitchColoursAvailable();
    // Moves every pixel of the library blocks to the nearest colour the palette has. Entries made
    // with blended colours may also land on a blend, the others only on a standard colour. Without
    // a standard palette there is nothing to match against, so the colours stay as loaded. This
    // changes the library in memory and does not write its file.
    if (!StandardPalette.empty())
        for (blocklibrary& entry : BlockLibraryFile.BlockLibrary)
            for (transpixel& p : entry.Block.Points)
                p.Colour = entry.UseBlendedColours ? NearestStandardOrBlendColour(p.Colour)
                                                   : NearestStandardColour(p.Colour);

    RedrawImage();
    MarkUsedColours();
    // Has to come last. The steps above raise NextItemNumber for the back stitches, and marking
    // any earlier would make a chart just opened look changed and bring up the question on
    // closing.
    MarkChangesHandedOver();
}

bool TImageEditorForm::HasUnacceptedChanges() const
{
    // Every new object takes an id; every other change writes the undo log.
    return NextItemNumber != handedOverNextItem_ || UndoLog != handedOverLog_;
}

void TImageEditorForm::MarkChangesHandedOver()
{
    // HasUnacceptedChanges compares the present values with these two copies, so both have to be
    // taken at the same moment.
    handedOverLog_ = UndoLog;
    handedOverNextItem_ = NextItemNumber;
}

std::vector<BackStitchData> TImageEditorForm::BackStitchesWithSpecialityStitches() const
{
    // Works on a copy, so the editor's own list stays as it is until Exit1Click takes the result
    // over. Each stitch of each placed library item becomes an ordinary back stitch at the end of
    // the list.
    std::vector<BackStitchData> stitches = BackStitches;
    for (const libraryreference& placed : LibraryReferences) {
        const librarydata* item = StitchLibrary.Item(placed.LibraryNumber);
        // A placed item whose library entry can no longer be found adds nothing, and the others
        // are still handed over.
        if (!item)
            continue;
        for (const stitch& s : item->Stitches) {
            // Library stitches are measured from the item's top-left corner, so the place of the
            // item is added to them: with Left at 10 a StartX of 2 becomes 12. The item's own
            // colour replaces that of the stitch only where UseOwnColour is exactly 1. The item
            // number 0 shows that the stitch has no entry in the display list.
            BackStitchData b;
            b.StartX = float(placed.Area.Left + s.StartX);
            b.StartY = float(placed.Area.Top + s.StartY);
            b.EndX = float(placed.Area.Left + s.EndX);
            b.EndY = float(placed.Area.Top + s.EndY);
            b.Colour = placed.UseOwnColour == 1 ? placed.OwnColour : s.StitchColour;
            b.NumberOfThreads = s.NumberOfThreads;
            b.ThreadIndex = 0;
            b.ItemNumber = 0;
            stitches.push_back(b);
        }
    }
    return stitches;
}

void TImageEditorForm::Exit1Click()
{
    // Asked before the placed stitches are handed over, so that Cancel leaves them placed.
    if (!SaveLibrariesFirst())
        return;
    // The owner takes the work in while the window is open: where it cannot,
    // it has said why, and the editor stays as it was. (The objects are the
    // owner's meanwhile: nothing of the editor's own reads them then.)
    if (owner_) {
        // MarkUsedColours runs from this timer and would read the objects while they are the
        // owner's, so the timer rests during the call. It starts again only if the owner refuses
        // and it was running before; after a success the window closes and it stays stopped.
        const bool marking = UsedColoursTimer && UsedColoursTimer->isActive();
        if (marking)
            UsedColoursTimer->stop();
        if (!owner_->AcceptImageEditorWork(*this)) {
            if (marking)
                UsedColoursTimer->start();
            return;
        }
    }
    // Done only after the owner has accepted, so a refusal leaves the speciality stitches placed
    // and editable. The references are then cleared, because they are now part of BackStitches and
    // a second merge would add the same stitches again.
    BackStitches = BackStitchesWithSpecialityStitches();
    LibraryReferences.clear();
    // Calls the base class directly. The form's own done would go through SaveLibrariesFirst
    // again, which has already been answered above.
    QDialog::done(platform::mrOk);
}

void TImageEditorForm::Cancel1Click() { done(platform::mrCancel); }

// FormKeyDown answers true when the tools had a use for the key, and the window then stays open.
// Otherwise reject leads to done with the result Rejected, so changes not yet accepted are still
// asked about.
void TImageEditorForm::EscapePressed()
{
    // Escape ends the operation under way and the tool chosen; with neither
    // it closes the window as the close box does, as in the other editors.
    if (!Tools.FormKeyDown(Qt::Key_Escape))
        reject();
}

void TImageEditorForm::done(int result)
{
    // The close box and Escape end the editor as Cancel does: what was drawn
    // is not dropped without a question.
    if (result == QDialog::Rejected && HasUnacceptedChanges()) {
        // Cancel keeps the window open. Yes goes the way of Accept and Exit, which closes the
        // window itself or leaves it open where the owner refuses, so nothing more may happen here
        // after it. No falls through and closes without handing the work over.
        const int answer = platform::AskToAcceptChanges("Image Editor");
        if (answer == platform::IDCANCEL)
            return;
        if (answer == platform::IDYES) {
            Exit1Click();
            return;
        }
    }
    // Also reached when nothing was changed in the chart, as the libraries are asked about
    // separately. A false answer keeps the window open.
    if (SaveLibrariesFirst())
        QDialog::done(result);
}

void TImageEditorForm::SaveProjectClick()
{
    // The editor itself does not write the project: the owner does, and without one there is
    // nothing to save to. The used colours are marked again in either case.
    if (owner_)
        owner_->SaveProjectFromImageEditor(*this);
    MarkUsedColours();
}

platform::Bitmap TImageEditorForm::ComposeAtStitchScale(bool withBase) const
{
    // Draws on a copy of the base picture, or on a new bitmap of the same size when only the
    // objects are wanted, so BasePicture stays as it is. The settings are the painter's defaults,
    // so the zoom, pan and display style of the view have no part in the result.
    platform::Bitmap composed = withBase ? BasePicture : platform::Bitmap(BasePicture.Width(), BasePicture.Height());
    PaintSettings settings;
    ObjectPainter painter(*this, &StitchLibrary, settings, composed);
    painter.DrawObjects();
    return composed;
}

void TImageEditorForm::FreeWorkingPictures()
{
    // Swapping with an empty vector gives back the vector's own storage too, which clear() would
    // keep. With the view's picture empty as well, resizeEvent no longer redraws, so the memory is
    // not taken again by a mere change of size.
    std::vector<platform::Bitmap>().swap(UndoBitmaps);
    PanPicture = platform::Bitmap();
    EditorPicture->Picture = platform::Bitmap();
}

platform::Bitmap TImageEditorForm::BakedPicture() const
{
    // Draws the objects with the settings of the view, but at zoom 1, without pan and with
    // DisplayCanvas off, so the result does not depend on where the user has scrolled or zoomed
    // to. It works on a copy, while BakeObjects below draws into BasePicture itself.
    platform::Bitmap baked = BasePicture;
    PaintSettings settings = ViewPaintSettings();
    settings.Zoom = 1;
    settings.PanX = settings.PanY = 0;
    settings.DisplayCanvas = false;
    ObjectPainter painter(*this, &StitchLibrary, settings, baked);
    painter.DrawObjects();
    return baked;
}

void TImageEditorForm::BakeObjects()
{
    // Zoom and pan are set on the form and not put back, since DrawObjects is given no settings of
    // its own. Afterwards the objects are part of BasePicture, but their lists are not emptied
    // here: a caller that goes on drawing has to deal with both.
    Zoom = 1;
    PanX = 0;
    PanY = 0;
    DrawObjects(BasePicture, false);
}

void TImageEditorForm::NAutoOutlineArea1Click()
{
    // The operation under way is ended and the buttons are released while the old tool mode still
    // holds; only then does the new mode begin. This command comes from a menu and has no tool
    // button of its own to press down.
    CancelCurrentOperation();
    ReleaseToolButtons();
    Tools.ToolMode = 48;
    SetViewCursor("AUTOOUTLINE");
    Tools.StartNewObject = false;
}

// ---- Tool state

void TImageEditorForm::SetViewCursor(const QString& name)
{
    EditorPicture->setCursor(name.isEmpty() ? QCursor(Qt::ArrowCursor) : platform::NamedCursor(name));
}

void TImageEditorForm::CancelCurrentOperation() { Tools.CancelCurrentOperation(); }

void TImageEditorForm::FinishCurrentOperation() { Tools.FinishCurrentOperation(); }

void TImageEditorForm::ReleaseToolButtons()
{
    Tools.ReleaseToolButtons();
    // The leading :: is needed: inside the class plain ToolButton is the method that looks up a
    // button, while here the global type of that name is meant.
    ToolSurface.SetToolButtonDown(::ToolButton::Eyedropper, false);
}

// The :: reaches the free function of the same name. Without it the compiler would find only this
// method, which hides it. The method adds the form's block list to the arguments; SetBlockLink
// below passes on the whole form in the same way.
void TImageEditorForm::ApplyBlockTransform(int index, int32_t id) { ::ApplyBlockTransform(BlockList, index, id); }

void TImageEditorForm::SetBlockLink(int32_t id, bool linked, int32_t master) { ::SetBlockLink(*this, id, linked, master); }

void TImageEditorForm::ShowShapeFill(bool filled)
{
    if (QToolButton* button = ToolButton("FillShapeButton")) {
        // setChecked sends signals as a change by the user does. They are blocked while the button
        // is only being brought into line with a setting that has already changed, so no handler
        // turns it over again.
        const QSignalBlocker blocker(button);
        button->setChecked(filled);
    }
    // The shape tools show whether the shapes they draw will be filled.
    for (const ShapeToolPicture& shape : ShapeToolPictures()) {
        // A tool button and its menu item share one picture: with filled false the rectangle shows
        // 15 instead of 41 in both places. Each is checked for null, so this can run before the
        // menus have been made.
        const QIcon picture = MenuPicture(filled ? shape.Filled : shape.Outlined);
        if (QToolButton* button = ToolButton(shape.Button))
            button->setIcon(picture);
        if (QAction* item = MenuItem(shape.MenuItem))
            item->setIcon(picture);
    }
}

void TImageEditorForm::ShowLineWidth(int32_t width)
{
    // Presses the button for this width and then renews the hints of the line, rectangle and
    // ellipse tools, whose wording comes from Tools. The three buttons must exist by now, as
    // SetHint uses its widget without a check.
    ToolSurface.SetLineWidthButtons(width);
    SetHint(ToolButton("LineButton"), Tools.LineButtonHint());
    SetHint(ToolButton("RectangleButton"), Tools.RectangleButtonHint());
    SetHint(ToolButton("CircleButton"), Tools.CircleButtonHint());
}

void TImageEditorForm::SetElasticBandStart(QPoint stitch)
{
    // Keeps the same point twice: in stitches, and in view pixels for the rubber band. The pixels
    // are worked out once, here, so they go with the view as it is at this moment.
    Tools.MouseDownPoint = stitch;
    Tools.RubberBandStart = StitchToView(stitch.x(), stitch.y());
}

// ---- Stitch generation

StitchGenerator TImageEditorForm::Generator()
{
    // Made new for each use, so it works with the anti-alias mode and sampling in force at that
    // moment. The two functions let it match colours against the form's palettes, the standard one
    // alone or with the blends. They hold a pointer to the form, so a generator must not outlive
    // it.
    return StitchGenerator(
        *this, GeneratorSettings{AntiAliasMode, Sampling}, [this](int32_t c) { return NearestStandardColour(c); },
        [this](int32_t c) { return NearestStandardOrBlendColour(c); });
}

namespace {
template <class List> bool Holds(const List& list, int index, int32_t id)
{
    // Guards against an index that no longer fits its list, as can happen after objects have been
    // removed or moved. A negative index, one past the end, or a place now taken by another object
    // gives false, and the Generate methods then leave the list alone. The sign is tested before
    // the cast, which would turn -1 into a huge number.
    return index >= 0 && size_t(index) < list.size() && list[size_t(index)].ItemNumber == id;
}
} // namespace

// Replaces the object's stored stitches with ones worked out anew from its shape and the settings
// now in force. Neither undo nor drawing is dealt with here, so the caller saves the old contents
// first and redraws afterwards, as RegenerateObject does. The five methods below do the same for
// their own kinds.
void TImageEditorForm::GenerateLineStitches(int index, int32_t id)
{
    if (Holds(LineList, index, id))
        LineList[size_t(index)].Points = Generator().Line(LineList[size_t(index)]);
}

void TImageEditorForm::GeneratePolyLineStitches(int index, int32_t id)
{
    if (Holds(PolyLineList, index, id))
        PolyLineList[size_t(index)].Points = Generator().PolyLine(PolyLineList[size_t(index)]);
}

void TImageEditorForm::GenerateFreeFormStitches(int index, int32_t id)
{
    if (Holds(FreeFormList, index, id))
        FreeFormList[size_t(index)].Points = Generator().FreeForm(FreeFormList[size_t(index)]);
}

void TImageEditorForm::GenerateTextStitches(int index, int32_t id)
{
    if (Holds(TextList, index, id))
        TextList[size_t(index)].Points = Generator().Text(TextList[size_t(index)]);
}

void TImageEditorForm::GenerateRectangleStitches(int index, int32_t id)
{
    if (Holds(RectangleList, index, id))
        RectangleList[size_t(index)].Points = Generator().Rectangle(RectangleList[size_t(index)]);
}

void TImageEditorForm::GenerateCircleStitches(int index, int32_t id)
{
    if (Holds(CircleList, index, id))
        CircleList[size_t(index)].Points = Generator().Circle(CircleList[size_t(index)]);
}

// Works out the stitches of all selected and visible objects of one kind anew, under a single undo
// title. Only the six kinds with a title are regenerated. For any other kind the lists stay
// untouched, but the operation under way is still cancelled, the tool buttons are released and the
// picture is redrawn.
void TImageEditorForm::RegenerateObject(int32_t kind)
{
    // The loop below finds each object's place through XRef, so the index has to match the lists
    // as they are now.
    RebuildIdIndex();
    CancelCurrentOperation();
    const char* title = nullptr;
    switch (kind) {
    case DisplayType::Line: title = "Regenerate Selected Line(s)"; break;
    case DisplayType::PolyLine: title = "Regenerate Selected Polyline(s)"; break;
    case DisplayType::Text: title = "Regenerate Selected Text"; break;
    case DisplayType::Rectangle: title = "Regenerate Selected Rectangles"; break;
    case DisplayType::Circle: title = "Regenerate Selected Ellipses/Circles"; break;
    case DisplayType::FreeForm: title = "Regenerate Selected Free-Form Shapes"; break;
    default: break;
    }
    if (title) {
        // The title is written first and the recording of titles is then switched off, so that the
        // steps for single objects add none of their own. It is switched on again after the loop;
        // left off, later operations would go into the undo log without a title.
        AddUndoTitle(title);
        RecordUndoTitles = false;
        for (size_t i = 0; i < DisplayList.size(); ++i) {
            // A copy, not a reference: its kind and number hold good whatever the calls below do
            // to the display list.
            const displaylist entry = DisplayList[i];
            if (!entry.Selected || !entry.Visible || entry.DisplayType != kind || entry.ItemNumber < 0 ||
                size_t(entry.ItemNumber) >= XRef.size() || XRef[size_t(entry.ItemNumber)].DisplayType != kind)
                continue;
            // From here the number is known to lie within XRef, and the display entry and the
            // index agree on the kind. The range is tested before XRef is read, as the tests stop
            // at the first one that settles the matter.
            const int32_t id = entry.ItemNumber;
            const int index = XRef[size_t(id)].ItemIndex;
            switch (kind) {
            // In each case the old contents are saved before the new stitches take their place.
            // The other way round the undo log would hold the new stitches, and undoing would
            // change nothing.
            case DisplayType::Line: SaveLineContentsForUndo(id); GenerateLineStitches(index, id); break;
            case DisplayType::PolyLine: SavePolyLineContentsForUndo(id); GeneratePolyLineStitches(index, id); break;
            case DisplayType::Text: SaveTextContentsForUndo(id); GenerateTextStitches(index, id); break;
            case DisplayType::Rectangle: SaveRectangleContentsForUndo(id); GenerateRectangleStitches(index, id); break;
            case DisplayType::Circle: SaveCircleContentsForUndo(id); GenerateCircleStitches(index, id); break;
            case DisplayType::FreeForm: SaveFreeFormContentsForUndo(id); GenerateFreeFormStitches(index, id); break;
            default: break;
            }
            RefreshDisplayItem(id);
            if (DeselectAfterOperation) {
                // Writes a record such as "Select,12," before the object is deselected, so that
                // undoing the operation can select it again along with its old stitches. The flag
                // is changed in the list itself, since entry is only a copy.
                AddUndoRecord("Select," + std::to_string(id) + ",");
                DisplayList[i].Selected = false;
            }
        }
        RecordUndoTitles = true;
    }
    // Leaves the editor with the normal cursor, no object begun and no tool button down, whether
    // or not anything was regenerated.
    SetViewCursor("TARGET");
    Tools.StartNewObject = false;
    ReleaseToolButtons();
    RedrawImage();
}

// ---- Events

bool TImageEditorForm::eventFilter(QObject* watched, QEvent* event)
{
    // Sees the events of the form and of its controls before they do. Returning true ends an event
    // here; a break passes it to the base class and then to the control it was meant for.
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            // F1 opens the page of the control with the focus, or the editor's first page.
            const QVariant context = watched->property("HelpContext");
            FormHelp(context.isValid() ? context.toInt() : 11001);
            return true;
        }
        // The form sees every key first and passes it on; Escape is the
        // form's alone (it may close the window).
        if (static_cast<QWidget*>(watched)->window() == this && watched != this) {
            // Only keys for the controls inside the window come here. Those for the form itself go
            // to keyPressEvent, which in turn leaves out keys that belong to a focused control.
            // After FormKeyDown the key still goes on to its control, so typing in a box keeps
            // working.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                EscapePressed();
                return true;
            }
            FormKeyDown(static_cast<QKeyEvent*>(event)->key());
        }
        break;
    case QEvent::StatusTip:
        // Qt sends this event when the pointer rests on a menu item. A QDialog has no status bar
        // of its own to answer it, so the text is put into the editor's bar here.
        ShowHintInStatusBar(static_cast<QStatusTipEvent*>(event)->tip());
        break;
    case QEvent::ContextMenu:
        // A greyed tool button (a library tool while its library is empty)
        // takes its right-click without a word: its What's This? shows all the same.
        // From the keyboard (the Menu key, Shift+F10) a tool button's menu
        // opens on the button itself, whatever point the key's event names
        // (the desktop's may name one of the window's, not the button's).
        if (auto* button = qobject_cast<QToolButton*>(watched);
            button && button->contextMenuPolicy() == Qt::CustomContextMenu &&
            (!button->isEnabled() || (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard &&
                                      ToolButton(button->objectName()) == button))) {
            // The menu is prepared for this button first, as all the buttons share it. From the
            // keyboard it opens at the button's centre, from the mouse at the pointer. Returning
            // true keeps the button from opening it a second time.
            const auto* menu = static_cast<QContextMenuEvent*>(event);
            WhatsThisMenuPopup(button);
            WhatsThisMenu->popup(menu->reason() == QContextMenuEvent::Keyboard ? button->mapToGlobal(button->rect().center())
                                                                                : menu->globalPos());
            return true;
        }
        break;
    case QEvent::Enter:
        // The undo button's handler runs before the status tip is read below, so a hint it changes
        // is already the one shown in the status bar.
        if (watched == ToolButton("UndoButton"))
            UndoButtonMouseMove();
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && !widget->statusTip().isEmpty())
            ShowHintInStatusBar(widget->statusTip());
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TImageEditorForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // A focused control's Escape stopped at the event filter.
        EscapePressed();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter ends the tool operation, never the window. Keys of a focused
        // control reached FormKeyDown through the event filter.
        if (!focusWidget() || focusWidget() == this)
            FormKeyDown(event->key());
        event->accept();
        return;
    default:
        // Without a focused control the key has not been through the event filter's call of
        // FormKeyDown, so it is made here. QDialog gets the key afterwards in either case.
        if (!focusWidget() || focusWidget() == this)
            FormKeyDown(event->key());
        QDialog::keyPressEvent(event);
    }
}

void TImageEditorForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The size is taken before FormResize moves the controls, so that the comparison below tells
    // whether the view itself has changed. An empty picture means there is nothing drawn to renew,
    // as before InitialiseEditor has run or after FreeWorkingPictures.
    const QSize view = EditorPicture->size();
    FormResize();
    // The view is drawn at the size it shows: the window opens at its design
    // size and the window manager then maximises it.
    if (EditorPicture->size() != view && !EditorPicture->Picture.Empty())
        RedrawImage();
}

void TImageEditorForm::mouseMoveEvent(QMouseEvent* event)
{
    // Runs for moves that reach the form itself, also with no button held, because CreateControls
    // has switched tracking on for it.
    FormMouseMove();
    QDialog::mouseMoveEvent(event);
}
