// The back-stitch editor window: creation, layout, menus, the two palettes,
// the hand-over calls, the settings it keeps, help and Copy Full Image.
#include "backstitch/Backstitchedit.h"
#include "backstitch/PaletteList.h"
#include "backstitch/StatusPanels.h"
#include "backstitch/StitchSurface.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Clipboard.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Shell.h"
#include "platform/FormControls.h"
#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

using forms::Item;

namespace {

constexpr int StatusHeight = 20, BarSize = 17, LeftRulerWidth = 34, TopRulerHeight = 30, PaletteWidth = 185;

int ScreenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int ppi = screen ? int(screen->logicalDotsPerInch() + 0.5) : 0;
    return ppi > 0 ? ppi : 96;
}

} // namespace

TBackStitchForm::TBackStitchForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Back Stitch Editing and Drawing");
    CreateControls();
    CreateMenus();
    Image1->setCursor(platform::NamedCursor("TARGET"));
    resize(910, 641 + MainMenu2->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TBackStitchForm::~TBackStitchForm() = default;

void TBackStitchForm::CreateControls()
{
    QFont f("MS Sans Serif");
    f.setPixelSize(11);
    setFont(f);
    MainMenu2 = new QMenuBar(this);
    Image1 = new StitchSurface(this);
    Panel4 = new QWidget(this);
    LeftRuler = new StitchSurface(Panel4);
    Panel5 = new QWidget(this);
    TopRuler = new StitchSurface(Panel5);
    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    ScrollBar2 = new QScrollBar(Qt::Horizontal, this);
    for (QScrollBar* bar : {ScrollBar1, ScrollBar2}) {
        bar->setRange(0, 0);
        bar->setFocusPolicy(Qt::StrongFocus);
    }
    Image2 = new QToolButton(this);
    Image2->setText("%");
    Image2->setToolTip("Zoom 100%");
    Image2->setAutoRaise(true);
    Panel1 = new QWidget(this);
    Panel2 = new QLabel("Current Pallette", Panel1);
    Panel3 = new QLabel("Full Pallette", Panel1);
    for (QLabel* l : {Panel2, Panel3}) {
        l->setAlignment(Qt::AlignCenter);
        l->setFrameStyle(QFrame::Panel | QFrame::Raised);
    }
    CurrentPallette = new PaletteList(15, Panel1);
    QFont small = CurrentPallette->font();
    small.setPixelSize(12);
    CurrentPallette->setFont(small);
    FullPallette = new PaletteList(13, Panel1);
    StatusBar1 = new StatusPanels({{" Zoom = 100%", 100}, {" Colour = None", 250}, {" X = 0.0 ", 65},
                                   {" Y = 0.0", 65}, {" ", 150}},
                                  this);

    Image1->OnMouseMove = [this](int x, int y) { Image1MouseMove(x, y); };
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TBackStitchForm::ScrollBar1Scroll);
    connect(ScrollBar2, &QScrollBar::valueChanged, this, &TBackStitchForm::ScrollBar2Scroll);
    connect(Image2, &QToolButton::clicked, this, &TBackStitchForm::Image2Click);
    FullPallette->OnDblClick = [this] { FullPalletteDblClick(); };
    CurrentPallette->OnDblClick = [this] { CurrentPalletteDblClick(); };
}

void TBackStitchForm::CreateMenus()
{
    File1 = MainMenu2->addMenu("File");
    Cancel1 = Item(File1, "&Cancel");
    File1->addSeparator();
    Accept1 = Item(File1, "&Accept", "Ctrl+X");
    connect(Cancel1, &QAction::triggered, this, &TBackStitchForm::Cancel1Click);
    connect(Accept1, &QAction::triggered, this, &TBackStitchForm::Accept1Click);

    Edit1 = MainMenu2->addMenu("Edit");
    Add1 = Item(Edit1, "&Add Back Stitch", "Ctrl+A");
    Delete1 = Item(Edit1, "&Delete Back Stitch", "Ctrl+D");
    for (QAction* a : {Add1, Delete1})
        a->setCheckable(true);
    NumberofThreads1 = Edit1->addMenu("Number of Threads in Back Stitch");
    for (int tag = 1; tag <= 6; ++tag) {
        QAction* a = Item(NumberofThreads1, QString::number(tag));
        a->setData(tag);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { N11Click(a); });
        ThreadItems.push_back(a);
    }
    SnapInterval1 = Edit1->addMenu("Snap Interval");
    N025Stitches1 = Item(SnapInterval1, "Every Quarter Stitch");
    N05Stitches1 = Item(SnapInterval1, "Every Half Stitch");
    N10Stitches1 = Item(SnapInterval1, "Every Whole Stitch");
    int tag = 0;
    for (QAction* a : {N025Stitches1, N05Stitches1, N10Stitches1}) {
        a->setData(tag++);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { ChangeSnap(a); });
    }
    Edit1->addSeparator();
    Undo1 = Item(Edit1, "&Undo Last Stitch", "Ctrl+Z");
    Edit1->addSeparator();
    ClearAll1 = Item(Edit1, "Delete All Stitches", "Ctrl+Y");
    Edit1->addSeparator();
    PickColour1 = Item(Edit1, "Pick Colour");
    Edit1->addSeparator();
    PixelEditor1 = Item(Edit1, "Pixel Editor");
    Edit1->addSeparator();
    CopyFullImage1 = Item(Edit1, "Copy Full Image");
    Undo1Handler = [this] { Undo1Click2(); };
    connect(Edit1, &QMenu::aboutToShow, this, &TBackStitchForm::Edit1Click);
    connect(NumberofThreads1, &QMenu::aboutToShow, this, &TBackStitchForm::NumberofThreads1Click);
    connect(SnapInterval1, &QMenu::aboutToShow, this, &TBackStitchForm::SnapInterval1Click);
    connect(Add1, &QAction::triggered, this, &TBackStitchForm::Add1Click);
    connect(Delete1, &QAction::triggered, this, &TBackStitchForm::Delete1Click);
    connect(Undo1, &QAction::triggered, this, [this] {
        if (Undo1Handler)
            Undo1Handler();
    });
    connect(ClearAll1, &QAction::triggered, this, &TBackStitchForm::ClearAll1Click);
    connect(PickColour1, &QAction::triggered, this, &TBackStitchForm::PickColour1Click);
    connect(PixelEditor1, &QAction::triggered, this, &TBackStitchForm::PixelEditor1Click);
    connect(CopyFullImage1, &QAction::triggered, this, &TBackStitchForm::CopyFullImage1Click);

    View1 = MainMenu2->addMenu("View");
    ZoomIn1 = Item(View1, "Zoom &In", "Ctrl+I");
    ZoomOut1 = Item(View1, "Zoom &Out", "Ctrl+O");
    View1->addSeparator();
    Zoom1001 = Item(View1, "Zoom 100%");
    View1->addSeparator();
    ShowFabric1 = Item(View1, "Show Fabric");
    ShowFabricImage1 = Item(View1, "Show Fabric Image");
    View1->addSeparator();
    ShowGrid1 = Item(View1, "Show Grid");
    ShowGridLineEvery5Units1 = Item(View1, "Show Grid Line Every 5 Units");
    ShowGridLineEveryUnit1 = Item(View1, "Show Grid Line Every Unit");
    for (QAction* a : {ShowFabric1, ShowFabricImage1, ShowGrid1, ShowGridLineEvery5Units1, ShowGridLineEveryUnit1})
        a->setCheckable(true);
    View1->addSeparator();
    RulerUnits1 = View1->addMenu("Ruler Units");
    Stitches1 = Item(RulerUnits1, "Units: Stitches");
    Centimeters1 = Item(RulerUnits1, "Units: Centimeters");
    Inches1 = Item(RulerUnits1, "Units: Inches");
    tag = 0;
    for (QAction* a : {Stitches1, Centimeters1, Inches1}) {
        a->setData(tag++);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { Stitches1Click(a); });
    }
    connect(View1, &QMenu::aboutToShow, this, &TBackStitchForm::View1Click);
    connect(RulerUnits1, &QMenu::aboutToShow, this, &TBackStitchForm::RulerUnits1Click);
    connect(ZoomIn1, &QAction::triggered, this, &TBackStitchForm::ZoomIn1Click);
    connect(ZoomOut1, &QAction::triggered, this, &TBackStitchForm::ZoomOut1Click);
    connect(Zoom1001, &QAction::triggered, this, &TBackStitchForm::Zoom1001Click);
    connect(ShowFabric1, &QAction::triggered, this, &TBackStitchForm::ShowFabric1Click);
    connect(ShowFabricImage1, &QAction::triggered, this, &TBackStitchForm::ShowFabricImage1Click);
    connect(ShowGrid1, &QAction::triggered, this, &TBackStitchForm::ShowGrid1Click);
    connect(ShowGridLineEvery5Units1, &QAction::triggered, this, &TBackStitchForm::ShowGridLineEvery5Units1Click);
    connect(ShowGridLineEveryUnit1, &QAction::triggered, this, &TBackStitchForm::ShowGridLineEveryUnit1Click);

    Help1 = MainMenu2->addMenu("Help");
    Help2 = Item(Help1, "Help");
    connect(Help2, &QAction::triggered, this, &TBackStitchForm::Help2Click);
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

void TBackStitchForm::FormResize()
{
    const int top = MainMenu2->sizeHint().height();
    MainMenu2->setGeometry(0, 0, width(), top);
    const int W = width(), H = height() - top;
    const int statusTop = top + H - StatusHeight;
    StatusBar1->setGeometry(0, statusTop, W, StatusHeight);
    Panel1->setGeometry(W - PaletteWidth, top, PaletteWidth, statusTop - top);
    Panel5->setGeometry(LeftRulerWidth, top, Panel1->x() - LeftRulerWidth, TopRulerHeight);
    const int viewHeight = std::max(0, Panel1->height() - BarSize - TopRulerHeight);
    ScrollBar1->setGeometry(Panel1->x() - BarSize, top + TopRulerHeight, BarSize, viewHeight);
    ScrollBar2->setGeometry(LeftRulerWidth, statusTop - BarSize, std::max(0, ScrollBar1->x() - LeftRulerWidth),
                            BarSize);
    Image1->setGeometry(ScrollBar2->x(), ScrollBar1->y(), ScrollBar2->width(), ScrollBar1->height());
    Panel4->setGeometry(0, ScrollBar1->y(), LeftRulerWidth, ScrollBar1->height());
    LeftRuler->setGeometry(0, 0, LeftRulerWidth, ScrollBar1->height());
    TopRuler->setGeometry(0, 0, ScrollBar2->width(), TopRulerHeight);
    Image2->setGeometry(ScrollBar1->x(), ScrollBar2->y(), BarSize, BarSize);

    // The palettes stacked from the top, each under its caption.
    const int captionHeight = 20, listHeight = std::max(0, (Panel1->height() - 2 * captionHeight) / 2);
    Panel2->setGeometry(0, 0, PaletteWidth, captionHeight);
    CurrentPallette->setGeometry(0, captionHeight, PaletteWidth, listHeight);
    Panel3->setGeometry(0, captionHeight + listHeight, PaletteWidth, captionHeight);
    FullPallette->setGeometry(0, 2 * captionHeight + listHeight, PaletteWidth,
                              Panel1->height() - 2 * captionHeight - listHeight);
    RenderNeeded = true;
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
    return QDialog::event(e);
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

void TBackStitchForm::FillFullPalette()
{
    FullPallette->Fill(FullPalette);
}

void TBackStitchForm::FillCurrentPalette()
{
    CurrentPallette->Fill(CurrentPalette);
}

void TBackStitchForm::SetFabricCount(int32_t count)
{
    FabricCount = std::max(1, count);
    Zoom = std::min(ScreenPixelsPerInch() / FabricCount + 1, ZoomLimit());
    FullSizeZoom = Zoom;
    RenderNeeded = true;
    if (WindowActive)
        RedrawView();
}

void TBackStitchForm::Prepare()
{
    if (FabricPicture.Empty() && !Stitching.FabricPictureFile.empty() &&
        QFileInfo::exists(platform::FromAnsi(Stitching.FabricPictureFile)))
        FabricPictureLoaded = LoadFabricPicture(Stitching.FabricPictureFile);
    {
        const QSignalBlocker b1(ScrollBar1), b2(ScrollBar2);
        ScrollBar1->setRange(0, std::max(0, ChartPicture.Height() - 2));
        ScrollBar2->setRange(0, std::max(0, ChartPicture.Width() - 2));
    }
    Zoom = std::min(Zoom, ZoomLimit());
    RenderNeeded = true;
    RedrawView();
    ShowCurrentColour();
}

bool TBackStitchForm::LoadFabricPicture(const std::string& fileName)
{
    const QString path = platform::FromAnsi(fileName);
    const QString ext = QFileInfo(path).suffix().toLower();
    static const QStringList known = {"bmp", "jpg", "jpeg", "emf", "wmf", "gif", "png"};
    if (!QFileInfo::exists(path) || !known.contains(ext))
        return false;
    // A file that will not decode is taken as no fabric picture: the window opens without it.
    try {
        platform::Bitmap picture;
        picture.LoadFromFile(path);
        FabricPicture = std::move(picture);
        return true;
    } catch (const platform::PictureError&) {
        return false;
    }
}

void TBackStitchForm::ShowCurrentColour()
{
    if (CurrentColour >= 0 && size_t(CurrentColour) < CurrentPalette.size())
        StatusBar1->SetText(1, " Colour = " + platform::FromAnsi(CurrentPalette[CurrentColour].Name));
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
    // Closing the window cancels it; Escape never gets here (keyPressEvent).
    Cancel1Click();
}

void TBackStitchForm::keyPressEvent(QKeyEvent* event)
{
    // The window has no cancel or default key: Escape and Enter do nothing.
    switch (event->key()) {
    case Qt::Key_Escape:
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

void TBackStitchForm::Edit1Click()
{
    Add1->setChecked(AddMode);
    Delete1->setChecked(DeleteMode);
}

void TBackStitchForm::View1Click()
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
    for (QAction* a : {N025Stitches1, N05Stitches1, N10Stitches1})
        a->setChecked(a->data().toInt() == SnapInterval);
}

void TBackStitchForm::RulerUnits1Click()
{
    for (QAction* a : {Stitches1, Centimeters1, Inches1})
        a->setChecked(a->data().toInt() == RulerUnits);
}

void TBackStitchForm::ChangeSnap(QAction* sender)
{
    if (!sender)
        return;
    SnapInterval = sender->data().toInt();
    platform::IniFile(platform::SettingsFilePath()).WriteInteger(SettingsSection, "SnapInterval", SnapInterval);
}

void TBackStitchForm::Help2Click()
{
    platform::OpenDocument("mk:@MSITStore:" + platform::ApplicationFolder() +
                           "\\BackStitch.chm::/backstitch.html#start");
}

void TBackStitchForm::CopyFullImage1Click()
{
    // The full image at the zoom, one pixel a pixel, whatever screen shows it.
    const platform::Bitmap copy =
        ViewPicture.Scale() == 1 ? ViewPicture : RenderChartView(ChartPicture, FabricPicture, ViewSettings());
    if (copy.Empty() || !platform::ClipboardSetBitmap(copy))
        platform::ShowMessage("Sorry, Failed to copy image to clipboard.");
}
