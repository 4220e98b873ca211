/*
 * Runs the mock-up window: a menu bar, a view that zooms and pans, and a status line showing the
 * zoom. The form is itself a MockupRender, so the settings are its own fields and MockupPicture is
 * its rendered result. A menu choice changes a setting through ChangeSetting, which renders the
 * mock-up again; RenderScreenMockup then adds a finer rendering where the screen has one to show,
 * and DrawView cuts the part in sight into ViewPicture. MockupView paints that picture and hands
 * its mouse events back to the form. Zooming and panning go through DrawView alone, without a new
 * rendering. The chosen settings are copied to Stitching when the window is left by
 * ExitKeepSettings1Click, but a fabric picture's file name as soon as it is loaded.
 */
#include "backstitch/Mockup.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Canvas.h"
#include "platform/Clipboard.h"
#include "platform/PathText.h"
#include "platform/Shell.h"
#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>

// Both counts are shared by all mock-up windows of the run, so half a pair of notches made in one
// window counts in the next.
int32_t TMockupForm::WheelUpCount = 0;
int32_t TMockupForm::WheelDownCount = 0;

namespace {

// The view: the form's picture stretched over it; the mouse pans the mock-up.
class MockupView : public QWidget {
public:
    explicit MockupView(TMockupForm& form) : QWidget(&form), form_(form)
    {
        // Qt no longer clears the widget before a paint, so each branch of paintEvent has to cover
        // the whole of it.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // A right click, the Menu key or Shift+F10 opens the mock-up's menu.
        // The menu takes the button's release, so a drag ends here.
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            form_.MockupDisplayMouseUp();
            form_.PicturePopupMenu->exec(mapToGlobal(at));
        });
    }

    // The mock-up at full size: a window restored from maximised shows as
    // much of it as the screen has room for.
    QSize sizeHint() const override
    {
        return form_.MockupPicture.Empty() ? QWidget::sizeHint()
                                           : QSize(form_.MockupPicture.Width(), form_.MockupPicture.Height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        platform::Canvas canvas(this, 96);
        // Until DrawView has made a picture there is only the fabric colour to show.
        if (form_.ViewPicture.Empty()) {
            canvas.SetBrushColour(form_.FabricColour);
            canvas.FillRect(0, 0, width(), height());
        } else {
            // The stretch is what magnifies: DrawView makes the picture Zoom times smaller than
            // the view. At zoom 3 a view 900 pixels wide gets 300 picture pixels, each shown three
            // wide.
            canvas.StretchDraw(rect(), form_.ViewPicture);
        }
    }
    // ViewPicture is cut to the view's size, so a new size needs a new cut; the mock-up itself is
    // not rendered again.
    void resizeEvent(QResizeEvent*) override { form_.DrawView(); }
    void mousePressEvent(QMouseEvent* e) override
    {
        // Only the left button drags the mock-up; the right one opens its menu.
        if (e->button() == Qt::LeftButton)
            form_.MockupDisplayMouseDown(e->position().toPoint().x(), e->position().toPoint().y());
    }
    // The second press of a double click is a press like the first.
    void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        form_.MockupDisplayMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
    }
    void mouseReleaseEvent(QMouseEvent*) override { form_.MockupDisplayMouseUp(); }

private:
    TMockupForm& form_;
};

// The screen's logical resolution rounded to a whole number, or 96 when there is no screen or it
// reports none. It sets how large full size is.
int ScreenDotsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int ppi = screen ? int(screen->logicalDotsPerInch() + 0.5) : 0;
    return ppi > 0 ? ppi : 96;
}

} // namespace

TMockupForm::TMockupForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Full Size Mock-up Preview");
    KeptBesideChart = true;
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowState(Qt::WindowMaximized);
    PixelsPerInch = ScreenDotsPerInch();
    // The window holds no control that takes the keys: it takes them
    // itself, so that its menu bar gives them back once a command was
    // chosen from it by the keys, and Escape still closes the window.
    setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MenuBar = new QMenuBar(this);
    layout->setMenuBar(MenuBar);
    MockupDisplay = new MockupView(*this);
    // The stretch factor gives the view all the height that the menu bar and the status line
    // leave.
    layout->addWidget(MockupDisplay, 1);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    statusPanel_ = new QLabel(" Zoom = 100%", StatusBar);
    StatusBar->addWidget(statusPanel_, 1);
    layout->addWidget(StatusBar);

    SaveMockupDialog.Caption = "Save Mockup As...";
    SaveMockupDialog.DefaultExt = "bmp";
    SaveMockupDialog.Filter = "Bitmap Files (*.bmp)|*.bmp";
    SaveMockupDialog.MustExist = false;
    OpenFabricDialog.Caption = "Open Fabric Picture";
    OpenFabricDialog.DefaultExt = "bmp";
    OpenFabricDialog.Filter =
        "All (*.jpg;*.jpeg;*.bmp;*.gif;*.png;*.emf;*.wmf)|*.jpg;*.jpeg;*.bmp;*.gif;*.png;*.emf;*.wmf|"
        "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Gifs (*,gif)|*.gif|"
        "Portable Network Graphics (*.png)|*.png|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf";
    OpenFabricDialog.MustExist = true;

    // Comes last, since the menus are added to the MenuBar created above.
    CreateMenus();
}

TMockupForm::~TMockupForm() = default;

// Adds a submenu with one checkable item per caption; captions and tags run in parallel, so there
// must be a tag for each caption. The tag is kept twice: as the item's data, by which TickTag
// finds the current value, and in the connection, which passes it to the handler.
QMenu* TMockupForm::TaggedMenu(QMenu* parent, const QString& title, const QStringList& captions,
                               const QList<int>& tags, void (TMockupForm::*handler)(int))
{
    QMenu* menu = parent->addMenu(title);
    for (int i = 0; i < captions.size(); ++i) {
        QAction* item = menu->addAction(captions[i]);
        // Qt flips a checkable item's tick on every click, and no action group keeps the ticks
        // exclusive. They are put right by TickTag each time the submenu is about to open.
        item->setCheckable(true);
        item->setData(tags[i]);
        const int tag = tags[i];
        connect(item, &QAction::triggered, this, [this, handler, tag] { (this->*handler)(tag); });
    }
    return menu;
}

void TMockupForm::CreateMenus()
{
    FileMenu = MenuBar->addMenu("File");
    OpenFabricPicture1 = FileMenu->addAction("Open Fabric Picture");
    SaveMockup1 = FileMenu->addAction("Save Mock-up");
    ExitKeepSettings1 = FileMenu->addAction("Exit && Keep Current Settings");
    Exit1 = FileMenu->addAction("Exit");
    connect(OpenFabricPicture1, &QAction::triggered, this, &TMockupForm::OpenFabricPicture1Click);
    connect(SaveMockup1, &QAction::triggered, this, &TMockupForm::SaveMockup1Click);
    connect(ExitKeepSettings1, &QAction::triggered, this, &TMockupForm::ExitKeepSettings1Click);
    connect(Exit1, &QAction::triggered, this, &TMockupForm::Exit1Click);

    EditMenu = MenuBar->addMenu("Edit");
    Copy1 = EditMenu->addAction("Copy Mock-up to Clipboard");
    connect(Copy1, &QAction::triggered, this, &TMockupForm::Copy1Click);
    // The tags are the DisplayStyle values themselves. Value 2, the stitch display, is also the
    // one CrossStitch1Click sets and EditMenuPopup tests for.
    DisplayStyle1 = TaggedMenu(EditMenu, "Display Style",
                               {"Square", "Small Square", "Stitch", "5D Diamond", "Lego Brick"}, {0, 1, 2, 3, 4},
                               &TMockupForm::Square1Click);
    StitchStyle1 = TaggedMenu(EditMenu, "Stitch Style", {"Cross Stitch", "Tent Stitch"}, {0, 1},
                              &TMockupForm::CrossStitch1Click);
    FabricStyle1 = TaggedMenu(EditMenu, "Fabric Type", {"Plain Fabric", "Aida", "Evenweave", "Linen", "Fabric Image"},
                              {0, 1, 2, 3, 4}, &TMockupForm::Fabric1Click);
    // The fabric image has to stay the last caption of the list above, as it is found by its
    // place. Its tag 4 is the value OpenFabricPicture1Click assigns to FabricType.
    FabricImage1 = FabricStyle1->actions().last();
    FabricImage1->setVisible(false);   // until a fabric picture is loaded
    const QList<int> counts{6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 25, 28, 30, 32, 36, kFinestFabricCount};
    QStringList countCaptions;
    for (int c : counts)
        countCaptions << QString::number(c);
    // Captions are made from the same list as the tags, so a count added to the list needs no
    // other change here.
    StitchCount1 = TaggedMenu(EditMenu, "Fabric Count", countCaptions, counts, &TMockupForm::FabricCountClick);
    ThreadsUsed1 = TaggedMenu(EditMenu, "Number of Threads Used", {"1", "2", "3", "4", "5", "6"}, {1, 2, 3, 4, 5, 6},
                              &TMockupForm::ThreadsUsedClick);
    NumberofHolesSkipped1 = TaggedMenu(EditMenu, "Number of Holes Skipped", {"0", "1"}, {0, 1},
                                       &TMockupForm::HolesSkippedClick);
    StitchBackground1 = EditMenu->addAction("Stitch Background");
    StitchBackground1->setCheckable(true);
    connect(StitchBackground1, &QAction::triggered, this, &TMockupForm::StitchBackground1Click);
    // The ticks and the enabled states are brought up to date as a menu opens, so code that
    // changes a setting need not touch the menu items.
    connect(EditMenu, &QMenu::aboutToShow, this, &TMockupForm::EditMenuPopup);
    connect(DisplayStyle1, &QMenu::aboutToShow, this, &TMockupForm::DisplayStyle1Click);
    connect(StitchStyle1, &QMenu::aboutToShow, this, &TMockupForm::StitchStyle1Click);
    connect(FabricStyle1, &QMenu::aboutToShow, this, &TMockupForm::FabricStyle1Click);
    connect(StitchCount1, &QMenu::aboutToShow, this, &TMockupForm::StitchCount1Click);
    connect(ThreadsUsed1, &QMenu::aboutToShow, this, &TMockupForm::ThreadsUsed1Click);
    connect(NumberofHolesSkipped1, &QMenu::aboutToShow, this, &TMockupForm::NumberofHolesSkipped1Click);

    ViewMenu = MenuBar->addMenu("View");
    ZoomIn1 = ViewMenu->addAction("Zoom In");
    ZoomIn1->setShortcut(QKeySequence("Ctrl+I"));
    ZoomOut1 = ViewMenu->addAction("Zoom Out");
    ZoomOut1->setShortcut(QKeySequence("Ctrl+O"));
    Zoom111 = ViewMenu->addAction("Zoom 1:1 && Position Reset");
    connect(ZoomIn1, &QAction::triggered, this, &TMockupForm::ZoomIn1Click);
    connect(ZoomOut1, &QAction::triggered, this, &TMockupForm::ZoomOut1Click);
    connect(Zoom111, &QAction::triggered, this, &TMockupForm::Zoom111Click);

    HelpMenu = MenuBar->addMenu("Help");
    HelpContents = HelpMenu->addAction("Help");
    connect(HelpContents, &QAction::triggered, this, &TMockupForm::HelpContentsClick);

    PicturePopupMenu = new QMenu(this);
    connect(PicturePopupMenu->addAction("Copy Mockup to Clipboard"), &QAction::triggered, this,
            &TMockupForm::Copy1Click);
    connect(PicturePopupMenu->addAction("Save Mockup"), &QAction::triggered, this, &TMockupForm::SaveMockup1Click);
    connect(PicturePopupMenu->addAction("Zoom In"), &QAction::triggered, this, &TMockupForm::ZoomIn1Click);
    connect(PicturePopupMenu->addAction("Zoom Out"), &QAction::triggered, this, &TMockupForm::ZoomOut1Click);
    connect(PicturePopupMenu->addAction("Zoom 1:1"), &QAction::triggered, this, &TMockupForm::Zoom111Click);
}

// Takes over the settings, then renders, then draws. The order matters: RenderScreenMockup copies
// the settings and tests MockupPicture, and DrawView draws whichever rendering the two before it
// left.
void TMockupForm::PrepareMockup()
{
    const FabricPictureResult picture = PrepareSettings();
    // With None the menu entry stays as it was, which is hidden in a new window.
    if (picture != FabricPictureResult::None)
        FabricImage1->setVisible(picture != FabricPictureResult::Failed);
    if (picture == FabricPictureResult::Failed)
        platform::MessageBox("Sorry, Background Fabric Picture not loaded.\n\n" + FabricPictureProblem, "Error",
                             platform::MB_OK | platform::MB_ICONERROR);
    RenderMockup();
    RenderScreenMockup();
    DrawView();
}

void TMockupForm::RenderScreenMockup()
{
    // Dropped first, so that each early return below leaves DrawView with the form's own
    // MockupPicture instead of a finer one made from older settings.
    screenMockup_.reset();
    const int k = platform::DeviceScale(*MockupDisplay);
    if (k == 1 || MockupPicture.Empty())
        return;
    // Copies just the rendering part of the form, settings included, so the finer picture can be
    // made without disturbing MockupPicture, which is what gets saved and copied.
    auto fine = std::make_unique<MockupRender>(static_cast<const MockupRender&>(*this));
    // On a screen of scale 2 a form at 96 dots per inch renders the copy at 192. The count is then
    // set again through SetFabricCount, with the new resolution in place.
    fine->PixelsPerInch = PixelsPerInch * k;
    fine->SetFabricCount(FabricCount);
    try {
        fine->RenderMockup();
    } catch (const platform::PictureError&) {
        return;   // too large for the finer screen: the view enlarges the mock-up
    }
    screenMockup_ = std::move(fine);
}

// Cuts out the part of the mock-up in sight. PanX and PanY are in view pixels and so are divided
// by the zoom like the size. With a view 800 wide, k 2, Zoom 4 and PanX 60, the picture is 800 * 2
// / 4 = 400 pixels wide and the mock-up starts at 60 * 2 / 4 = 30, which is 60 view pixels from
// the left once stretched. The mock-up's top left corner therefore keeps its place, but for
// rounding, when the zoom changes.
void TMockupForm::DrawView()
{
    // In the image's own pixels: k of them to a pixel of the view on a finer screen.
    const int k = screenMockup_ ? platform::DeviceScale(*MockupDisplay) : 1;
    MockupRender& render = screenMockup_ ? *screenMockup_ : *this;
    const int width = MockupDisplay->width() * k / Zoom, height = MockupDisplay->height() * k / Zoom;
    ViewPicture = platform::Bitmap(width, height);
    // Bare fabric colour around the picture.
    const bool stitched = render.StitchBackground;
    // Set for this one call and put back after it, because render may be the form itself, whose
    // StitchBackground is the user's setting.
    render.StitchBackground = true;
    render.PaintFabric(ViewPicture, FabricColour, 0, 0, width + 1, height + 1);
    render.StitchBackground = stitched;
    {
        platform::Canvas canvas(ViewPicture);
        canvas.Draw(PanX * k / Zoom, PanY * k / Zoom, render.MockupPicture);
    }
    ViewPicture.SetScale(k);
    // Only asks for a repaint; paintEvent shows the picture when Qt gets to it, and several
    // requests may end in one paint.
    MockupDisplay->update();
}

// Renders with the fields as they now stand. False means the rendering failed and the user has
// been told; ChangeSetting then takes the change back.
bool TMockupForm::SettingChanged()
{
    try {
        RenderMockup();
    } catch (const platform::PictureError& e) {
        // The mock-up shown stays as it was.
        platform::MessageBox(QString::fromLocal8Bit(e.what()), "Error", platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    RenderScreenMockup();
    DrawView();
    return true;
}

// Applies a change and undoes it if the mock-up can't be rendered with it, so that the menus and
// ExitKeepSettings1Click go on matching the picture shown. Nothing is drawn again after the undo,
// as the old picture is still in the view. A setting that a handler may change has to be among the
// values saved here, or a failed change to it would stay.
void TMockupForm::ChangeSetting(const std::function<void()>& change)
{
    const int32_t display = DisplayStyle, stitch = StitchType, fabric = FabricType, count = FabricCount,
                  strands = Strands, holes = HolesSkipped;
    const bool background = StitchBackground;
    change();
    if (SettingChanged())
        return;
    DisplayStyle = display;
    StitchType = stitch;
    FabricType = fabric;
    // The count is put back through SetFabricCount, the way FabricCountClick sets it, rather than
    // by assigning the field.
    SetFabricCount(count);
    Strands = strands;
    HolesSkipped = holes;
    StitchBackground = background;
}

void TMockupForm::ShowZoom()
{
    statusPanel_->setText(" Zoom = " + QString::number(Zoom * 100) + "%");
}

QString TMockupForm::StatusText() const
{
    return statusPanel_->text();
}

void TMockupForm::OpenFabricPicture1Click()
{
    QString fileName;
    if (!platform::Dialogs().OpenFile(OpenFabricDialog, fileName))
        return;
    const bool loaded = LoadFabricPicture(fileName);
    if (loaded) {
        // The tag of the Fabric Image entry, so the picture just loaded is used at once.
        FabricType = 4;
        Stitching.FabricPictureFile = platform::Utf8Path(fileName);
        SettingChanged();
    } else {
        platform::MessageBox("Sorry, Background Fabric Picture not loaded.\n\n" + FabricPictureProblem, "Error",
                             platform::MB_ICONERROR | platform::MB_OKCANCEL);
    }
    // A failed load hides the entry even if an earlier picture had made it visible.
    FabricImage1->setVisible(loaded);
}

// Saves the whole mock-up at full size; zoom, panning and the finer screen rendering have no
// effect on the file.
void TMockupForm::SaveMockup1Click()
{
    QString fileName;
    if (platform::Dialogs().SaveFile(SaveMockupDialog, fileName))
        MockupPicture.SaveToFile(fileName);
}

// Copies the same seven settings that ChangeSetting guards. Zoom and panning are not kept, and
// leaving by Exit1Click copies nothing.
void TMockupForm::ExitKeepSettings1Click()
{
    Stitching.FabricType = FabricType;
    Stitching.StitchType = StitchType;
    Stitching.DisplayStyle = DisplayStyle;
    Stitching.FabricCount = FabricCount;
    Stitching.Strands = Strands;
    Stitching.StitchBackground = StitchBackground;
    Stitching.HolesSkipped = HolesSkipped;
    done(platform::mrOk);
}

void TMockupForm::Exit1Click()
{
    done(platform::mrCancel);
}

// Like saving, this takes the whole mock-up and not the part in sight.
void TMockupForm::Copy1Click()
{
    if (!platform::ClipboardSetBitmap(MockupPicture))
        platform::ShowMessage("Sorry, Failed to copy image to clipboard.");
}

void TMockupForm::Square1Click(int tag)
{
    ChangeSetting([&] { DisplayStyle = tag; });
}

void TMockupForm::CrossStitch1Click(int tag)
{
    // Both fields change in one call, so there is one rendering, and one undo covers both.
    ChangeSetting([&] {
        DisplayStyle = 2;
        StitchType = tag;
    });
}

void TMockupForm::Fabric1Click(int tag)
{
    ChangeSetting([&] { FabricType = tag; });
}

void TMockupForm::FabricCountClick(int tag)
{
    ChangeSetting([&] { SetFabricCount(tag); });
}

void TMockupForm::ThreadsUsedClick(int tag)
{
    ChangeSetting([&] { Strands = tag; });
}

void TMockupForm::HolesSkippedClick(int tag)
{
    ChangeSetting([&] { HolesSkipped = tag; });
}

void TMockupForm::StitchBackground1Click()
{
    // Flips the field and not the item's tick; EditMenuPopup sets the tick from the field.
    ChangeSetting([&] { StitchBackground = !StitchBackground; });
}

void TMockupForm::ZoomIn1Click()
{
    // Zoom stays between 1 and 30. DrawView divides by it, so it must not reach 0.
    if (Zoom < 30)
        ++Zoom;
    ShowZoom();
    DrawView();
}

void TMockupForm::ZoomOut1Click()
{
    if (Zoom > 1)
        --Zoom;
    ShowZoom();
    DrawView();
}

void TMockupForm::Zoom111Click()
{
    Zoom = 1;
    PanX = 0;
    PanY = 0;
    ShowZoom();
    DrawView();
}

void TMockupForm::HelpContentsClick()
{
    // Addresses one page within a compiled HTML help file: after the double colon come the page
    // and the anchor on it.
    platform::OpenDocument("mk:@MSITStore:" + QDir::toNativeSeparators(platform::ApplicationFolder()) +
                           "\\BackStitch.chm::/mockup.html#start");
}

// Ticks the items whose tag equals the value and clears the rest, including one that was clicked
// but whose change was undone. A value without an item, such as 7 threads where the menu ends at
// 6, leaves nothing ticked.
void TMockupForm::TickTag(QMenu* menu, int value)
{
    for (QAction* item : menu->actions())
        item->setChecked(item->data().toInt() == value);
}

void TMockupForm::EditMenuPopup()
{
    StitchBackground1->setChecked(StitchBackground);
    // Fabric type and stitch style can be chosen only while the stitch display is on, so their
    // submenus are greyed for the other display styles.
    FabricStyle1->menuAction()->setEnabled(DisplayStyle == 2);
    StitchStyle1->menuAction()->setEnabled(DisplayStyle == 2);
}

void TMockupForm::DisplayStyle1Click()
{
    TickTag(DisplayStyle1, DisplayStyle);
}

void TMockupForm::StitchStyle1Click()
{
    TickTag(StitchStyle1, StitchType);
}

void TMockupForm::FabricStyle1Click()
{
    TickTag(FabricStyle1, FabricType);
}

void TMockupForm::StitchCount1Click()
{
    TickTag(StitchCount1, FabricCount);
}

void TMockupForm::ThreadsUsed1Click()
{
    TickTag(ThreadsUsed1, Strands);
}

void TMockupForm::NumberofHolesSkipped1Click()
{
    TickTag(NumberofHolesSkipped1, HolesSkipped);
}

void TMockupForm::MockupDisplayMouseDown(int x, int y)
{
    Dragging = true;
    LastMouseX = x;
    LastMouseY = y;
}

// Adds the distance from the last position to the pan, so the position has to be stored after each
// move. A press at x 100 followed by moves to 130 and 125 adds 30 and then -5, leaving the mock-up
// 25 pixels to the right.
void TMockupForm::MockupDisplayMouseMove(int x, int y)
{
    if (!Dragging)
        return;
    PanX += x - LastMouseX;
    PanY += y - LastMouseY;
    DrawView();
    LastMouseX = x;
    LastMouseY = y;
}

// Ends a drag whichever button was released; the view also calls it before opening its context
// menu.
void TMockupForm::MockupDisplayMouseUp()
{
    Dragging = false;
}

// Every second notch upwards zooms out by one step. Up and down are counted apart, so up, down, up
// also zooms out at the third notch, with one downward notch still counted.
void TMockupForm::FormMouseWheelUp()
{
    if (++WheelUpCount % 2 == 0) {
        ZoomOut1Click();
        WheelUpCount = 0;
    }
}

// The counterpart for turning down, which zooms in.
void TMockupForm::FormMouseWheelDown()
{
    if (++WheelDownCount % 2 == 0) {
        ZoomIn1Click();
        WheelDownCount = 0;
    }
}

void TMockupForm::wheelEvent(QWheelEvent* event)
{
    // A notch is 120 units; fine wheels send parts of one.
    wheelRemainder_ += event->angleDelta().y();
    // What is left of a notch waits for the next event: two turns of 80 units make 160, which is
    // one notch with 40 left over.
    for (; wheelRemainder_ >= 120; wheelRemainder_ -= 120)
        FormMouseWheelUp();
    for (; wheelRemainder_ <= -120; wheelRemainder_ += 120)
        FormMouseWheelDown();
    event->accept();
}
