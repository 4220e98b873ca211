// The high-resolution back-stitch window: its controls, the composition of
// the chart layer over the picture, the view scale and scrolling, the
// coordinate conversions, the palettes, the copies, help and hints.
#include "backstitch/Transparency.h"
#include "backstitch/BackStitchGeometry.h"
#include "backstitch/ChartViewRender.h"
#include "backstitch/PaletteList.h"
#include "platform/StatusPanels.h"
#include "backstitch/StitchSurface.h"
#include "backstitch/TransparencyComposer.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/FormControls.h"
#include "platform/Canvas.h"
#include "platform/Clipboard.h"
#include "platform/Colour.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/FitToText.h"
#include "platform/Numbers.h"
#include "platform/Shell.h"
#include "platform/UpDown.h"
#include "threads/TextHelpers.h"
#include "platform/PathText.h"
#include <QAction>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// The smallest chart scale: a smaller one would leave the layer without size.
constexpr double MinimumChartScale = 0.01;
// The width of the column of layer controls and editing buttons.
constexpr int kColumnWidth = 170;
// The width of the palettes as designed.
constexpr int kPaletteWidth = 185;

// The chart scale as its field shows it: four decimals at most, which fit
// the field (a picture 1000 pixels wide over a chart 300 stitches wide shows
// 3.3333, not the tail of 3.33333333333333). The scale the window uses and
// keeps stays exact until the user types another.
QString ChartScaleText(double scale)
{
    return QString::fromStdString(platform::FloatToStr(std::round(scale * 10000) / 10000));
}

void SetHint(QWidget* w, const QString& hint)
{
    w->setToolTip(hint);
    w->setStatusTip(hint);
}

void OpenHelpPage(const QString& page)
{
    platform::OpenDocument("mk:@MSITStore:" + platform::ApplicationFolder() + "\\BackStitch.chm::/" + page);
}

} // namespace

TTransparencyForm::TTransparencyForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Back Stitch Creation over High Resolution Image");
    CreateControls();
    CreateMenus();
    SetSurfaceCursor("TARGET");
    resize(778, 819);
    layout()->activate();
}

TTransparencyForm::~TTransparencyForm()
{
    BackStitches.clear();
    DeletedStitches.clear();
    PixelEdits.clear();
}

void TTransparencyForm::CreateControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    MenuBar = new QMenuBar(this);
    outer->setMenuBar(MenuBar);
    auto* middle = new QHBoxLayout;
    middle_ = middle;
    outer->addLayout(middle, 1);

    // The left panel: layer controls and the editing buttons.
    // A window lower than the column scrolls it rather than squeezing its
    // fields below their text. The window grows to the column's height where
    // the screen has room: only a screen too low for the whole column (a
    // small screen at a large scale or font) leaves it scrolling.
    controlColumn_ = new QScrollArea(this);
    controlColumn_->setFrameShape(QFrame::NoFrame);
    controlColumn_->setWidgetResizable(true);
    controlColumn_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(controlColumn_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { FitControlColumn(); });
    auto* left = new QWidget;
    left->setMinimumWidth(kColumnWidth);
    auto* l = new QVBoxLayout(left);
    TransparencyLabel = new QLabel("Chart Image Transparency", left);
    l->addWidget(TransparencyLabel);
    TransparencySlider = new QSlider(Qt::Horizontal, left);
    TransparencySlider->setRange(0, 10);
    TransparencySlider->setValue(5);
    l->addWidget(TransparencySlider);
    auto* ends = new QHBoxLayout;
    OpaqueLabel = new QLabel("100%", left);
    ClearLabel = new QLabel("0%", left);
    ends->addWidget(OpaqueLabel);
    ends->addStretch();
    ends->addWidget(ClearLabel);
    l->addLayout(ends);

    auto buttonRow = [&](const QString& caption, QToolButton*& first, UpDown*& upDown,
                         QToolButton*& second, const QString& firstText, const QString& secondText) {
        l->addWidget(new QLabel(caption, left));
        auto* row = new QHBoxLayout;
        first = new QToolButton(left);
        first->setText(firstText);
        upDown = new UpDown(-1000, 1000, 0, left);
        second = new QToolButton(left);
        second->setText(secondText);
        for (QWidget* w : std::initializer_list<QWidget*>{first, upDown, second})
            SetHint(w, "Move Chart Image");
        row->addWidget(first);
        row->addWidget(upDown);
        row->addWidget(second);
        row->addStretch();
        l->addLayout(row);
    };
    buttonRow("Nudge Chart Image Left/Right", NudgeLeftButton, NudgeXSpin, NudgeRightButton, "<<", ">>");
    buttonRow("Nudge Chart Image Up/Down", NudgeUpButton, NudgeYSpin, NudgeDownButton, "Up", "Down");

    l->addWidget(new QLabel("Chart Image Scale", left));
    auto* scaleRow = new QHBoxLayout;
    ChartScaleEdit = new QLineEdit("1.0", left);
    ChartScaleSpin = new UpDown(-19, 1000, 0, left);
    // The scale typed is the field's own; its Up and Down keys still step the arrows.
    ChartScaleSpin->TakeArrowKeysOf(ChartScaleEdit);
    SetHint(ChartScaleEdit, "Scale Chart Image");
    SetHint(ChartScaleSpin, "Scale Chart Image");
    scaleRow->addWidget(ChartScaleEdit);
    scaleRow->addWidget(ChartScaleSpin);
    l->addLayout(scaleRow);
    FixButton = new QPushButton("Disable", left);
    SetHint(FixButton, "Disable Chart-High Res image movement.");
    l->addWidget(FixButton);

    l->addWidget(new QLabel("Overall Picture Scale", left));
    auto* viewRow = new QHBoxLayout;
    ViewScaleEdit = new QLineEdit("1", left);
    ViewScaleSpin = new UpDown(1, 20, 1, left);
    ViewScaleSpin->SetAssociate(ViewScaleEdit);
    SetHint(ViewScaleEdit, "Scale Overall Picture");
    SetHint(ViewScaleSpin, "Scale Overall Picture");
    viewRow->addWidget(ViewScaleEdit);
    viewRow->addWidget(ViewScaleSpin);
    l->addLayout(viewRow);

    auto button = [&](QPushButton*& b, const QString& caption, const QString& hint) {
        b = new QPushButton(caption, left);
        SetHint(b, hint);
        l->addWidget(b);
    };
    button(AddStitchesButton, "Add Stitches", "Add Stitches by clicking on image");
    button(ChangeColour, "Change Colour", "Pick Stitch to Change Stitch Colour to current colour");
    button(PickColourButton, "Pick Colour", "Pick new Colour from Chart Image");
    button(DeleteStitchesButton, "Delete Stitches", "Pick Stitches to Delete");
    button(PixelEditButton, "Pixel Edit", "Change Chart Image Pixels to current colour");
    l->addStretch();
    // The captions break between words rather than widen the column past
    // its controls: at a large font or scale the picture keeps the room.
    for (QLabel* caption : left->findChildren<QLabel*>())
        if (caption != OpaqueLabel && caption != ClearLabel)
            caption->setWordWrap(true);
    controlColumn_->setWidget(left);
    left->installEventFilter(this);
    FitControlColumn();
    middle->addWidget(controlColumn_);

    // The drawing surface with its scroll bars.
    auto* centre = new QGridLayout;
    centre->setSpacing(0);
    CompositeView = new StitchSurface(this);
    CompositeView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    HorizontalScrollBar = new QScrollBar(Qt::Horizontal, this);
    VerticalScrollBar = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {HorizontalScrollBar, VerticalScrollBar}) {
        bar->setRange(0, 0);
        bar->setSingleStep(5);
        bar->hide();
    }
    // The bars follow the view's size, which changes as they show or hide.
    CompositeView->installEventFilter(this);
    centre->addWidget(CompositeView, 0, 0);
    centre->addWidget(VerticalScrollBar, 0, 1);
    centre->addWidget(HorizontalScrollBar, 1, 0);
    middle->addLayout(centre, 1);

    // The right panel: the palettes, OK and Cancel.
    // Its width is shared out with the view as the window's size changes (SharePaletteWidth).
    auto* right = new QWidget(this);
    palettePanel_ = right;
    auto* r = new QVBoxLayout(right);
    r->addWidget(new QLabel("Current Palette", right));
    CurrentPallette = new PaletteList(15, right);
    SetHint(CurrentPallette, "Double Click to select colour");
    r->addWidget(CurrentPallette, 1);
    r->addWidget(new QLabel("Full Palette", right));
    FullPallette = new PaletteList(13, right);
    SetHint(FullPallette, "Double click to select colour and add to Current Palette");
    r->addWidget(FullPallette, 1);
    // A list narrower than its longest name ends the names it cuts in "…",
    // and shows each name whole as its row's tip.
    for (PaletteList* list : {CurrentPallette, FullPallette})
        list->setMinimumWidth(1);
    OKButton = new QPushButton("OK", right);
    CancelButton = new QPushButton("Cancel", right);
    r->addWidget(OKButton);
    r->addWidget(CancelButton);
    middle->addWidget(right);

    // The pointer read-outs at their longest: a chart 1000 stitches across, two decimals.
    StatusBar = new StatusPanels({{" Colour = None", 250, " Colour = None"},
                                  {" X = 0.0", 65, " X = 1000.00"},
                                  {" Y = 0.0", 65, " Y = 1000.00"},
                                  {" ", 50, QString()}},
                                 this);
    // The read-outs of the pointer's place over the picture give way to the
    // hint of a control the pointer is over, where the bar is too narrow for
    // both (a large font on a small screen).
    StatusBar->HintsOverReadOutsFrom(1);
    outer->addWidget(StatusBar);

    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    // Escape in these controls goes to the form's key handler.
    for (QWidget* w : std::initializer_list<QWidget*>{TransparencySlider, CurrentPallette, FullPallette,
                                                      HorizontalScrollBar, VerticalScrollBar})
        w->installEventFilter(this);

    CompositeView->OnMouseMove = [this](int x, int y) { CompositeViewMouseMove(x, y); };
    CompositeView->OnMouseDown = [this](Qt::MouseButton, int x, int y) {
        LastMouseX = x;
        LastMouseY = y;
    };
    CompositeView->OnClick = [this] { CompositeViewClick(); };
    connect(HorizontalScrollBar, &QScrollBar::valueChanged, this, &TTransparencyForm::HorizontalScrollBarChange);
    connect(VerticalScrollBar, &QScrollBar::valueChanged, this, &TTransparencyForm::VerticalScrollBarChange);
    connect(TransparencySlider, &QSlider::valueChanged, this, &TTransparencyForm::TransparencySliderChange);
    NudgeXSpin->OnClick = [this](int) { NudgeSpinClick(); };
    NudgeYSpin->OnClick = [this](int) { NudgeSpinClick(); };
    ChartScaleSpin->OnClick = [this](int) { ChartScaleSpinClick(); };
    ViewScaleSpin->OnClick = [this](int) { ViewScaleSpinClick(); };
    connect(NudgeRightButton, &QToolButton::clicked, this, &TTransparencyForm::NudgeRightClick);
    connect(NudgeLeftButton, &QToolButton::clicked, this, &TTransparencyForm::NudgeLeftClick);
    connect(NudgeUpButton, &QToolButton::clicked, this, &TTransparencyForm::NudgeUpClick);
    connect(NudgeDownButton, &QToolButton::clicked, this, &TTransparencyForm::NudgeDownClick);
    connect(ChartScaleEdit, &QLineEdit::textChanged, this, &TTransparencyForm::ChartScaleEditChange);
    connect(ChartScaleEdit, &QLineEdit::editingFinished, this, &TTransparencyForm::ChartScaleEditDone);
    connect(ViewScaleEdit, &QLineEdit::textChanged, this, &TTransparencyForm::ViewScaleEditChange);
    connect(FixButton, &QPushButton::clicked, this, &TTransparencyForm::FixButtonClick);
    connect(AddStitchesButton, &QPushButton::clicked, this, &TTransparencyForm::AddStitchesButtonClick);
    connect(ChangeColour, &QPushButton::clicked, this, &TTransparencyForm::ChangeColourClick);
    connect(PickColourButton, &QPushButton::clicked, this, &TTransparencyForm::PickColour1Click);
    connect(DeleteStitchesButton, &QPushButton::clicked, this, &TTransparencyForm::DeleteStitches1Click);
    connect(PixelEditButton, &QPushButton::clicked, this, &TTransparencyForm::PixelEditor1Click);
    connect(OKButton, &QPushButton::clicked, this, &TTransparencyForm::Exit1Click);
    connect(CancelButton, &QPushButton::clicked, this, &TTransparencyForm::Cancel1Click);
    CurrentPallette->OnDblClick = [this] { CurrentPalletteDblClick(); };
    FullPallette->OnDblClick = [this] { FullPalletteDblClick(); };
}

void TTransparencyForm::CreateMenus()
{
    FileMenu = MenuBar->addMenu("File");
    Cancel1 = FileMenu->addAction("Cancel");
    FileMenu->addSeparator();
    Exit1 = FileMenu->addAction("Accept");
    connect(Cancel1, &QAction::triggered, this, &TTransparencyForm::Cancel1Click);
    connect(Exit1, &QAction::triggered, this, &TTransparencyForm::Exit1Click);

    EditMenu = MenuBar->addMenu("Edit");
    CopyMenu = EditMenu->addMenu("Copy");
    ViewPopupMenu = new QMenu(this);
    const struct {
        QAction** item;
        const char* caption;
        const char* hint;
        void (TTransparencyForm::*handler)();
    } copies[] = {
        {&CopyDisplayedImage1, "Copy Displayed Image", "Copy the image displayed, exactly as shown",
         &TTransparencyForm::CopyDisplayedImage1Click},
        {&CopyFullDisplayImage1, "Copy Full Display Image", "Copy the image that was used to create the displayed image",
         &TTransparencyForm::CopyFullDisplayImage1Click},
        {&CopyChartImage1, "Copy Chart Image", "Copy the Chart Image", &TTransparencyForm::CopyChartImage1Click},
        {&CopyHighResImage1, "Copy High Res. Image", "Copy the High resolution image ",
         &TTransparencyForm::CopyHighResImage1Click},
    };
    for (const auto& c : copies) {
        *c.item = CopyMenu->addAction(c.caption);
        (*c.item)->setStatusTip(c.hint);
        ViewPopupMenu->addAction(*c.item);
        connect(*c.item, &QAction::triggered, this, c.handler);
    }
    CompositeView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(CompositeView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ViewPopupMenu->popup(CompositeView->mapToGlobal(at)); });

    AddStitches1 = EditMenu->addAction("Add Stitches");
    AddStitches1->setShortcut(QKeySequence("Ctrl+A"));
    DeleteStitches1 = EditMenu->addAction("Delete Stitches");
    PickStitchtoChangeStitchColour1 = EditMenu->addAction("Pick Stitch to Change Stitch Colour");
    PickColour1 = EditMenu->addAction("Pick Colour");
    PixelEditor1 = EditMenu->addAction("Pixel Editor");
    for (QAction* a : {AddStitches1, DeleteStitches1, PixelEditor1})
        a->setCheckable(true);
    EditMenu->addSeparator();
    UndolastPixelEdits1 = EditMenu->addAction("Undo Last Pixel Edits");
    UndoLastAddStitchOperation1 = EditMenu->addAction("Undo Last Add Stitch Operation");
    UndoLastAddStitchOperation1->setShortcut(QKeySequence("Ctrl+Z"));
    DeleteAllStitches1 = EditMenu->addAction("Delete All Stitches");
    SelectDeletedStitchestoRedo1 = EditMenu->addAction("Select Deleted Stitches to Redo");
    EditMenu->addSeparator();
    NumberofThreadsinBackStitch1 = EditMenu->addMenu("Number of Threads in Back Stitch");
    for (int tag = 1; tag <= 6; ++tag) {
        QAction* a = NumberofThreadsinBackStitch1->addAction(QString::number(tag));
        a->setData(tag);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { NumberOfThreadsClick(a); });
        ThreadItems.push_back(a);
    }
    connect(EditMenu, &QMenu::aboutToShow, this, &TTransparencyForm::EditMenuPopup);
    connect(NumberofThreadsinBackStitch1, &QMenu::aboutToShow, this,
            &TTransparencyForm::NumberofThreadsinBackStitch1Click);
    connect(AddStitches1, &QAction::triggered, this, &TTransparencyForm::AddStitchesButtonClick);
    connect(DeleteStitches1, &QAction::triggered, this, &TTransparencyForm::DeleteStitches1Click);
    connect(PickStitchtoChangeStitchColour1, &QAction::triggered, this, &TTransparencyForm::ChangeColourClick);
    connect(PickColour1, &QAction::triggered, this, &TTransparencyForm::PickColour1Click);
    connect(PixelEditor1, &QAction::triggered, this, &TTransparencyForm::PixelEditor1Click);
    connect(UndolastPixelEdits1, &QAction::triggered, this, &TTransparencyForm::UndolastPixelEdits1Click);
    connect(UndoLastAddStitchOperation1, &QAction::triggered, this,
            &TTransparencyForm::UndoLastAddStitchOperation1Click);
    connect(DeleteAllStitches1, &QAction::triggered, this, &TTransparencyForm::DeleteAllStitches1Click);
    connect(SelectDeletedStitchestoRedo1, &QAction::triggered, this,
            &TTransparencyForm::SelectDeletedStitchestoRedo1Click);

    ViewMenu = MenuBar->addMenu("View");
    ShowFabric1 = ViewMenu->addAction("Show Fabric");
    ShowFabric1->setCheckable(true);
    connect(ViewMenu, &QMenu::aboutToShow, this, [this] { ShowFabric1->setChecked(ShowFabric); });
    connect(ShowFabric1, &QAction::triggered, this, &TTransparencyForm::ShowFabric1Click);

    HelpMenu = MenuBar->addMenu("Help");
    HelpContents = HelpMenu->addAction("Help");
    connect(HelpContents, &QAction::triggered, this, &TTransparencyForm::HelpContentsClick);

    // "What's This?" on the layer controls and the editing buttons.
    WhatsThisMenu = new QMenu(this);
    WhatsThis1 = WhatsThisMenu->addAction(forms::WhatsThisPicture(), "What's This?");
    connect(WhatsThisMenu, &QMenu::aboutToShow, this, &TTransparencyForm::WhatsThisMenuPopup);
    connect(WhatsThis1, &QAction::triggered, this, &TTransparencyForm::WhatsThis1Click);
    for (QWidget* w : std::initializer_list<QWidget*>{
             TransparencySlider, NudgeXSpin, NudgeYSpin, ChartScaleSpin, ViewScaleSpin, NudgeRightButton,
             NudgeLeftButton, NudgeUpButton, NudgeDownButton, ChartScaleEdit, ViewScaleEdit, AddStitchesButton,
             ChangeColour, PickColourButton, DeleteStitchesButton, PixelEditButton}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& at) { WhatsThisMenu->popup(w->mapToGlobal(at)); });
    }
}

void TTransparencyForm::SetSurfaceCursor(const char* name)
{
    CompositeView->setCursor(platform::NamedCursor(name));
}

// ---- The caller's calls

void TTransparencyForm::FillFullPalette()
{
    FullPallette->Fill(FullPalette);
    SharePaletteWidth();
}

void TTransparencyForm::FillCurrentPalette()
{
    CurrentPallette->Fill(CurrentPalette);
    SharePaletteWidth();
}

void TTransparencyForm::SyncTransparencyControls()
{
    NudgeXSpin->SetPosition(NudgeX, false);
    NudgeYSpin->SetPosition(-NudgeY, false);
    {
        const QSignalBlocker block(ChartScaleEdit);
        ChartScaleEdit->setText(ChartScaleText(ChartScale));
    }
    FollowChartScaleWithArrows();
    if (CurrentColour >= 0 && CurrentColour < CurrentPallette->count())
        StatusBar->SetText(0, " Colour = " + CurrentPallette->Text(CurrentColour));
    PictureChanged = false;
    StitchesChanged = false;
    DeletedStitches.clear();
    PixelEdits.clear();
    if (CurrentColour >= 0 && size_t(CurrentColour) < CurrentPalette.size()) {
        // Each list's first row of the current colour's name, read from the palettes themselves.
        const std::string name = CurrentPalette[CurrentColour].Name;
        const std::pair<PaletteList*, const std::vector<ColourData>*> lists[] = {{CurrentPallette, &CurrentPalette},
                                                                                 {FullPallette, &FullPalette}};
        for (const auto& [list, palette] : lists) {
            const auto same = std::find_if(palette->begin(), palette->end(),
                                           [&](const ColourData& entry) { return entry.Name == name; });
            if (same != palette->end())
                list->SelectAtTop(int(same - palette->begin()));
        }
    }
}

void TTransparencyForm::ComposeTransparencyView()
{
    const platform::BusyCursor busy;
    ChartLayer layer;
    layer.Opacity = 25 * TransparencySlider->value();
    NudgeX = NudgeXSpin->Position();
    NudgeY = -NudgeYSpin->Position();
    layer.NudgeX = NudgeX;
    layer.NudgeY = NudgeY;
    layer.ChartScale = ChartScale;
    layer.ShowFabric = ShowFabric;
    layer.FabricColour = Fabric.Colour;
    ComposeTransparency(HighResPicture, ChartPicture, layer, CompositePicture);
    RedrawView();
}

void TTransparencyForm::SizeToPicture()
{
    const QSize picture(CompositePicture.Width() * ViewScale, CompositePicture.Height() * ViewScale);
    const QSize room = platform::RoomForWindow(this);
    // (Measured with the controls placed in the fonts the window shows, a
    // style sheet's among them.) The palettes may take a share of a wider
    // window: the view is measured again after each growth until it holds
    // the picture or the room is used. The window is not shown yet, so a
    // new size reaches its layout only when the layout is placed again: a
    // view measured at its old size would grow the window to the screen.
    const auto place = [this] {
        layout()->invalidate();
        layout()->activate();
        // The column as wide as its captions and its scroll bar, its
        // controls placed in it: as the window will show them.
        FitControlColumn();
        layout()->invalidate();
        layout()->activate();
        QWidget* column = controlColumn_->widget();
        column->resize(std::max(kColumnWidth, column->minimumSizeHint().width()),
                       std::max(column->minimumSizeHint().height(), controlColumn_->height()));
        column->layout()->invalidate();
        column->layout()->activate();
    };
    place();
    for (int round = 0; round < 16; ++round) {
        // Wider still for the palettes' longest names, which get what the
        // view over the picture leaves.
        const QSize lacking((picture - CompositeView->size()).expandedTo(QSize(0, 0)) +
                            QSize(std::max(PaletteNeeds() - palettePanel_->width(), 0), 0));
        const QSize wanted = (size() + lacking).boundedTo(room);
        if (wanted.width() <= width() && wanted.height() <= height())
            break;
        resize(size().expandedTo(wanted));
        place();
    }
}

// ---- View

TTransparencyForm::ChartPoint TTransparencyForm::ScreenToChart(int x, int y) const
{
    ChartPoint p;
    p.X = SnapToQuarter((double(x) / ViewScale + ScrollX - NudgeX) / ChartScale);
    p.Y = SnapToQuarter((double(y) / ViewScale + ScrollY - NudgeY) / ChartScale);
    p.Inside = p.X >= 0 && p.X <= ChartPicture.Width() && p.Y >= 0 && p.Y <= ChartPicture.Height();
    return p;
}

QPoint TTransparencyForm::ChartToScreen(double x, double y) const
{
    return QPoint(int(std::trunc((x * ChartScale + NudgeX - ScrollX) * ViewScale)),
                  int(std::trunc((y * ChartScale + NudgeY - ScrollY) * ViewScale)));
}

void TTransparencyForm::FitScrollBars()
{
    // The room the view has with no scroll bar beside or below it; a bar
    // shows only where the picture, magnified, is larger than what is left.
    const int across = VerticalScrollBar->sizeHint().width(), down = HorizontalScrollBar->sizeHint().height();
    const QSize room = CompositeView->size() + QSize(VerticalScrollBar->isHidden() ? 0 : across,
                                                     HorizontalScrollBar->isHidden() ? 0 : down);
    const int64_t pictureWidth = int64_t(CompositePicture.Width()) * ViewScale,
                  pictureHeight = int64_t(CompositePicture.Height()) * ViewScale;
    bool wide = pictureWidth > room.width(), high = pictureHeight > room.height();
    high = high || (wide && pictureHeight > room.height() - down);
    wide = wide || (high && pictureWidth > room.width() - across);
    // In picture pixels: the bar's range is what the view leaves out, a page what it shows.
    const int scale = std::max(1, ViewScale);
    const auto fit = [](QScrollBar* bar, bool shows, int picture, int view) {
        const QSignalBlocker quiet(bar);
        bar->setRange(0, shows ? std::max(0, picture - view) : 0);
        bar->setPageStep(std::max(1, view));
        bar->setVisible(shows);
        return bar->value();
    };
    ScrollX = fit(HorizontalScrollBar, wide, CompositePicture.Width(),
                  (room.width() - (high ? across : 0)) / scale);
    ScrollY = fit(VerticalScrollBar, high, CompositePicture.Height(),
                  (room.height() - (wide ? down : 0)) / scale);
}

void TTransparencyForm::RedrawView()
{
    FitScrollBars();
    if (!WindowActive) {
        platform::SetBusy(false);
        return;
    }
    const platform::BusyCursor busy;
    CompositeView->FitPicture();
    CompositeView->Picture.Fill(ButtonFaceColour);
    LineHidden = true;
    if (!CompositePicture.Empty()) {
        // Only the part of the magnified composite that falls on the surface is drawn.
        // The surface's image may have finer pixels than the view: k to a view pixel.
        platform::Bitmap& surface = CompositeView->Picture;
        const int scale = std::max(1, ViewScale), k = surface.Scale();
        for (int y = 0; y < surface.Height() * k; ++y) {
            const int sy = ScrollY + y / k / scale;
            if (sy < 0 || sy >= CompositePicture.Height())
                continue;
            const QRgb* src = CompositePicture.ScanLine(sy);
            QRgb* row = surface.ScanLine(y);
            for (int x = 0; x < surface.Width() * k; ++x) {
                const int sx = ScrollX + x / k / scale;
                if (sx >= 0 && sx < CompositePicture.Width())
                    row[x] = src[sx];
            }
        }
        DrawBackStitches();
    }
    CompositeView->Repaint();
}

void TTransparencyForm::DrawBackStitches()
{
    platform::Canvas canvas(CompositeView->Picture);
    for (const BackStitchData& b : BackStitches) {
        if (b.ThreadIndex < 0 || size_t(b.ThreadIndex) >= CurrentPalette.size())
            continue;
        canvas.pen.Width = b.NumberOfThreads;
        canvas.pen.Colour = CurrentPalette[b.ThreadIndex].Colour;
        const QPoint from = ChartToScreen(b.StartX, b.StartY), to = ChartToScreen(b.EndX, b.EndY);
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
    }
}

void TTransparencyForm::ShowCurrentColour()
{
    if (CurrentColour >= 0 && size_t(CurrentColour) < CurrentPalette.size())
        StatusBar->SetText(0, " Colour = " + platform::TextFromStored(CurrentPalette[CurrentColour].Name));
}

void TTransparencyForm::ShowPointerPosition(int x, int y)
{
    const ChartPoint p = ScreenToChart(x, y);
    if (p.Inside) {
        StatusBar->SetText(1, " X = " + QString::fromStdString(FloatToFixed(2, p.X)));
        StatusBar->SetText(2, " Y = " + QString::fromStdString(FloatToFixed(2, p.Y)));
    } else {
        StatusBar->SetText(1, " X = ---");
        StatusBar->SetText(2, " Y = ---");
    }
}

void TTransparencyForm::HorizontalScrollBarChange()
{
    RedrawView();
}

void TTransparencyForm::VerticalScrollBarChange()
{
    RedrawView();
}

void TTransparencyForm::ViewScaleSpinClick()
{
    ViewScale = ViewScaleSpin->Position();
    RedrawView();
}

void TTransparencyForm::ViewScaleEditChange()
{
    const int value = platform::StrToIntDef(ViewScaleEdit->text().toStdString(), 1);
    if (value > 0) {
        ViewScaleSpin->SetPosition(value);
        ViewScale = ViewScaleSpin->Position();
        RedrawView();
    } else {
        ViewScaleEdit->setText(QString::number(ViewScaleSpin->Position()));
    }
}

void TTransparencyForm::ChartScaleSpinClick()
{
    ChartScale = std::max(MinimumChartScale, 1 + 0.05 * ChartScaleSpin->Position());
    {
        const QSignalBlocker block(ChartScaleEdit);
        ChartScaleEdit->setText(ChartScaleText(ChartScale));
    }
    ComposeTransparencyView();
}

void TTransparencyForm::ChartScaleEditChange()
{
    // A half-typed or wrong text is left alone until it reads as a number.
    const std::string text = platform::ToAnsi(ChartScaleEdit->text());
    double value = 1.0;
    if (!text.empty() && !platform::TryStrToFloat(text, value))
        return;
    // A scale below the least is drawn at the least while it is typed (the
    // "0" of "0.5"); the field shows the least once the number is complete.
    ChartScale = std::max(value, MinimumChartScale);
    FollowChartScaleWithArrows();
    ComposeTransparencyView();
}

void TTransparencyForm::FollowChartScaleWithArrows()
{
    // The arrows step from the scale shown, typed or stored, not from where
    // they last stood: a typed 2.5 goes up to 2.55, never back to 1.05.
    // (A scale typed past their top widens their reach, so that Up goes on from it.)
    const long position = std::lround((ChartScale - 1) / 0.05);
    if (position >= ChartScaleSpin->Maximum() && position < INT_MAX)
        ChartScaleSpin->setMaximum(int(position) + 1);
    ChartScaleSpin->SetPosition(int(std::clamp<long>(position, INT_MIN, INT_MAX)), false);
}

void TTransparencyForm::ChartScaleEditDone()
{
    double value = 1.0;
    if (platform::TryStrToFloat(platform::ToAnsi(ChartScaleEdit->text()), value) && value < MinimumChartScale) {
        const QSignalBlocker block(ChartScaleEdit);
        ChartScaleEdit->setText(ChartScaleText(ChartScale));
    }
}

void TTransparencyForm::NudgeSpinClick()
{
    ComposeTransparencyView();
}

void TTransparencyForm::NudgeRightClick()
{
    NudgeXSpin->Step(10);
    ComposeTransparencyView();
}

void TTransparencyForm::NudgeLeftClick()
{
    NudgeXSpin->Step(-10);
    ComposeTransparencyView();
}

void TTransparencyForm::NudgeUpClick()
{
    NudgeYSpin->Step(10);
    ComposeTransparencyView();
}

void TTransparencyForm::NudgeDownClick()
{
    NudgeYSpin->Step(-10);
    ComposeTransparencyView();
}

void TTransparencyForm::TransparencySliderChange()
{
    ComposeTransparencyView();
}

void TTransparencyForm::ShowFabric1Click()
{
    ShowFabric = !ShowFabric;
    for (QWidget* w : std::initializer_list<QWidget*>{TransparencySlider, TransparencyLabel, OpaqueLabel, ClearLabel})
        w->setEnabled(ShowFabric);
    ComposeTransparencyView();
}

void TTransparencyForm::FixButtonClick()
{
    const bool enabled = !NudgeLeftButton->isEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{NudgeRightButton, NudgeLeftButton, NudgeUpButton, NudgeDownButton,
                                                      NudgeXSpin, NudgeYSpin, ChartScaleEdit, ChartScaleSpin})
        w->setEnabled(enabled);
    QPalette palette = ChartScaleEdit->palette();
    if (enabled) {
        FixButton->setText("Disable");
        SetHint(FixButton, "Disable Chart-High Res. image movement.");
        palette.setColor(QPalette::Base, Qt::white);
    } else {
        FixButton->setText("Enable");
        SetHint(FixButton, "Enable Chart-High Res. image movement.");
        palette.setColor(QPalette::Base, QColor(platform::toQRgb(ButtonFaceColour)));
    }
    ChartScaleEdit->setPalette(palette);
}

int TTransparencyForm::FirstOfColour(const std::vector<ColourData>& palette, int32_t colour)
{
    for (size_t i = 0; i < palette.size(); ++i)
        if (palette[i].Colour == colour)
            return int(i);
    return -1;
}

void TTransparencyForm::CurrentPalletteDblClick()
{
    const int chosen = CurrentPallette->FirstSelected();
    if (chosen < 0 || size_t(chosen) >= CurrentPalette.size())
        return;
    CurrentColour = chosen;
    CurrentPallette->SelectAtTop(chosen);
    ShowCurrentColour();
    FullPallette->SelectAtTop(FirstOfColour(FullPalette, CurrentPalette[chosen].Colour));
}

void TTransparencyForm::FullPalletteDblClick()
{
    const int chosen = FullPallette->FirstSelected();
    if (chosen < 0 || size_t(chosen) >= FullPalette.size())
        return;
    const ColourData entry = FullPalette[chosen];
    const auto same = std::find_if(CurrentPalette.begin(), CurrentPalette.end(),
                                   [&](const ColourData& c) { return c.Name == entry.Name; });
    if (same != CurrentPalette.end()) {
        CurrentColour = int32_t(same - CurrentPalette.begin());
    } else {
        CurrentPalette.push_back(entry);
        CurrentColour = int32_t(CurrentPalette.size() - 1);
        FillCurrentPalette();
    }
    ShowCurrentColour();
    CurrentPallette->SelectAtTop(FirstOfColour(CurrentPalette, entry.Colour));
    FullPallette->SelectedToTop();
}

void TTransparencyForm::CopyToClipboard(const platform::Bitmap& picture)
{
    const platform::Bitmap copy = picture.AtScaleOne();
    if (copy.Empty() || !platform::ClipboardSetBitmap(copy))
        platform::ShowMessage("Sorry, Failed to copy image to clipboard.");
}

void TTransparencyForm::CopyDisplayedImage1Click()
{
    CopyToClipboard(CompositeView->Picture);
}

void TTransparencyForm::CopyFullDisplayImage1Click()
{
    CopyToClipboard(CompositePicture);
}

void TTransparencyForm::CopyChartImage1Click()
{
    CopyToClipboard(ChartPicture);
}

void TTransparencyForm::CopyHighResImage1Click()
{
    CopyToClipboard(HighResPicture);
}

void TTransparencyForm::HelpContentsClick()
{
    OpenHelpPage("highres.html#start");
}

void TTransparencyForm::WhatsThisMenuPopup()
{
    const QString hint = StatusBar->Text(3).trimmed();
    int tag = -1;
    if (hint == TransparencySlider->statusTip())
        tag = 0;
    if (hint == NudgeLeftButton->statusTip())
        tag = 1;
    if (hint == ChartScaleEdit->statusTip())
        tag = 2;
    if (hint == FixButton->statusTip())
        tag = 3;
    if (hint == ViewScaleEdit->statusTip())
        tag = 4;
    for (QWidget* w : std::initializer_list<QWidget*>{AddStitchesButton, ChangeColour, PickColourButton,
                                                      DeleteStitchesButton, PixelEditButton})
        if (hint == w->statusTip())
            tag = 5;
    WhatsThis1->setData(tag);
}

void TTransparencyForm::WhatsThis1Click()
{
    static const char* const pages[] = {"highres.html#transparency", "highres.html#moving", "highres.html#scalechart",
                                        "highres.html#disable",      "highres.html#scaleimage", "highres.html#action"};
    const int tag = WhatsThis1->data().toInt();
    OpenHelpPage(tag >= 0 && tag <= 5 ? pages[tag] : "highres.html#start");
}

void TTransparencyForm::ShowHintInStatusBar(const QString& hint)
{
    StatusBar->SetText(3, " " + hint);
}

void TTransparencyForm::Exit1Click()
{
    done(platform::mrOk);
}

void TTransparencyForm::Cancel1Click()
{
    done(platform::mrCancel);
}

void TTransparencyForm::reject()
{
    // Closing the window, by its close box or by Escape with no mode under
    // way, cancels it as File > Cancel does, but stitches or pixels changed
    // are not dropped without a question.
    if (StitchesChanged || PictureChanged) {
        const int answer = platform::AskToAcceptChanges("Back Stitch Creation over High Resolution Image window");
        if (answer == platform::IDCANCEL)
            return;
        if (answer == platform::IDYES) {
            Exit1Click();
            return;
        }
    }
    Cancel1Click();
}

void TTransparencyForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        FormKeyDown(27);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();   // no default button
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TTransparencyForm::FitControlColumn()
{
    // As wide as its controls, and its scroll bar while the bar shows: while
    // the controls are higher than the column (known before the window
    // shows, unlike the bar's range).
    // (Its captions break between words: their height follows the width.)
    const QWidget* content = controlColumn_->widget();
    const int across = std::max(kColumnWidth, content->minimumSizeHint().width());
    const int down = std::max(content->minimumSizeHint().height(),
                              content->hasHeightForWidth() ? content->heightForWidth(across) : 0);
    const bool scrolls = down > controlColumn_->height();
    const int bar = scrolls ? controlColumn_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, controlColumn_)
                            : 0;
    controlColumn_->setFixedWidth(across + bar);
    SharePaletteWidth();
}

void TTransparencyForm::SharePaletteWidth()
{
    if (!palettePanel_ || !controlColumn_)
        return;
    // The palettes are as wide as their longest names need: blends of one
    // thread differ only at their ends. The view over the picture scrolls:
    // it gives them that room while it keeps the picture's width, or where
    // the picture is wider a third of the window and at least what the
    // palettes get: the picture stays the largest thing. Where even that leaves too
    // little (a small screen, a large scale) the palettes keep their designed
    // width, their captions' at the least, and end the names they cut in "…".
    const int captions = palettePanel_->layout()->minimumSize().width();
    const int needs = PaletteNeeds();
    // What the control column leaves, the view's scroll bar, where it shows,
    // counted as the view's.
    const int spacing = std::max(0, middle_->spacing());
    const int bar = VerticalScrollBar->isHidden() ? 0 : VerticalScrollBar->sizeHint().width();
    const int left = width() - controlColumn_->width() - 2 * spacing - bar;
    const int picture = CompositePicture.Width() * ViewScale;
    const int view = std::min(picture, std::max(width() / 3, (left + 1) / 2));
    const int wide = std::max({captions, kPaletteWidth, std::min(needs, left - view)});
    if (palettePanel_->minimumWidth() != wide || palettePanel_->maximumWidth() != wide)
        palettePanel_->setFixedWidth(wide);
}

int TTransparencyForm::PaletteNeeds() const
{
    const QMargins margins = palettePanel_->layout()->contentsMargins();
    const int lists = std::max(CurrentPallette->minimumSizeHint().width(), FullPallette->minimumSizeHint().width());
    const int captions = palettePanel_->layout()->minimumSize().width();
    return std::max({kPaletteWidth, captions, lists + margins.left() + margins.right()});
}

bool TTransparencyForm::eventFilter(QObject* watched, QEvent* event)
{
    // First drawn in the desktop's frame: the window kept short of the room
    // takes the room its own frame leaves, unless the user or the desktop
    // has sized or maximised it since.
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed() && FrameKnown()) {
        windowHandle()->removeEventFilter(this);
        // At a scale of a fraction the size comes back through the screen's
        // pixels a point smaller than it was shown at: that is not a size
        // anybody gave it.
        const int rounding = devicePixelRatio() == std::floor(devicePixelRatio()) ? 0 : 1;
        const QSize since = size() - shownAt_;
        if (std::abs(since.width()) <= rounding && std::abs(since.height()) <= rounding &&
            !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            SizeToPicture();
    }
    if (event->type() == QEvent::Resize && controlColumn_ && watched == controlColumn_->widget())
        FitControlColumn();
    if (event->type() == QEvent::Resize && watched == CompositeView)
        RedrawView();
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        FormKeyDown(27);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TTransparencyForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    SharePaletteWidth();
    RedrawView();
}

bool TTransparencyForm::FrameKnown() const
{
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal")
        return true;
    return platform::FrameKnown(this);
}

void TTransparencyForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A desktop may take a window that first shows as large as its room for
    // one asked to be maximised, and draw it at the size it showed at
    // without its borders, short of the screen each way. Until the desktop
    // has framed it (the room guessed from another window's frame), the
    // window shows a point short of the room, and takes the room once drawn.
    if (!FrameKnown()) {
        const QSize room = platform::RoomForWindow(this);
        if (width() >= room.width() || height() >= room.height())
            resize(size().boundedTo(room - QSize(1, 1)));
        shownAt_ = size();
        windowHandle()->installEventFilter(this);
    }
}

bool TTransparencyForm::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::WindowActivate:
        WindowActive = true;
        RedrawView();
        break;
    case QEvent::WindowDeactivate:
        WindowActive = false;
        break;
    case QEvent::StatusTip:
        ShowHintInStatusBar(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    default:
        break;
    }
    return QDialog::event(e);
}
