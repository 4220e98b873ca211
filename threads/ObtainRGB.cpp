// The range editor window: its controls, the picture view (paste, zoom, pan)
// and the sampling of colours into the three colour edits.
#include "threads/ObtainRGB.h"
#include "threads/AreaAverage.h"
#include "threads/ColourMaths.h"
#include "threads/ColourSwatch.h"
#include "threads/RangePictureArea.h"
#include "threads/ThreadColourDelegate.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Clipboard.h"
#include "platform/Cursors.h"
#include "platform/FormControls.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/Shell.h"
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

namespace {

using forms::Caption;
using forms::Edit;

// Notches of the mouse wheel in each direction, counted for as long as the
// program runs: the first notch and then every third one zooms.
int WheelDownNotches = 0;
int WheelUpNotches = 0;

constexpr int kPanelWidth = 293;

// Rows of the range editor's list: selected rows in the highlight colours,
// the others in their thread's colour.
class RangeListDelegate : public ThreadColourDelegate {
public:
    explicit RangeListDelegate(QObject* parent) : ThreadColourDelegate(16, parent) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!(option.state & QStyle::State_Selected)) {
            ThreadColourDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        painter->fillRect(option.rect, option.palette.highlight());
        painter->setPen(option.palette.color(QPalette::HighlightedText));
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          "  " + index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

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
    return QIcon(platform::NamedCursor(name).pixmap());
}

} // namespace

TObtainRGBForm::TObtainRGBForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Create Thread Definition File");
    AreaCursor = platform::NamedCursor("DRAWRECTANGLE");
    PanCursor = platform::NamedCursor("GRAB");
    DropperCursor = platform::NamedCursor("DROPPER");
    CreateControls();
    CreateMenus();
    FormCreate();
}

TObtainRGBForm::~TObtainRGBForm()
{
    Image1->OnResize = nullptr;
}

void TObtainRGBForm::CreateControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    outer->addLayout(row, 1);
    Image1 = new RangePictureArea(this);
    Image1->setMinimumSize(100, 100);
    row->addWidget(Image1, 1);
    Panel1 = new QFrame(this);
    Panel1->setFixedWidth(kPanelWidth);
    row->addWidget(Panel1);

    PanButton = SpeedButton(Panel1, CursorIcon("GRAB"), "Pan Image", 4);
    PickRectangle = SpeedButton(Panel1, CursorIcon("DRAWRECTANGLE"), "Area Select", 40);
    PickEyeDropper = SpeedButton(Panel1, CursorIcon("DROPPER"), "Select pixel colour", 76);
    PickButtons = new QButtonGroup(this);
    PickButtons->setExclusive(true);
    for (QToolButton* b : {PanButton, PickRectangle, PickEyeDropper}) {
        b->setCheckable(true);
        PickButtons->addButton(b);
    }
    SaveButton =
        SpeedButton(Panel1, style()->standardIcon(QStyle::SP_DialogSaveButton), "Save Current Thread List", 116);
    SaveButton->setEnabled(false);
    PasteButton = SpeedButton(Panel1, style()->standardIcon(QStyle::SP_FileDialogContentsView), "Paste", 152);
    ZoomIn = SpeedButton(Panel1, style()->standardIcon(QStyle::SP_ArrowUp), "Zoom In", 188);
    ZoomOut = SpeedButton(Panel1, style()->standardIcon(QStyle::SP_ArrowDown), "Zoom Out", 224);
    ZoomLabel = Caption(Panel1, "Zoom = 100%", 8, 46);
    ZoomLabel->resize(200, ZoomLabel->height());

    auto* line = new QFrame(Panel1);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(4, 66, kPanelWidth - 8, 4);
    auto* heading = new QPushButton("Settings", Panel1);
    heading->setFlat(true);
    QFont underlined = heading->font();
    underlined.setUnderline(true);
    heading->setFont(underlined);
    heading->setGeometry(8, 72, 80, 22);

    Caption(Panel1, "Thread Range Descriptive Name", 8, 98);
    ThreadName = Edit(Panel1, 8, 114, 277);
    Caption(Panel1, "Thread Range Name (6 characters max)", 8, 140);
    ShortThreadName = Edit(Panel1, 8, 156, 100);
    ShortThreadName->setMaxLength(6);
    Caption(Panel1, "Input Colour Number", 8, 182);
    ColourNumber = Edit(Panel1, 8, 198, 277);
    Caption(Panel1, "Input Colour Name", 8, 224);
    ColourName = Edit(Panel1, 8, 240, 277);
    Caption(Panel1, "R", 8, 274);
    Red = Edit(Panel1, 24, 270, 50, "255");
    Caption(Panel1, "G", 8, 298);
    Green = Edit(Panel1, 24, 294, 50, "255");
    Caption(Panel1, "B", 8, 322);
    Blue = Edit(Panel1, 24, 318, 50, "255");
    Shape1 = new ColourSwatch(Panel1);
    Shape1->setGeometry(90, 270, 65, 65);
    Shape1->SetColour(0xFFFFFF);
    AddButton = new QPushButton("Add Colour", Panel1);
    AddButton->setGeometry(170, 290, 100, 25);
    CountLabel = Caption(Panel1, "Number of Colours = 0", 8, 344);
    CountLabel->resize(277, CountLabel->height());
    ListBox1 = new QListWidget(Panel1);
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->setItemDelegate(new RangeListDelegate(ListBox1));
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);

    Image1->OnMouseDown = [this](Qt::MouseButton b, const QPoint& p) { Image1MouseDown(b, p); };
    Image1->OnMouseMove = [this](const QPoint& p) { Image1MouseMove(p); };
    Image1->OnMouseUp = [this](Qt::MouseButton b, const QPoint& p) { Image1MouseUp(b, p); };
    Image1->OnResize = [this] { DrawPicture(); };
    connect(PanButton, &QToolButton::clicked, this, &TObtainRGBForm::PanButtonClick);
    connect(PickRectangle, &QToolButton::clicked, this, &TObtainRGBForm::PickRectangleClick);
    connect(PickEyeDropper, &QToolButton::clicked, this, &TObtainRGBForm::PickEyeDropperClick);
    connect(SaveButton, &QToolButton::clicked, this, &TObtainRGBForm::SaveButtonClick);
    connect(PasteButton, &QToolButton::clicked, this, &TObtainRGBForm::PasteImage1Click);
    connect(ZoomIn, &QToolButton::clicked, this, &TObtainRGBForm::ZoomInClick);
    connect(ZoomOut, &QToolButton::clicked, this, &TObtainRGBForm::ZoomOutClick);
    for (QLineEdit* e : {Red, Green, Blue})
        connect(e, &QLineEdit::textChanged, this, [this, e] { RedChange(e); });
    for (QLineEdit* e : {ColourNumber, ColourName})
        connect(e, &QLineEdit::textChanged, this, [this, e] { ColourNumberChange(e); });
    connect(AddButton, &QPushButton::clicked, this, &TObtainRGBForm::AddButtonClick);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TObtainRGBForm::ListBox1DblClick);
    connect(ListBox1, &QListWidget::itemClicked, ListBox1, [this] { ListBox1->viewport()->update(); });
}

void TObtainRGBForm::CreateMenus()
{
    MainMenu1 = new QMenuBar(this);
    layout()->setMenuBar(MainMenu1);
    File1 = MainMenu1->addMenu("File");
    AppendColoursto1 = File1->addAction("Append Colours to...");
    AppendSeparator = File1->addSeparator();
    AppendColoursto1->setVisible(false);
    AppendSeparator->setVisible(false);
    Save1 = File1->addAction("Save");
    Save1->setEnabled(false);
    SaveAs1 = File1->addAction("Save Thread List As...");
    File1->addSeparator();
    Exit1 = File1->addAction("Exit");

    Edit1 = MainMenu1->addMenu("Edit");
    PasteImage1 = Edit1->addAction("Paste Image");
    PasteImage1->setShortcut(QKeySequence("Ctrl+V"));
    Edit1->addSeparator();
    Undo2 = Edit1->addAction("Undo");
    Undo2->setShortcut(QKeySequence("Ctrl+Z"));
    Edit1->addSeparator();
    Settings1 = Edit1->addAction("Settings");
    N3 = Edit1->addSeparator();
    RegisterDefinitionFile1 = Edit1->addAction("Register Definition File");
    RegisterDefinitionFile1->setEnabled(false);

    Help1 = MainMenu1->addMenu("Help");
    Help2 = Help1->addAction("Help");

    PopupMenu1 = new QMenu(this);
    EditColourData1 = PopupMenu1->addAction("Edit Colour Data");
    SetAsCurrentColour1 = PopupMenu1->addAction("Set As Current Colour");
    PopupMenu1->addSeparator();
    MoveUpOne1 = PopupMenu1->addAction("Move Up One");
    MoveDownOne1 = PopupMenu1->addAction("Move Down One");
    PopupMenu1->addSeparator();
    Delete1 = PopupMenu1->addAction("Delete");
    PopupMenu1->addSeparator();
    Undo1 = PopupMenu1->addAction("Undo");

    // Shortcuts of a menu bar inside a dialog work while the window is active.
    for (QAction* a : {PasteImage1, Undo2})
        addAction(a);
    connect(AppendColoursto1, &QAction::triggered, this, &TObtainRGBForm::AppendColoursto1Click);
    connect(Save1, &QAction::triggered, this, &TObtainRGBForm::SaveButtonClick);
    connect(SaveAs1, &QAction::triggered, this, &TObtainRGBForm::SaveAs1Click);
    connect(Exit1, &QAction::triggered, this, &TObtainRGBForm::Exit1Click);
    connect(Edit1, &QMenu::aboutToShow, this, &TObtainRGBForm::Edit1Click);
    connect(PasteImage1, &QAction::triggered, this, &TObtainRGBForm::PasteImage1Click);
    connect(Undo2, &QAction::triggered, this, &TObtainRGBForm::Undo1Click);
    connect(Settings1, &QAction::triggered, this, &TObtainRGBForm::Settings1Click);
    connect(RegisterDefinitionFile1, &QAction::triggered, this, &TObtainRGBForm::RegisterDefinitionFile1Click);
    connect(Help2, &QAction::triggered, this, &TObtainRGBForm::Help2Click);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TObtainRGBForm::PopupMenu1Popup);
    connect(EditColourData1, &QAction::triggered, this, &TObtainRGBForm::ListBox1DblClick);
    connect(SetAsCurrentColour1, &QAction::triggered, this, &TObtainRGBForm::SetAsCurrentColour1Click);
    connect(MoveUpOne1, &QAction::triggered, this, &TObtainRGBForm::MoveUpOne1Click);
    connect(MoveDownOne1, &QAction::triggered, this, &TObtainRGBForm::MoveDownOne1Click);
    connect(Delete1, &QAction::triggered, this, &TObtainRGBForm::Delete1Click);
    connect(Undo1, &QAction::triggered, this, &TObtainRGBForm::Undo1Click);
    connect(ListBox1, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->exec(ListBox1->viewport()->mapToGlobal(at)); });

    OpenDialog1.Caption = "Append Threads to Current Thread File";
    OpenDialog1.Filter = "Thread Definitions (*.csv)|*.csv";
    OpenDialog1.DefaultExt = "csv";
    OpenDialog1.MustExist = true;
    SaveDialog1.Caption = "Save Thread Definition";
    SaveDialog1.Filter = OpenDialog1.Filter;
    SaveDialog1.DefaultExt = "csv";
    SaveDialog1.MustExist = false;
    SaveDialog1.OverwritePrompt = false;
}

void TObtainRGBForm::FormCreate()
{
    resize(885, 666 + MainMenu1->sizeHint().height());
    SourcePicture = platform::Bitmap();
    PickMode = RangePickMode::None;
    PanOffset = DragStartPixel = LastMousePoint = PanStart = QPoint(0, 0);
    Zoom = 1;
    MouseIsDown = false;
    FocusRectHidden = true;
    RangeRegistered = NoFileChosen = false;
    Skein = skeindata();
    const platform::IniFile ini(platform::SettingsFilePath());
    UseSystemDialogues = ini.ReadBool("InitialSettings", "SystemDialogues", false);
}

void TObtainRGBForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The list fills the panel below the count label.
    const int top = CountLabel->y() + CountLabel->height() + 4;
    ListBox1->setGeometry(8, top, kPanelWidth - 16, std::max(40, Panel1->height() - top - 8));
}

// ---- The picture view --------------------------------------------------------

void TObtainRGBForm::DrawPicture()
{
    Image1->Surface = QImage(std::max(Image1->width(), 1), std::max(Image1->height(), 1), QImage::Format_RGB32);
    Image1->Surface.fill(palette().color(QPalette::Button));
    if (!SourcePicture.Empty()) {
        // Only the part of the picture that shows is scaled.
        const int w = SourcePicture.Width(), h = SourcePicture.Height();
        const int x0 = std::clamp(PanOffset.x(), 0, w), y0 = std::clamp(PanOffset.y(), 0, h);
        const int x1 = std::min(w, PanOffset.x() + Image1->Surface.width() / Zoom + 1);
        const int y1 = std::min(h, PanOffset.y() + Image1->Surface.height() / Zoom + 1);
        if (x1 > x0 && y1 > y0) {
            QPainter painter(&Image1->Surface);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            const QPoint corner = PictureToScreen(QPoint(x0, y0));
            painter.drawImage(QRect(corner.x(), corner.y(), (x1 - x0) * Zoom, (y1 - y0) * Zoom),
                              SourcePicture.Image(), QRect(x0, y0, x1 - x0, y1 - y0));
        }
    }
    FocusRectHidden = true;
    Image1->update();
}

bool TObtainRGBForm::ScreenToPicture(const QPoint& point, QPoint& pixel) const
{
    pixel = QPoint(point.x() / Zoom + PanOffset.x(), point.y() / Zoom + PanOffset.y());
    // The column right of the picture and the row below it count as on it.
    return pixel.x() >= 0 && pixel.x() <= SourcePicture.Width() && pixel.y() >= 0 &&
           pixel.y() <= SourcePicture.Height();
}

QPoint TObtainRGBForm::PictureToScreen(const QPoint& pixel) const
{
    return QPoint((pixel.x() - PanOffset.x()) * Zoom, (pixel.y() - PanOffset.y()) * Zoom);
}

void TObtainRGBForm::SelectPickMode(RangePickMode mode, QToolButton* button, const QCursor& cursor)
{
    PickMode = mode;
    Image1->setCursor(cursor);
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

void TObtainRGBForm::Image1MouseDown(Qt::MouseButton, const QPoint& point)
{
    QPoint pixel;
    if (!ScreenToPicture(point, pixel))
        return;
    switch (PickMode) {
    case RangePickMode::AreaSelect: {
        DrawPicture();
        MouseIsDown = true;
        const QPoint corner = PictureToScreen(pixel);
        if (point != corner) {
            Image1->InvertFocusRect(corner, point);
            FocusRectHidden = false;
        }
        DragStartPixel = pixel;
        LastMousePoint = point;
        break;
    }
    case RangePickMode::EyeDropper: {
        // The extra column and row read as white.
        const rgbvalues c = SplitColour(SourcePicture.Pixel(pixel.x(), pixel.y(), 0xFFFFFF));
        SetColourEdits(c.Red, c.Green, c.Blue);
        break;
    }
    case RangePickMode::Pan:
        DrawPicture();
        MouseIsDown = true;
        PanStart = PanOffset;
        LastMousePoint = point;
        break;
    case RangePickMode::None:
        break;
    }
}

void TObtainRGBForm::Image1MouseMove(const QPoint& point)
{
    if (!MouseIsDown)
        return;
    if (PickMode == RangePickMode::AreaSelect) {
        QPoint pixel;
        if (!ScreenToPicture(point, pixel))
            return;   // off the picture the band stays where it was
        const QPoint corner = PictureToScreen(DragStartPixel);
        if (!FocusRectHidden) {
            Image1->InvertFocusRect(corner, LastMousePoint);
            FocusRectHidden = true;
        }
        LastMousePoint = point;
        Image1->InvertFocusRect(corner, point);
        FocusRectHidden = false;
    } else if (PickMode == RangePickMode::Pan) {
        int x = PanStart.x() - (point.x() - LastMousePoint.x()) / Zoom;
        int y = PanStart.y() - (point.y() - LastMousePoint.y()) / Zoom;
        if (x < 0)
            x = 0;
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

void TObtainRGBForm::Image1MouseUp(Qt::MouseButton, const QPoint& point)
{
    if (PickMode == RangePickMode::Pan) {
        MouseIsDown = false;
        return;
    }
    if (PickMode != RangePickMode::AreaSelect || !MouseIsDown)
        return;
    QPoint pixel;
    if (!ScreenToPicture(point, pixel))
        return;   // the selection goes on until a release on the picture
    if (!FocusRectHidden) {
        Image1->InvertFocusRect(PictureToScreen(DragStartPixel), LastMousePoint);
        FocusRectHidden = true;
    }
    MouseIsDown = false;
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
    // A notch is 120; a notch towards the user turns the wheel down.
    wheelRemainder_ += event->angleDelta().y();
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

void TObtainRGBForm::PasteImage1Click()
{
    PasteButton->setToolTip(QString());
    if (!platform::ClipboardHasBitmap())
        return;
    platform::Bitmap pasted;
    if (!platform::ClipboardGetBitmap(pasted) || pasted.Empty()) {
        platform::ShowMessage("Error during Paste Operation");
        return;
    }
    SourcePicture = pasted;
    PanOffset = QPoint(0, 0);
    Zoom = 1;
    DrawPicture();
    ShowZoom();
}

void TObtainRGBForm::Edit1Click()
{
    PasteImage1->setEnabled(platform::ClipboardHasBitmap());
    Undo2->setEnabled(!UndoJournal.empty());
}

// ---- The colour edits -------------------------------------------------------

int32_t TObtainRGBForm::channel(const QLineEdit* edit) const
{
    return std::clamp(platform::StrToIntDef(platform::ToAnsi(edit->text()), 255), 0, 255);
}

int32_t TObtainRGBForm::CurrentRed() const { return channel(Red); }
int32_t TObtainRGBForm::CurrentGreen() const { return channel(Green); }
int32_t TObtainRGBForm::CurrentBlue() const { return channel(Blue); }

void TObtainRGBForm::RedChange(QLineEdit* sender)
{
    int value = 0;
    if (platform::TryStrToInt(platform::ToAnsi(sender->text()), value) && (value < 0 || value > 255)) {
        const QSignalBlocker detached(sender);
        sender->setText(value < 0 ? "0" : "255");
    }
    Shape1->SetColour(MakeColour(CurrentRed(), CurrentGreen(), CurrentBlue()));
}

void TObtainRGBForm::SetColourEdits(int32_t red, int32_t green, int32_t blue)
{
    {
        const QSignalBlocker r(Red), g(Green), b(Blue);
        Red->setText(QString::number(red));
        Green->setText(QString::number(green));
        Blue->setText(QString::number(blue));
    }
    RedChange(Red);
}

void TObtainRGBForm::Help2Click()
{
    platform::OpenDocument("mk:@MSITStore:" + platform::ApplicationFolder() +
                           "\\BackStitch.chm::/obtainrgb.html#start");
}

void TObtainRGBForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        Help2Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
