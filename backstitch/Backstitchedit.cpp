// The back-stitch editor window: creation, layout, menus, the two palettes,
// the hand-over calls, the settings it keeps, help and Copy Full Image.
#include "backstitch/Backstitchedit.h"
#include "backstitch/MockupRender.h"
#include "backstitch/PaletteList.h"
#include "platform/StatusPanels.h"
#include "backstitch/StitchSurface.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Clipboard.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/FitToText.h"
#include "platform/Fonts.h"
#include "platform/FormControls.h"
#include "platform/IniFile.h"
#include "platform/InputFile.h"
#include "platform/PathText.h"
#include "platform/Shell.h"
#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

using forms::Item;

namespace {

constexpr int StatusHeight = 20, BarSize = 17, LeastLeftRulerWidth = 34, LeastTopRulerHeight = 30, PaletteWidth = 185;

int ScreenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int ppi = screen ? int(screen->logicalDotsPerInch() + 0.5) : 0;
    return ppi > 0 ? ppi : 96;
}

// A magnifying glass, drawn large so that it stays sharp where the screen
// shows it at 125 %, 150 % or 200 %.
QIcon MagnifierPicture()
{
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 6));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawEllipse(QRectF(6, 6, 36, 36));
    painter.setPen(QPen(Qt::black, 10, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(38, 38), QPointF(56, 56));
    return QIcon(picture);
}

}   // namespace

TBackStitchForm::TBackStitchForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Back Stitch Editing and Drawing");
    CreateControls();
    CreateMenus();
    StitchView->setCursor(platform::NamedCursor("TARGET"));
    // Placed as it shows, centred over the window it belongs to.
    resize(910, 641 + MenuBar->sizeHint().height());
    FormCreate();
}

TBackStitchForm::~TBackStitchForm() = default;

void TBackStitchForm::CreateControls()
{
    // The window's own family at the desktop's size: the menus, rulers,
    // palettes and status bar follow the desktop's font.
    setFont(platform::FormFont("MS Sans Serif"));
    MenuBar = new QMenuBar(this);
    StitchView = new StitchSurface(this);
    LeftRulerPanel = new QWidget(this);
    LeftRuler = new StitchSurface(LeftRulerPanel);
    TopRulerPanel = new QWidget(this);
    TopRuler = new StitchSurface(TopRulerPanel);
    VerticalScrollBar = new QScrollBar(Qt::Vertical, this);
    HorizontalScrollBar = new QScrollBar(Qt::Horizontal, this);
    for (QScrollBar* bar : {VerticalScrollBar, HorizontalScrollBar}) {
        bar->setRange(0, 0);
        bar->setFocusPolicy(Qt::StrongFocus);
    }
    // The corner between the scroll bars holds a small picture, a magnifying
    // glass, that returns the view to a zoom of 100 %.
    Zoom100Button = new QToolButton(this);
    Zoom100Button->setIcon(MagnifierPicture());
    Zoom100Button->setToolTip("Zoom 100%");
    Zoom100Button->setAutoRaise(true);
    PalettePanel = new QWidget(this);
    CurrentPalletteCaption = new QLabel("Current Palette", PalettePanel);
    FullPalletteCaption = new QLabel("Full Palette", PalettePanel);
    for (QLabel* l : {CurrentPalletteCaption, FullPalletteCaption}) {
        l->setAlignment(Qt::AlignCenter);
        l->setFrameStyle(QFrame::Panel | QFrame::Raised);
    }
    CurrentPallette = new PaletteList(15, PalettePanel);
    FullPallette = new PaletteList(13, PalettePanel);
    // The read-outs at their longest: a zoom of five digits, a pointer on a chart 1000 stitches across.
    StatusBar = new StatusPanels({{" Zoom = 100%", 100, " Zoom = 10000%"},
                                  {" Colour = None", 250, " Colour = None"},
                                  {" X = 0.0 ", 65, " X = 1000.0 "},
                                  {" Y = 0.0", 65, " Y = 1000.0"},
                                  {" ", 150, QString()}},
                                 this);

    StitchView->OnMouseMove = [this](int x, int y) { StitchViewMouseMove(x, y); };
    connect(VerticalScrollBar, &QScrollBar::valueChanged, this, &TBackStitchForm::VerticalScrollBarScroll);
    connect(HorizontalScrollBar, &QScrollBar::valueChanged, this, &TBackStitchForm::HorizontalScrollBarScroll);
    connect(Zoom100Button, &QToolButton::clicked, this, &TBackStitchForm::Zoom100ButtonClick);
    FullPallette->OnDblClick = [this] { FullPalletteDblClick(); };
    CurrentPallette->OnDblClick = [this] { CurrentPalletteDblClick(); };
}

void TBackStitchForm::CreateMenus()
{
    FileMenu = MenuBar->addMenu("File");
    Cancel1 = Item(FileMenu, "&Cancel");
    FileMenu->addSeparator();
    Accept1 = Item(FileMenu, "&Accept", "Ctrl+X");
    connect(Cancel1, &QAction::triggered, this, &TBackStitchForm::Cancel1Click);
    connect(Accept1, &QAction::triggered, this, &TBackStitchForm::Accept1Click);

    EditMenu = MenuBar->addMenu("Edit");
    Add1 = Item(EditMenu, "&Add Back Stitch", "Ctrl+A");
    Delete1 = Item(EditMenu, "&Delete Back Stitch", "Ctrl+D");
    for (QAction* a : {Add1, Delete1})
        a->setCheckable(true);
    NumberOfThreadsMenu = EditMenu->addMenu("Number of Threads in Back Stitch");
    for (int tag = 1; tag <= 6; ++tag) {
        QAction* a = Item(NumberOfThreadsMenu, QString::number(tag));
        a->setData(tag);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { NumberOfThreadsClick(a); });
        ThreadItems.push_back(a);
    }
    SnapIntervalMenu = EditMenu->addMenu("Snap Interval");
    SnapQuarterStitch = Item(SnapIntervalMenu, "Every Quarter Stitch");
    SnapHalfStitch = Item(SnapIntervalMenu, "Every Half Stitch");
    SnapWholeStitch = Item(SnapIntervalMenu, "Every Whole Stitch");
    int tag = 0;
    for (QAction* a : {SnapQuarterStitch, SnapHalfStitch, SnapWholeStitch}) {
        a->setData(tag++);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { ChangeSnap(a); });
    }
    EditMenu->addSeparator();
    UndoItem = Item(EditMenu, "&Undo Last Stitch", "Ctrl+Z");
    EditMenu->addSeparator();
    ClearAll1 = Item(EditMenu, "Delete All Stitches", "Ctrl+Y");
    EditMenu->addSeparator();
    PickColour1 = Item(EditMenu, "Pick Colour");
    EditMenu->addSeparator();
    PixelEditor1 = Item(EditMenu, "Pixel Editor");
    EditMenu->addSeparator();
    CopyFullImage1 = Item(EditMenu, "Copy Full Image");
    UndoItemHandler = [this] { UndoStitchDeletionClick(); };
    connect(EditMenu, &QMenu::aboutToShow, this, &TBackStitchForm::EditMenuPopup);
    connect(NumberOfThreadsMenu, &QMenu::aboutToShow, this, &TBackStitchForm::NumberofThreads1Click);
    connect(SnapIntervalMenu, &QMenu::aboutToShow, this, &TBackStitchForm::SnapInterval1Click);
    connect(Add1, &QAction::triggered, this, &TBackStitchForm::Add1Click);
    connect(Delete1, &QAction::triggered, this, &TBackStitchForm::Delete1Click);
    connect(UndoItem, &QAction::triggered, this, [this] {
        if (UndoItemHandler)
            UndoItemHandler();
    });
    connect(ClearAll1, &QAction::triggered, this, &TBackStitchForm::ClearAll1Click);
    connect(PickColour1, &QAction::triggered, this, &TBackStitchForm::PickColour1Click);
    connect(PixelEditor1, &QAction::triggered, this, &TBackStitchForm::PixelEditor1Click);
    connect(CopyFullImage1, &QAction::triggered, this, &TBackStitchForm::CopyFullImage1Click);

    ViewMenu = MenuBar->addMenu("View");
    ZoomIn1 = Item(ViewMenu, "Zoom &In", "Ctrl+I");
    ZoomOut1 = Item(ViewMenu, "Zoom &Out", "Ctrl+O");
    ViewMenu->addSeparator();
    Zoom100Item = Item(ViewMenu, "Zoom 100%");
    ViewMenu->addSeparator();
    ShowFabric1 = Item(ViewMenu, "Show Fabric");
    ShowFabricImage1 = Item(ViewMenu, "Show Fabric Image");
    ViewMenu->addSeparator();
    ShowGrid1 = Item(ViewMenu, "Show Grid");
    ShowGridLineEvery5Units1 = Item(ViewMenu, "Show Grid Line Every 5 Units");
    ShowGridLineEveryUnit1 = Item(ViewMenu, "Show Grid Line Every Unit");
    for (QAction* a : {ShowFabric1, ShowFabricImage1, ShowGrid1, ShowGridLineEvery5Units1, ShowGridLineEveryUnit1})
        a->setCheckable(true);
    ViewMenu->addSeparator();
    RulerUnitsMenu = ViewMenu->addMenu("Ruler Units");
    UnitsStitchesItem = Item(RulerUnitsMenu, "Units: Stitches");
    Centimeters1 = Item(RulerUnitsMenu, "Units: Centimeters");
    Inches1 = Item(RulerUnitsMenu, "Units: Inches");
    tag = 0;
    for (QAction* a : {UnitsStitchesItem, Centimeters1, Inches1}) {
        a->setData(tag++);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { RulerUnitItemClick(a); });
    }
    connect(ViewMenu, &QMenu::aboutToShow, this, &TBackStitchForm::ViewMenuPopup);
    connect(RulerUnitsMenu, &QMenu::aboutToShow, this, &TBackStitchForm::RulerUnits1Click);
    connect(ZoomIn1, &QAction::triggered, this, &TBackStitchForm::ZoomIn1Click);
    connect(ZoomOut1, &QAction::triggered, this, &TBackStitchForm::ZoomOut1Click);
    connect(Zoom100Item, &QAction::triggered, this, &TBackStitchForm::Zoom100Click);
    connect(ShowFabric1, &QAction::triggered, this, &TBackStitchForm::ShowFabric1Click);
    connect(ShowFabricImage1, &QAction::triggered, this, &TBackStitchForm::ShowFabricImage1Click);
    connect(ShowGrid1, &QAction::triggered, this, &TBackStitchForm::ShowGrid1Click);
    connect(ShowGridLineEvery5Units1, &QAction::triggered, this, &TBackStitchForm::ShowGridLineEvery5Units1Click);
    connect(ShowGridLineEveryUnit1, &QAction::triggered, this, &TBackStitchForm::ShowGridLineEveryUnit1Click);

    HelpMenu = MenuBar->addMenu("Help");
    HelpContents = Item(HelpMenu, "Help");
    connect(HelpContents, &QAction::triggered, this, &TBackStitchForm::HelpContentsClick);
}

void TBackStitchForm::FormCreate()
{
    FormResize();
    const platform::IniFile ini(platform::SettingsFilePath());
    GridEvery1 = ini.ReadBool(SettingsSection, "GridEvery1", false);
    GridEvery5 = ini.ReadBool(SettingsSection, "GridEvery5", false);
    SnapInterval = ini.ReadInteger(SettingsSection, "SnapInterval", 2);
    ShowFabric = ini.ReadBool(SettingsSection, "ShowFabric", true);
}

// A chart of five-figure rows, or centimetres with their unit, would
// otherwise lose its numbers' leading digits at the window's edge.
int TBackStitchForm::LeftRulerWidth() const
{
    return LeftRulerWidthFor(ChartPicture.Height(), ViewSettings(), LeastLeftRulerWidth);
}

void TBackStitchForm::FormResize()
{
    const int top = MenuBar->sizeHint().height();
    MenuBar->setGeometry(0, 0, width(), top);
    const int W = width(), H = height() - top;
    // The status bar is as tall as its texts need in a larger font, and as
    // its rows: at the window's width it may put its hints on a row of
    // their own below the read-outs (a small screen at a large font).
    int statusHeight = std::max(StatusHeight, StatusBar->sizeHint().height());
    StatusBar->setGeometry(0, top + H - statusHeight, W, statusHeight);
    if (const int rows = std::max(StatusHeight, StatusBar->sizeHint().height()); rows != statusHeight) {
        statusHeight = rows;
        StatusBar->setGeometry(0, top + H - statusHeight, W, statusHeight);
    }
    const int statusTop = StatusBar->y();
    // The palettes as designed, or as wide as their longest names need, up to
    // a third of the window: a longer name (a blend's several pairs) ends in "…".
    const int namesWidth = std::max(CurrentPallette->minimumSizeHint().width(),
                                    FullPallette->minimumSizeHint().width());
    const int paletteWidth = std::max(PaletteWidth, std::min(namesWidth, W / 3));
    PalettePanel->setGeometry(W - paletteWidth, top, paletteWidth, statusTop - top);
    const int leftRulerWidth = LeftRulerWidth();
    const int topRulerHeight = TopRulerHeightFor(ViewSettings(), LeastTopRulerHeight);
    TopRulerPanel->setGeometry(leftRulerWidth, top, PalettePanel->x() - leftRulerWidth, topRulerHeight);
    const int viewHeight = std::max(0, PalettePanel->height() - BarSize - topRulerHeight);
    VerticalScrollBar->setGeometry(PalettePanel->x() - BarSize, top + topRulerHeight, BarSize, viewHeight);
    HorizontalScrollBar->setGeometry(leftRulerWidth, statusTop - BarSize,
                                     std::max(0, VerticalScrollBar->x() - leftRulerWidth), BarSize);
    StitchView->setGeometry(HorizontalScrollBar->x(), VerticalScrollBar->y(), HorizontalScrollBar->width(),
                            VerticalScrollBar->height());
    LeftRulerPanel->setGeometry(0, VerticalScrollBar->y(), leftRulerWidth, VerticalScrollBar->height());
    LeftRuler->setGeometry(0, 0, leftRulerWidth, VerticalScrollBar->height());
    TopRuler->setGeometry(0, 0, HorizontalScrollBar->width(), topRulerHeight);
    Zoom100Button->setGeometry(VerticalScrollBar->x(), HorizontalScrollBar->y(), BarSize, BarSize);

    // The palettes stacked from the top, each under its caption.
    // Each caption as tall as its text needs in a larger font.
    const int captionHeight = std::max(
                  {20, CurrentPalletteCaption->sizeHint().height(), FullPalletteCaption->sizeHint().height()}),
              listHeight = std::max(0, (PalettePanel->height() - 2 * captionHeight) / 2);
    CurrentPalletteCaption->setGeometry(0, 0, paletteWidth, captionHeight);
    CurrentPallette->setGeometry(0, captionHeight, paletteWidth, listHeight);
    FullPalletteCaption->setGeometry(0, captionHeight + listHeight, paletteWidth, captionHeight);
    FullPallette->setGeometry(0, 2 * captionHeight + listHeight, paletteWidth,
                              PalettePanel->height() - 2 * captionHeight - listHeight);
    RenderNeeded = true;
    FitScrollBars();
    if (WindowActive)
        RedrawView();
}

void TBackStitchForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

bool TBackStitchForm::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    else if (e->type() == QEvent::WindowDeactivate)
        FormDeactivate();
    const bool handled = QDialog::event(e);
    // The desktop's font changed: the rulers, palettes and status bar take
    // the room its texts need. So does a status bar that changed its rows
    // as it first took its width (the window shown).
    if ((e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) && StatusBar)
        FormResize();
    else if (e->type() == QEvent::LayoutRequest && StatusBar &&
             StatusBar->height() != std::max(StatusHeight, StatusBar->sizeHint().height()))
        FormResize();
    return handled;
}

void TBackStitchForm::FormActivate()
{
    WindowActive = true;
    // A redraw put off while the window was inactive happens now.
    if (RenderNeeded)
        RedrawView();
}

void TBackStitchForm::FormDeactivate()
{
    WindowActive = false;
}

void TBackStitchForm::FitPaletteWidth()
{
    // A longer name widens the palettes at once.
    const int needed = std::max(CurrentPallette->minimumSizeHint().width(), FullPallette->minimumSizeHint().width());
    if (needed > PalettePanel->width())
        FormResize();
}

void TBackStitchForm::FillFullPalette()
{
    FullPallette->Fill(FullPalette);
    FitPaletteWidth();
}

void TBackStitchForm::FillCurrentPalette()
{
    CurrentPallette->Fill(CurrentPalette);
    FitPaletteWidth();
}

void TBackStitchForm::SetFabricCount(int32_t count)
{
    FabricCount = std::max(1, count);
    Zoom = std::min(ScreenPixelsPerInch() / FabricCount + 1, LargestZoom);
    FullSizeZoom = Zoom;
    RenderNeeded = true;
    if (WindowActive)
        RedrawView();
}

void TBackStitchForm::Prepare()
{
    if (FabricPicture.Empty() && !Stitching.FabricPictureFile.empty() &&
        platform::PathExists(platform::QPath(Stitching.FabricPictureFile)))
        FabricPictureLoaded = LoadFabricPicture(Stitching.FabricPictureFile);
    SizeToChart();
    FitScrollBars();
    RenderNeeded = true;
    RedrawView();
    ShowCurrentColour();
    OpeningBackStitches = BackStitches;
}

void TBackStitchForm::SizeToChart()
{
    // The designed size, or as large as the chart at the zoom needs beside
    // the rulers, the scroll bars and the palettes, where the screen has room.
    // The palettes take a share of a wider window, so the view is measured
    // again after each growth until it holds the chart or the room is used.
    const QSize chart(ChartPicture.Width() * Zoom + 1, ChartPicture.Height() * Zoom + 1);
    const QSize room = platform::RoomForWindow(this);
    // (Measured with the controls placed in the fonts the window shows, a
    // style sheet's among them.)
    FormResize();
    for (int round = 0; round < 16; ++round) {
        const QSize wanted = (size() + (chart - StitchView->size()).expandedTo(QSize(0, 0))).boundedTo(room);
        if (wanted.width() <= width() && wanted.height() <= height())
            break;
        resize(size().expandedTo(wanted));
        FormResize();
    }
}

void TBackStitchForm::FitScrollBars()
{
    const int zoom = std::max(1, Zoom);
    const int across = StitchView->width() / zoom, down = StitchView->height() / zoom;
    const int lastX = std::max(0, ChartPicture.Width() - across), lastY = std::max(0, ChartPicture.Height() - down);
    ScrollX = std::clamp(ScrollX, 0, lastX);
    ScrollY = std::clamp(ScrollY, 0, lastY);
    const QSignalBlocker b1(VerticalScrollBar), b2(HorizontalScrollBar);
    HorizontalScrollBar->setRange(0, lastX);
    HorizontalScrollBar->setPageStep(std::max(1, across));
    HorizontalScrollBar->setValue(ScrollX);
    VerticalScrollBar->setRange(0, lastY);
    VerticalScrollBar->setPageStep(std::max(1, down));
    VerticalScrollBar->setValue(ScrollY);
}

bool TBackStitchForm::LoadFabricPicture(const std::string& fileName)
{
    // A fabric picture that is refused is left out, and the window opens
    // without it, saying why.
    const int64_t left = platform::PictureMemoryBudget -
                         2 * platform::PictureBytes(QSize(ChartPicture.Width(), ChartPicture.Height()));
    QString why;
    if (MockupRender::ReadFabricPicture(platform::QPath(fileName), left, FabricPicture, why))
        return true;
    platform::MessageBox("Sorry, Background Fabric Picture not loaded.\n\n" + why, "Error",
                         platform::MB_OK | platform::MB_ICONERROR);
    return false;
}

void TBackStitchForm::ShowCurrentColour()
{
    if (CurrentColour >= 0 && size_t(CurrentColour) < CurrentPalette.size())
        StatusBar->SetText(1, " Colour = " + platform::TextFromStored(CurrentPalette[CurrentColour].Name));
}

void TBackStitchForm::Accept1Click()
{
    done(platform::mrOk);
}

void TBackStitchForm::Cancel1Click()
{
    done(platform::mrCancel);
}

void TBackStitchForm::reject()
{
    // Closing the window, by its close box or by Escape, cancels it as File >
    // Cancel does, but stitches or pixels drawn are not dropped without a
    // question.
    if (BackStitches != OpeningBackStitches || PictureChanged) {
        const int answer = platform::AskToAcceptChanges("Back Stitch Editor");
        if (answer == platform::IDCANCEL)
            return;
        if (answer == platform::IDYES) {
            Accept1Click();
            return;
        }
    }
    Cancel1Click();
}

void TBackStitchForm::keyPressEvent(QKeyEvent* event)
{
    // Escape ends a chain of stitches under way, the rubber band taken off
    // and adding going on from the next click; with none under way it closes
    // the window as its close box does. The window has no default button:
    // Enter does nothing.
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        if (LineStarted) {
            LineStarted = false;
            StitchView->OnMouseUp = [this](Qt::MouseButton b, int x, int y) { StitchViewStartRubberBand(b, x, y); };
            SetPrompt(" Click to Add Stitches");
            RedrawView();
        } else {
            reject();
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

int TBackStitchForm::FirstOfColour(const std::vector<ColourData>& palette, int32_t colour)
{
    for (size_t i = 0; i < palette.size(); ++i)
        if (palette[i].Colour == colour)
            return int(i);
    return -1;
}

void TBackStitchForm::FullPalletteDblClick()
{
    const int chosen = FullPallette->FirstSelected();
    if (chosen < 0 || size_t(chosen) >= FullPalette.size())
        return;
    const ColourData& entry = FullPalette[chosen];
    int found = -1;
    for (size_t i = 0; i < CurrentPalette.size(); ++i)
        if (CurrentPalette[i].Name == entry.Name) {
            found = int(i);
            break;
        }
    if (found >= 0) {
        CurrentColour = found;
    } else {
        CurrentColour = int32_t(CurrentPalette.size());
        CurrentPalette.push_back(entry);
        FillCurrentPalette();
    }
    ShowCurrentColour();
    CurrentPallette->SelectAtTop(FirstOfColour(CurrentPalette, entry.Colour));
}

void TBackStitchForm::CurrentPalletteDblClick()
{
    const int chosen = CurrentPallette->FirstSelected();
    if (chosen < 0 || size_t(chosen) >= CurrentPalette.size())
        return;
    CurrentColour = chosen;
    ShowCurrentColour();
    FullPallette->SelectAtTop(FirstOfColour(FullPalette, CurrentPalette[chosen].Colour));
}

void TBackStitchForm::EditMenuPopup()
{
    Add1->setChecked(AddMode);
    Delete1->setChecked(DeleteMode);
}

void TBackStitchForm::ViewMenuPopup()
{
    ShowFabric1->setChecked(ShowFabric);
    ShowFabricImage1->setChecked(ShowFabricImage);
    ShowGridLineEvery5Units1->setChecked(GridEvery5);
    ShowGridLineEveryUnit1->setChecked(GridEvery1);
    ShowGrid1->setChecked(ShowGrid);
}

void TBackStitchForm::NumberofThreads1Click()
{
    for (QAction* a : ThreadItems)
        a->setChecked(a->data().toInt() == StitchThreads);
}

void TBackStitchForm::SnapInterval1Click()
{
    for (QAction* a : {SnapQuarterStitch, SnapHalfStitch, SnapWholeStitch})
        a->setChecked(a->data().toInt() == SnapInterval);
}

void TBackStitchForm::RulerUnits1Click()
{
    for (QAction* a : {UnitsStitchesItem, Centimeters1, Inches1})
        a->setChecked(a->data().toInt() == RulerUnits);
}

void TBackStitchForm::ChangeSnap(QAction* sender)
{
    if (!sender)
        return;
    SnapInterval = sender->data().toInt();
    platform::IniFile(platform::SettingsFilePath()).WriteInteger(SettingsSection, "SnapInterval", SnapInterval);
}

void TBackStitchForm::HelpContentsClick()
{
    platform::OpenDocument("mk:@MSITStore:" + platform::ApplicationFolder() +
                           "\\BackStitch.chm::/backstitch.html#start");
}

void TBackStitchForm::CopyFullImage1Click()
{
    // The full image at the zoom, one pixel a pixel, whatever screen shows
    // it; a chart too large at the zoom for the memory budget is copied at
    // the largest zoom within it.
    const bool whole = ViewStitches == QRect(0, 0, ChartPicture.Width(), ChartPicture.Height());
    ChartViewSettings settings = ViewSettings();
    settings.Zoom = FullImageZoom();
    const platform::Bitmap copy = whole && ViewPicture.Scale() == 1 && settings.Zoom == Zoom
                                      ? ViewPicture
                                      : RenderChartView(ChartPicture, FabricPicture, settings);
    if (copy.Empty() || !platform::ClipboardSetBitmap(copy))
        platform::ShowMessage("Sorry, Failed to copy image to clipboard.");
}
