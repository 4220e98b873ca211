// The range editor window: its controls, the picture view (paste, zoom, pan)
// and the sampling of colours into the three colour edits.
#include "threads/ObtainRGB.h"
#include "threads/AreaAverage.h"
#include "threads/ColourMaths.h"
#include "threads/ColourSwatch.h"
#include "threads/RangePictureArea.h"
#include "threads/ThreadColourDelegate.h"
#include "platform/Ansi.h"
#include "platform/AnsiField.h"
#include "platform/AppFolder.h"
#include "platform/Clipboard.h"
#include "platform/Cursors.h"
#include "platform/FitToText.h"
#include "platform/WindowPlacement.h"
#include "platform/FormControls.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/Shell.h"
#include "platform/StatusText.h"
#include <QAction>
#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <initializer_list>

namespace {

using forms::Caption;
using forms::Edit;

// Notches of the mouse wheel in each direction, counted for as long as the
// program runs: the first notch and then every third one zooms.
int WheelDownNotches = 0;
int WheelUpNotches = 0;

// The panel's least width, and the one its fixed positions are laid out for: edits 277 wide with 8
// free on either side make 293.
constexpr int kRgbPanelWidth = 293;

// Rows of the range editor's list: selected rows in the highlight colours,
// the others in their thread's colour.
class RangeListDelegate : public ThreadColourDelegate {
public:
    explicit RangeListDelegate(QObject* parent) : ThreadColourDelegate(16, parent) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only unselected rows go to the base class, as its thread colour would hide which rows
        // are selected.
        if (!(option.state & QStyle::State_Selected)) {
            ThreadColourDelegate::paint(painter, option, index);
            return;
        }
        // The view uses one painter for its rows, so the changed pen must be put back before the
        // next row is drawn.
        painter->save();
        painter->fillRect(option.rect, option.palette.highlight());
        painter->setPen(option.palette.color(QPalette::HighlightedText));
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          "  " + index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

// The buttons share one row at height 6; the caller gives only the left edge. Neighbours 34 wide
// stand 36 apart, as at 4, 40 and 76. The parent owns the button.
QToolButton* SpeedButton(QWidget* parent, const QIcon& icon, const QString& hint, int x)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setToolTip(hint);
    button->setGeometry(x, 6, 34, 34);
    return button;
}

QIcon CursorIcon(const QString& name)
{
    // Uses the cursor's own image, so a mode's button shows the pointer the user gets over the
    // picture.
    return QIcon(platform::NamedCursor(name).pixmap());
}

} // namespace

TObtainRGBForm::TObtainRGBForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Create Thread Definition File");
    AreaCursor = platform::NamedCursor("DRAWRECTANGLE");
    PanCursor = platform::NamedCursor("GRAB");
    DropperCursor = platform::NamedCursor("DROPPER");
    // The order matters: CreateMenus puts its menu bar into the layout and connects to the colour
    // list, both made by CreateControls, and FormCreate needs the menu bar's height for the
    // window's size.
    CreateControls();
    CreateMenus();
    FormCreate();
}

TObtainRGBForm::~TObtainRGBForm()
{
    // The picture area is a child widget and is deleted by the base class, after this class's
    // members are gone. A resize reported that late would call DrawPicture on them, so the
    // callback is cut first.
    PictureArea->OnResize = nullptr;
}

// Only the picture area and the panel are in a layout; the picture takes all the width the panel
// leaves. Controls inside the panel have fixed positions, and PlaceColourList later adjusts those
// that grow with the window.
void TObtainRGBForm::CreateControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    outer->addLayout(row, 1);
    PictureArea = new RangePictureArea(this);
    PictureArea->setMinimumSize(100, 100);
    row->addWidget(PictureArea, 1);
    ControlPanel = new QFrame(this);
    ControlPanel->setFixedWidth(kRgbPanelWidth);
    row->addWidget(ControlPanel);

    PanButton = SpeedButton(ControlPanel, CursorIcon("GRAB"), "Pan Image", 4);
    PickRectangle = SpeedButton(ControlPanel, CursorIcon("DRAWRECTANGLE"), "Area Select", 40);
    PickEyeDropper = SpeedButton(ControlPanel, CursorIcon("DROPPER"), "Select pixel colour", 76);
    PickButtons = new QButtonGroup(this);
    // No button is checked at the start, which matches RangePickMode::None. Once one has been
    // checked, the group keeps exactly one checked, and clicking it again does not release it.
    PickButtons->setExclusive(true);
    for (QToolButton* b : {PanButton, PickRectangle, PickEyeDropper}) {
        b->setCheckable(true);
        PickButtons->addButton(b);
    }
    SaveButton = SpeedButton(ControlPanel, style()->standardIcon(QStyle::SP_DialogSaveButton),
                             "Save Current Thread List", 116);
    SaveButton->setEnabled(false);
    PasteButton = SpeedButton(ControlPanel, style()->standardIcon(QStyle::SP_FileDialogContentsView), "Paste", 152);
    ZoomIn = SpeedButton(ControlPanel, style()->standardIcon(QStyle::SP_ArrowUp), "Zoom In", 188);
    ZoomOut = SpeedButton(ControlPanel, style()->standardIcon(QStyle::SP_ArrowDown), "Zoom Out", 224);
    ZoomLabel = Caption(ControlPanel, "Zoom = 100%", 8, 46);
    // Caption sizes the label to its first text. Later texts are longer, up to "Zoom = 3000%", and
    // would be cut without the extra width.
    ZoomLabel->resize(200, ZoomLabel->height());

    SettingsRule = new QFrame(ControlPanel);
    SettingsRule->setFrameShape(QFrame::HLine);
    SettingsRule->setFrameShadow(QFrame::Sunken);
    SettingsRule->setGeometry(4, 66, kRgbPanelWidth - 8, 4);
    // A heading over the range's own settings below it, not a command: the
    // skein settings are Edit > Settings.
    Caption(ControlPanel, "<u>Settings</u>", 8, 76);

    Caption(ControlPanel, "Thread Range Descriptive Name", 8, 98);
    ThreadName = Edit(ControlPanel, 8, 114, 277);
    Caption(ControlPanel, "Thread Range Name (6 characters max)", 8, 140);
    ShortThreadName = Edit(ControlPanel, 8, 156, 100);
    ShortThreadName->setMaxLength(6);
    // The titles are kept a line each in the range file and the settings.
    for (QLineEdit* title : {ThreadName, ShortThreadName})
        platform::RefuseControlCharacters(title);
    // The tip of a title shown cut holds the title the user now types over.
    connect(ShortThreadName, &QLineEdit::textEdited, ShortThreadName,
            [this] { ShortThreadName->setToolTip(QString()); });
    Caption(ControlPanel, "Input Colour Number", 8, 182);
    ColourNumber = Edit(ControlPanel, 8, 198, 277);
    Caption(ControlPanel, "Input Colour Name", 8, 224);
    ColourName = Edit(ControlPanel, 8, 240, 277);
    // A thread's number and name are kept in any script, as much of each as its field holds.
    platform::LimitToStoredField(ColourNumber, ThreadTextLength);
    platform::LimitToStoredField(ColourName, ThreadTextLength);
    Caption(ControlPanel, "R", 8, 274);
    Red = Edit(ControlPanel, 24, 270, 50, "255");
    Caption(ControlPanel, "G", 8, 298);
    Green = Edit(ControlPanel, 24, 294, 50, "255");
    Caption(ControlPanel, "B", 8, 322);
    Blue = Edit(ControlPanel, 24, 318, 50, "255");
    RgbSwatch = new ColourSwatch(ControlPanel);
    RgbSwatch->setGeometry(90, 270, 65, 65);
    // White, to agree with the three edits' starting 255. Their change signals are not connected
    // yet, so the swatch is set directly.
    RgbSwatch->SetColour(0xFFFFFF);
    AddButton = new QPushButton("Add Colour", ControlPanel);
    AddButton->setGeometry(170, 290, 100, 25);
    CountLabel = new platform::StatusText("Number of Colours = 0", ControlPanel);
    CountLabel->setGeometry(8, 344, 277, CountLabel->sizeHint().height());
    // The list gets no geometry here; PlaceColourList gives it the space below the count label.
    ColourList = new QListWidget(ControlPanel);
    ColourList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ColourList->setItemDelegate(new RangeListDelegate(ColourList));
    // With this policy the list emits customContextMenuRequested, which CreateMenus connects to
    // the list's own menu.
    ColourList->setContextMenuPolicy(Qt::CustomContextMenu);
    ColourList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    PictureArea->OnMouseDown = [this](Qt::MouseButton b, const QPoint& p) { PictureMouseDown(b, p); };
    PictureArea->OnMouseMove = [this](const QPoint& p) { PictureMouseMove(p); };
    PictureArea->OnMouseUp = [this](Qt::MouseButton b, const QPoint& p) { PictureMouseUp(b, p); };
    // The surface is drawn at the area's size, so a resize needs a new one.
    PictureArea->OnResize = [this] { DrawPicture(); };
    connect(PanButton, &QToolButton::clicked, this, &TObtainRGBForm::PanButtonClick);
    connect(PickRectangle, &QToolButton::clicked, this, &TObtainRGBForm::PickRectangleClick);
    connect(PickEyeDropper, &QToolButton::clicked, this, &TObtainRGBForm::PickEyeDropperClick);
    connect(SaveButton, &QToolButton::clicked, this, &TObtainRGBForm::SaveButtonClick);
    connect(PasteButton, &QToolButton::clicked, this, &TObtainRGBForm::PasteImageClick);
    connect(ZoomIn, &QToolButton::clicked, this, &TObtainRGBForm::ZoomInClick);
    connect(ZoomOut, &QToolButton::clicked, this, &TObtainRGBForm::ZoomOutClick);
    for (QLineEdit* e : {Red, Green, Blue})
        connect(e, &QLineEdit::textChanged, this, [this, e] { RgbEditChange(e); });
    for (QLineEdit* e : {ColourNumber, ColourName})
        connect(e, &QLineEdit::textChanged, this, [this, e] { ColourNumberChange(e); });
    connect(AddButton, &QPushButton::clicked, this, &TObtainRGBForm::AddButtonClick);
    connect(ColourList, &QListWidget::itemDoubleClicked, this, &TObtainRGBForm::ColourListDblClick);
    connect(ColourList, &QListWidget::itemClicked, ColourList, [this] { ColourList->viewport()->update(); });
}

void TObtainRGBForm::CreateMenus()
{
    MenuBar = new QMenuBar(this);
    // The layout then reserves the menu bar's height above the picture and the panel.
    layout()->setMenuBar(MenuBar);
    FileMenu = MenuBar->addMenu("File");
    AppendColoursItem = FileMenu->addAction("Append Colours to...");
    AppendSeparator = FileMenu->addSeparator();
    AppendColoursItem->setVisible(false);
    // Hidden together with its item, so that the File menu does not open with a lone line at the
    // top.
    AppendSeparator->setVisible(false);
    SaveItem = FileMenu->addAction("Save");
    SaveItem->setEnabled(false);
    SaveAsItem = FileMenu->addAction("Save Thread List As...");
    FileMenu->addSeparator();
    ExitItem = FileMenu->addAction("Exit");

    EditMenu = MenuBar->addMenu("Edit");
    PasteImageItem = EditMenu->addAction("Paste Image");
    PasteImageItem->setShortcut(QKeySequence("Ctrl+V"));
    EditMenu->addSeparator();
    UndoItem = EditMenu->addAction("Undo");
    UndoItem->setShortcut(QKeySequence("Ctrl+Z"));
    EditMenu->addSeparator();
    SkeinSettingsItem = EditMenu->addAction("Settings");
    RegisterSeparator = EditMenu->addSeparator();
    RegisterDefinitionItem = EditMenu->addAction("Register Definition File");
    RegisterDefinitionItem->setEnabled(false);

    HelpMenu = MenuBar->addMenu("Help");
    HelpContents = HelpMenu->addAction("Help");

    ColourListMenu = new QMenu(this);
    EditColourDataItem = ColourListMenu->addAction("Edit Colour Data");
    SetAsCurrentColourItem = ColourListMenu->addAction("Set As Current Colour");
    ColourListMenu->addSeparator();
    MoveUpItem = ColourListMenu->addAction("Move Up One");
    MoveDownItem = ColourListMenu->addAction("Move Down One");
    ColourListMenu->addSeparator();
    DeleteItem = ColourListMenu->addAction("Delete");
    ColourListMenu->addSeparator();
    ListUndoItem = ColourListMenu->addAction("Undo");

    // Shortcuts of a menu bar inside a dialog work while the window is active.
    for (QAction* a : {PasteImageItem, UndoItem})
        addAction(a);
    connect(AppendColoursItem, &QAction::triggered, this, &TObtainRGBForm::AppendColoursClick);
    connect(SaveItem, &QAction::triggered, this, &TObtainRGBForm::SaveButtonClick);
    connect(SaveAsItem, &QAction::triggered, this, &TObtainRGBForm::SaveAsClick);
    connect(ExitItem, &QAction::triggered, this, &TObtainRGBForm::ExitClick);
    connect(EditMenu, &QMenu::aboutToShow, this, &TObtainRGBForm::EditMenuPopup);
    connect(PasteImageItem, &QAction::triggered, this, &TObtainRGBForm::PasteImageClick);
    connect(UndoItem, &QAction::triggered, this, &TObtainRGBForm::UndoClick);
    connect(SkeinSettingsItem, &QAction::triggered, this, &TObtainRGBForm::SkeinSettingsClick);
    connect(RegisterDefinitionItem, &QAction::triggered, this, &TObtainRGBForm::RegisterDefinitionClick);
    connect(HelpContents, &QAction::triggered, this, &TObtainRGBForm::HelpContentsClick);
    connect(ColourListMenu, &QMenu::aboutToShow, this, &TObtainRGBForm::ColourListMenuPopup);
    // The menu item and a double click on a row share one handler, as do the two Undo items.
    connect(EditColourDataItem, &QAction::triggered, this, &TObtainRGBForm::ColourListDblClick);
    connect(SetAsCurrentColourItem, &QAction::triggered, this, &TObtainRGBForm::SetAsCurrentColourClick);
    connect(MoveUpItem, &QAction::triggered, this, &TObtainRGBForm::MoveUpClick);
    connect(MoveDownItem, &QAction::triggered, this, &TObtainRGBForm::MoveDownClick);
    connect(DeleteItem, &QAction::triggered, this, &TObtainRGBForm::DeleteClick);
    connect(ListUndoItem, &QAction::triggered, this, &TObtainRGBForm::UndoClick);
    connect(ColourList, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ColourListMenu->exec(ColourList->viewport()->mapToGlobal(at)); });

    OpenRangeDialog.Caption = "Append Threads to Current Thread File";
    OpenRangeDialog.Filter = "Thread Definitions (*.csv)|*.csv";
    OpenRangeDialog.DefaultExt = "csv";
    OpenRangeDialog.MustExist = true;
    SaveRangeDialog.Caption = "Save Thread Definition";
    SaveRangeDialog.Filter = OpenRangeDialog.Filter;
    SaveRangeDialog.DefaultExt = "csv";
    SaveRangeDialog.MustExist = false;
    // A supplied or registered range is refused before any question about
    // replacing it, and its name is not kept as the next proposal.
    SaveRangeDialog.Refuses = [this](const QString& name) { return RefuseRangeFile(name); };
}

void TObtainRGBForm::FormCreate()
{
    // The menu bar's height is added so that the picture and the panel keep 666 whatever the style
    // makes of the bar.
    resize(885, 666 + MenuBar->sizeHint().height());
    SourcePicture = platform::Bitmap();
    PickMode = RangePickMode::None;
    PanOffset = DragStartPixel = LastMousePoint = PanStart = QPoint(0, 0);
    // Zoom is a whole factor and must stay at least 1, since the conversion from screen to picture
    // divides by it.
    Zoom = 1;
    MouseIsDown = false;
    // True means that no selection band is drawn on the surface. The band is drawn by inverting,
    // so this flag decides whether a further inversion removes one or leaves a stray one.
    FocusRectHidden = true;
    RangeRegistered = NoFileChosen = false;
    Skein = skeindata();
    const platform::IniFile ini(platform::SettingsFilePath());
    UseSystemDialogues = ini.ReadBool("InitialSettings", "SystemDialogues", false);
}

void TObtainRGBForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The list is not in a layout, so it has to be placed again at each new window size.
    PlaceColourList();
}

void TObtainRGBForm::PlaceColourList()
{
    // The panel widens for the list's longest line, taking at most half the
    // window from the picture: a line longer still ends in "…", with the
    // whole line as its tip, never behind a sideways scroll bar.
    const int panel = std::clamp(ThreadColourDelegate::ListWidthFor(ColourList) + 16, kRgbPanelWidth,
                                 std::max(kRgbPanelWidth, width() / 2));
    // In a window 885 wide the limit is 442: a list asking for 200 gives 216, raised to 293, and
    // one asking for 500 gives 516, cut to 442. Below a width of 586 half the window is less than
    // 293; the inner maximum then keeps the upper bound from falling under the lower one.
    if (ControlPanel->width() != panel) {
        ControlPanel->setFixedWidth(panel);
        // Applies the new width at once, so that the panel's geometry is up to date for the
        // placing below.
        layout()->activate();
    }
    // The fields, the count and the rule above the list widen with it: a
    // long name shows as much of itself as the list shows of its line.
    for (QWidget* field : std::initializer_list<QWidget*>{ThreadName, ColourNumber, ColourName, CountLabel})
        field->resize(panel - 16, field->height());
    SettingsRule->resize(panel - 8, SettingsRule->height());
    // The list fills the panel below the count label.
    const int top = CountLabel->y() + CountLabel->height() + 4;
    // With a count label 16 high the list starts at 364, and a panel 666 high leaves it 294. In a
    // low window it keeps at least 40 and runs past the panel's edge.
    ColourList->setGeometry(8, top, panel - 16, std::max(40, ControlPanel->height() - top - 8));
}

void TObtainRGBForm::WidenForColourList()
{
    // Before the window is shown it may always grow; once visible, only when GrowsToContent allows
    // it.
    if (isVisible() && !platform::GrowsToContent(this))
        return;
    const int panel = ThreadColourDelegate::ListWidthFor(ColourList) + 16;
    // Twice the panel, because PlaceColourList grants the panel no more than half the window: a
    // longest line of 484 needs a panel of 500 and so a window of 1000, as far as the screen has
    // room. The window is only ever widened here.
    const int wanted = std::min(2 * panel, platform::RoomForWindow(this).width());
    if (wanted <= width())
        return;
    resize(wanted, height());
    if (isVisible())
        platform::KeepFrameOnScreen(this);
}

// ---- The picture view --------------------------------------------------------

void TObtainRGBForm::DrawPicture()
{
    // At least 1 by 1, because a QImage without width or height is null and cannot be painted on.
    PictureArea->Surface = QImage(std::max(PictureArea->width(), 1), std::max(PictureArea->height(), 1),
                                  QImage::Format_RGB32);
    PictureArea->Surface.fill(palette().color(QPalette::Button));
    if (!SourcePicture.Empty()) {
        // Only the part of the picture that shows is scaled.
        const int w = SourcePicture.Width(), h = SourcePicture.Height();
        const int x0 = std::clamp(PanOffset.x(), 0, w), y0 = std::clamp(PanOffset.y(), 0, h);
        // The division drops a pixel that shows only in part, so one is added: a surface 800 wide
        // at zoom 3 gives 266, which covers 798, and the 267th column fills the rest.
        const int x1 = std::min(w, PanOffset.x() + PictureArea->Surface.width() / Zoom + 1);
        const int y1 = std::min(h, PanOffset.y() + PictureArea->Surface.height() / Zoom + 1);
        if (x1 > x0 && y1 > y0) {
            QPainter painter(&PictureArea->Surface);
            // Without smoothing each picture pixel stays an even block, so the colour seen under
            // the pointer is the one the eye dropper takes.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            const QPoint corner = PictureToScreen(QPoint(x0, y0));
            painter.drawImage(QRect(corner.x(), corner.y(), (x1 - x0) * Zoom, (y1 - y0) * Zoom),
                              SourcePicture.Image(), QRect(x0, y0, x1 - x0, y1 - y0));
        }
    }
    // The fresh surface holds no band. Without this, the next mouse move would invert the old
    // rectangle and so draw it instead of removing it.
    FocusRectHidden = true;
    PictureArea->update();
}

bool TObtainRGBForm::ScreenToPicture(const QPoint& point, QPoint& pixel) const
{
    // At zoom 4 with the pan offset at (10, 20), the point (9, 3) falls in pixel (12, 20). `pixel`
    // is set even when the result is false.
    pixel = QPoint(point.x() / Zoom + PanOffset.x(), point.y() / Zoom + PanOffset.y());
    // The column right of the picture and the row below it count as on it.
    return pixel.x() >= 0 && pixel.x() <= SourcePicture.Width() && pixel.y() >= 0 &&
           pixel.y() <= SourcePicture.Height();
}

QPoint TObtainRGBForm::PictureToScreen(const QPoint& pixel) const
{
    // Gives the top left corner of the pixel's block, not the point it came from: pixel (12, 20)
    // at zoom 4 and offset (10, 20) gives (8, 0).
    return QPoint((pixel.x() - PanOffset.x()) * Zoom, (pixel.y() - PanOffset.y()) * Zoom);
}

void TObtainRGBForm::SelectPickMode(RangePickMode mode, QToolButton* button, const QCursor& cursor)
{
    PickMode = mode;
    PictureArea->setCursor(cursor);
    // The check mark is set here too, so that mode and button agree even when the call does not
    // come from a click. The tip is cleared and does not show again once the mode has been used.
    button->setChecked(true);
    button->setToolTip(QString());
}

void TObtainRGBForm::PanButtonClick()
{
    SelectPickMode(RangePickMode::Pan, PanButton, PanCursor);
}

void TObtainRGBForm::PickRectangleClick()
{
    SelectPickMode(RangePickMode::AreaSelect, PickRectangle, AreaCursor);
}

void TObtainRGBForm::PickEyeDropperClick()
{
    SelectPickMode(RangePickMode::EyeDropper, PickEyeDropper, DropperCursor);
}

void TObtainRGBForm::PictureMouseDown(Qt::MouseButton, const QPoint& point)
{
    QPoint pixel;
    // A press off the picture starts nothing. The button pressed is not looked at, so each mouse
    // button works alike.
    if (!ScreenToPicture(point, pixel))
        return;
    switch (PickMode) {
    case RangePickMode::AreaSelect: {
        // Drawing anew removes any band still on the surface before another one is begun.
        DrawPicture();
        MouseIsDown = true;
        const QPoint corner = PictureToScreen(pixel);
        // The band starts at the pixel's corner. When the pointer is exactly there it has no
        // extent, and it stays marked as hidden until the mouse moves.
        if (point != corner) {
            PictureArea->InvertFocusRect(corner, point);
            FocusRectHidden = false;
        }
        // Kept in picture pixels, so the start still names the same pixel if the wheel changes the
        // zoom during the drag.
        DragStartPixel = pixel;
        LastMousePoint = point;
        break;
    }
    case RangePickMode::EyeDropper: {
        // The extra column and row read as white.
        const rgbvalues c = SplitColour(SourcePicture.Pixel(pixel.x(), pixel.y(), 0xFFFFFF));
        // MouseIsDown stays false in this mode: one press takes one colour, and moving on with the
        // button held takes no more.
        SetColourEdits(c.Red, c.Green, c.Blue);
        break;
    }
    case RangePickMode::Pan:
        DrawPicture();
        MouseIsDown = true;
        // The move handler reckons from this offset and from the point of the press, both of which
        // stay fixed for the whole drag.
        PanStart = PanOffset;
        LastMousePoint = point;
        break;
    case RangePickMode::None:
        break;
    }
}

void TObtainRGBForm::PictureMouseMove(const QPoint& point)
{
    if (!MouseIsDown)
        return;
    if (PickMode == RangePickMode::AreaSelect) {
        QPoint pixel;
        if (!ScreenToPicture(point, pixel))
            return;   // off the picture the band stays where it was
        const QPoint corner = PictureToScreen(DragStartPixel);
        // Inverting the same rectangle twice restores the pixels beneath. The old band is
        // therefore removed with the point it was drawn to, before LastMousePoint takes the new
        // one.
        if (!FocusRectHidden) {
            PictureArea->InvertFocusRect(corner, LastMousePoint);
            FocusRectHidden = true;
        }
        LastMousePoint = point;
        PictureArea->InvertFocusRect(corner, point);
        FocusRectHidden = false;
    } else if (PickMode == RangePickMode::Pan) {
        // Dragging right moves the view left: from offset 50 at zoom 2, a drag of 30 to the right
        // gives 50 - 15 = 35. The whole distance is divided each time, so the fractions lost in
        // the division do not add up over many small moves.
        int x = PanStart.x() - (point.x() - LastMousePoint.x()) / Zoom;
        int y = PanStart.y() - (point.y() - LastMousePoint.y()) / Zoom;
        if (x < 0)
            x = 0;
        // Two columns stay in view at the far edge: a picture 500 wide can be panned to 498 at
        // most. The rows are held in the same way.
        if (SourcePicture.Width() - x < 2)
            x = SourcePicture.Width() - 2;
        if (y < 0)
            y = 0;
        if (SourcePicture.Height() - y < 2)
            y = SourcePicture.Height() - 2;
        PanOffset = QPoint(x, y);
        DrawPicture();
    }
}

void TObtainRGBForm::PictureMouseUp(Qt::MouseButton, const QPoint& point)
{
    // A pan ends wherever the button is released, even off the picture.
    if (PickMode == RangePickMode::Pan) {
        MouseIsDown = false;
        return;
    }
    if (PickMode != RangePickMode::AreaSelect || !MouseIsDown)
        return;
    QPoint pixel;
    if (!ScreenToPicture(point, pixel))
        return;   // the selection goes on until a release on the picture
    // The band must be removed while DragStartPixel and LastMousePoint still describe it.
    if (!FocusRectHidden) {
        PictureArea->InvertFocusRect(PictureToScreen(DragStartPixel), LastMousePoint);
        FocusRectHidden = true;
    }
    MouseIsDown = false;
    // The corners are passed as they were dragged, so the second may lie above or to the left of
    // the first, and either may be in the extra column or row.
    const rgbvalues average =
        AverageOfArea(SourcePicture, DragStartPixel.x(), DragStartPixel.y(), pixel.x(), pixel.y());
    SetColourEdits(average.Red, average.Green, average.Blue);
}

void TObtainRGBForm::ShowZoom()
{
    ZoomLabel->setText("Zoom = " + QString::number(Zoom * 100) + "%");
}

void TObtainRGBForm::ZoomInClick()
{
    ZoomIn->setToolTip(QString());
    // The factor runs from 1 to 30, that is 100% to 3000%. PanOffset is not changed by zooming, so
    // the pixel at the view's top left corner stays there.
    if (Zoom < 30)
        ++Zoom;
    DrawPicture();
    ShowZoom();
}

void TObtainRGBForm::ZoomOutClick()
{
    ZoomOut->setToolTip(QString());
    if (Zoom > 1)
        --Zoom;
    DrawPicture();
    ShowZoom();
}

void TObtainRGBForm::FormMouseWheelDown()
{
    // The count is tested before it is raised, so notches 0, 3 and 6 zoom. Each direction has its
    // own count, and turning back does not reset the other.
    if (WheelDownNotches % 3 == 0)
        ZoomInClick();
    ++WheelDownNotches;
}

void TObtainRGBForm::FormMouseWheelUp()
{
    if (WheelUpNotches % 3 == 0)
        ZoomOutClick();
    ++WheelUpNotches;
}

void TObtainRGBForm::wheelEvent(QWheelEvent* event)
{
    // A turn the colour list left at its end.
    if (forms::PointerOver(this, event->position(), {ControlPanel})) {
        event->ignore();
        return;
    }
    // A notch is 120; a notch towards the user turns the wheel down.
    wheelRemainder_ += event->angleDelta().y();
    // Fine wheels and touchpads send parts of a notch, which are gathered here: three turns of -50
    // make -150, which gives one notch down and leaves -30 for the next event. One large turn can
    // give several notches.
    while (wheelRemainder_ <= -120) {
        wheelRemainder_ += 120;
        FormMouseWheelDown();
    }
    while (wheelRemainder_ >= 120) {
        wheelRemainder_ -= 120;
        FormMouseWheelUp();
    }
    event->accept();
}

void TObtainRGBForm::PasteImageClick()
{
    PasteButton->setToolTip(QString());
    if (!platform::ClipboardHasBitmap())
        return;
    // The picture is kept as it was pasted and drawn at its zoom beside it,
    // within what the chart's pictures and key leave; it replaces the one
    // pasted before, which is given up before it is decoded.
    platform::Bitmap pasted;
    // The old picture's bytes are added back since it makes way for the new one: with a budget of
    // 100, 70 held and 20 of those in the old picture, 50 are left.
    const int64_t left = platform::PictureMemoryBudget - platform::MemoryHeld() +
                         platform::PictureBytes(QSize(SourcePicture.Width(), SourcePicture.Height()));
    if (!platform::ClipboardTakeBitmap(pasted, "Error during Paste Operation", 2, left, &SourcePicture))
        return;
    SourcePicture = std::move(pasted);
    // The old offset and zoom belong to the old picture; an offset kept from a larger one could
    // lie outside the new one and show nothing.
    PanOffset = QPoint(0, 0);
    Zoom = 1;
    DrawPicture();
    ShowZoom();
}

void TObtainRGBForm::EditMenuPopup()
{
    // Asked at each opening of the menu, because other programs change the clipboard at any time.
    PasteImageItem->setEnabled(platform::ClipboardHasBitmap());
    UndoItem->setEnabled(!UndoJournal.empty());
}

// ---- The colour edits -------------------------------------------------------

int32_t TObtainRGBForm::channel(const QLineEdit* edit) const
{
    // The result is in 0 to 255 whatever was typed: an empty edit or letters give 255, "300" gives
    // 255 and "-5" gives 0.
    return std::clamp(platform::StrToIntDef(platform::ToAnsi(edit->text()), 255), 0, 255);
}

int32_t TObtainRGBForm::CurrentRed() const { return channel(Red); }
int32_t TObtainRGBForm::CurrentGreen() const { return channel(Green); }
int32_t TObtainRGBForm::CurrentBlue() const { return channel(Blue); }

void TObtainRGBForm::RgbEditChange(QLineEdit* sender)
{
    int value = 0;
    // Only a readable number out of range is replaced. Empty or half-typed text is left for the
    // user to finish, and the swatch meanwhile takes it as 255. The signal is blocked so that
    // setText does not call this handler again.
    if (platform::TryStrToInt(platform::ToAnsi(sender->text()), value) && (value < 0 || value > 255)) {
        const QSignalBlocker detached(sender);
        sender->setText(value < 0 ? "0" : "255");
    }
    RgbSwatch->SetColour(MakeColour(CurrentRed(), CurrentGreen(), CurrentBlue()));
}

void TObtainRGBForm::SetColourEdits(int32_t red, int32_t green, int32_t blue)
{
    {
        // Blocked so that the swatch never shows a mix of old and new channels.
        const QSignalBlocker r(Red), g(Green), b(Blue);
        Red->setText(QString::number(red));
        Green->setText(QString::number(green));
        Blue->setText(QString::number(blue));
    }
    // Called once, after the blockers have gone, to bring the swatch up to date from all three
    // edits. It checks only the red text's range, so callers must pass green and blue within 0 to
    // 255.
    RgbEditChange(Red);
}

void TObtainRGBForm::HelpContentsClick()
{
    // An HTML Help address: the compiled help file in the program's folder, then the page inside
    // it and the place on that page.
    platform::OpenDocument("mk:@MSITStore:" + platform::ApplicationFolder() +
                           "\\BackStitch.chm::/obtainrgb.html#start");
}

void TObtainRGBForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        HelpContentsClick();
        return;
    }
    // Other keys keep the dialog's own handling, such as Escape closing it.
    QDialog::keyPressEvent(event);
}
