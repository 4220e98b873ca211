// The high-resolution back-stitch window: its controls, the composition of
// the chart layer over the picture, the view scale and scrolling, the
// coordinate conversions, the palettes, the copies, help and hints.
#include "backstitch/Transparency.h"
#include "backstitch/BackStitchGeometry.h"
#include "backstitch/ChartViewRender.h"
#include "backstitch/PaletteList.h"
#include "backstitch/StatusPanels.h"
#include "backstitch/StitchSurface.h"
#include "backstitch/TransparencyComposer.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Canvas.h"
#include "platform/Clipboard.h"
#include "platform/Colour.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "platform/Shell.h"
#include "platform/UpDown.h"
#include "threads/TextHelpers.h"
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
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The smallest chart scale: a smaller one would leave the layer without size.
constexpr double MinimumChartScale = 0.01;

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
    QFont f("MS Sans Serif");
    f.setPixelSize(11);
    setFont(f);
    CreateControls();
    CreateMenus();
    SetSurfaceCursor("TARGET");
    resize(778, 819);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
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
    MainMenu1 = new QMenuBar(this);
    outer->setMenuBar(MainMenu1);
    auto* middle = new QHBoxLayout;
    outer->addLayout(middle, 1);

    // The left panel: layer controls and the editing buttons.
    auto* left = new QWidget(this);
    left->setFixedWidth(170);
    auto* l = new QVBoxLayout(left);
    TransparencyLabel = new QLabel("Chart Image Transparency", left);
    l->addWidget(TransparencyLabel);
    TrackBar1 = new QSlider(Qt::Horizontal, left);
    TrackBar1->setRange(0, 10);
    TrackBar1->setValue(5);
    l->addWidget(TrackBar1);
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
    buttonRow("Nudge Chart Image Left/Right", SpeedButton2, UpDown1, SpeedButton1, "<<", ">>");
    buttonRow("Nudge Chart Image Up/Down", SpeedButton3, UpDown2, SpeedButton4, "Up", "Down");

    l->addWidget(new QLabel("Chart Image Scale", left));
    auto* scaleRow = new QHBoxLayout;
    Edit1 = new QLineEdit("1.0", left);
    UpDown3 = new UpDown(-19, 1000, 0, left);
    SetHint(Edit1, "Scale Chart Image");
    SetHint(UpDown3, "Scale Chart Image");
    scaleRow->addWidget(Edit1);
    scaleRow->addWidget(UpDown3);
    l->addLayout(scaleRow);
    FixButton = new QPushButton("Disable", left);
    SetHint(FixButton, "Disable Chart-High Res image movement.");
    l->addWidget(FixButton);

    l->addWidget(new QLabel("Overall Picture Scale", left));
    auto* viewRow = new QHBoxLayout;
    Edit2 = new QLineEdit("1", left);
    UpDown4 = new UpDown(1, 20, 1, left);
    UpDown4->SetAssociate(Edit2);
    SetHint(Edit2, "Scale Overall Picture");
    SetHint(UpDown4, "Scale Overall Picture");
    viewRow->addWidget(Edit2);
    viewRow->addWidget(UpDown4);
    l->addLayout(viewRow);

    auto button = [&](QPushButton*& b, const QString& caption, const QString& hint) {
        b = new QPushButton(caption, left);
        SetHint(b, hint);
        l->addWidget(b);
    };
    button(AddStitchesButton, "Add Stitches", "Add Stitches by clicking on image");
    button(ChangeColour, "Change Colour", "Pick Stitch to Change Stitch Colour to current colour");
    button(BitBtn1, "Pick Colour", "Pick new Colour from Chart Image");
    button(DeleteStitchesButton, "Delete Stitches", "Pick Stitches to Delete");
    button(BitBtn2, "Pixel Edit", "Change Chart Image Pixels to current colour");
    l->addStretch();
    middle->addWidget(left);

    // The drawing surface with its scroll bars.
    auto* centre = new QGridLayout;
    centre->setSpacing(0);
    Image1 = new StitchSurface(this);
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar2 = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {ScrollBar1, ScrollBar2}) {
        bar->setRange(0, 100);
        bar->setSingleStep(5);
    }
    centre->addWidget(Image1, 0, 0);
    centre->addWidget(ScrollBar2, 0, 1);
    centre->addWidget(ScrollBar1, 1, 0);
    middle->addLayout(centre, 1);

    // The right panel: the palettes, OK and Cancel.
    auto* right = new QWidget(this);
    right->setFixedWidth(185);
    auto* r = new QVBoxLayout(right);
    r->addWidget(new QLabel("Current Palette", right));
    CurrentPallette = new PaletteList(15, right);
    SetHint(CurrentPallette, "Double Click to select colour");
    r->addWidget(CurrentPallette, 1);
    r->addWidget(new QLabel("Full Palette", right));
    FullPallette = new PaletteList(13, right);
    SetHint(FullPallette, "Double click to select colour and add to Current Palette");
    r->addWidget(FullPallette, 1);
    OKButton = new QPushButton("OK", right);
    CancelButton = new QPushButton("Cancel", right);
    r->addWidget(OKButton);
    r->addWidget(CancelButton);
    middle->addWidget(right);

    StatusBar1 = new StatusPanels({{" Colour = None", 250}, {" X = 0.0", 65}, {" Y = 0.0", 65}, {" ", 50}}, this);
    outer->addWidget(StatusBar1);

    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    // Escape in these controls goes to the form's key-press handler.
    for (QWidget* w : std::initializer_list<QWidget*>{TrackBar1, CurrentPallette, FullPallette, ScrollBar1, ScrollBar2})
        w->installEventFilter(this);

    Image1->OnMouseMove = [this](int x, int y) { Image1MouseMove(x, y); };
    Image1->OnMouseDown = [this](Qt::MouseButton, int x, int y) {
        LastMouseX = x;
        LastMouseY = y;
    };
    Image1->OnClick = [this] { Image1Click(); };
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TTransparencyForm::ScrollBar1Change);
    connect(ScrollBar2, &QScrollBar::valueChanged, this, &TTransparencyForm::ScrollBar2Change);
    connect(TrackBar1, &QSlider::valueChanged, this, &TTransparencyForm::TrackBar1Change);
    UpDown1->OnClick = [this](int) { UpDown1Click(); };
    UpDown2->OnClick = [this](int) { UpDown1Click(); };
    UpDown3->OnClick = [this](int) { UpDown3Click(); };
    UpDown4->OnClick = [this](int) { UpDown4Click(); };
    connect(SpeedButton1, &QToolButton::clicked, this, &TTransparencyForm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TTransparencyForm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TTransparencyForm::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TTransparencyForm::SpeedButton4Click);
    connect(Edit1, &QLineEdit::textChanged, this, &TTransparencyForm::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TTransparencyForm::Edit2Change);
    connect(FixButton, &QPushButton::clicked, this, &TTransparencyForm::FixButtonClick);
    connect(AddStitchesButton, &QPushButton::clicked, this, &TTransparencyForm::AddStitchesButtonClick);
    connect(ChangeColour, &QPushButton::clicked, this, &TTransparencyForm::ChangeColourClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TTransparencyForm::PickColour1Click);
    connect(DeleteStitchesButton, &QPushButton::clicked, this, &TTransparencyForm::DeleteStitches1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TTransparencyForm::PixelEditor1Click);
    connect(OKButton, &QPushButton::clicked, this, &TTransparencyForm::Exit1Click);
    connect(CancelButton, &QPushButton::clicked, this, &TTransparencyForm::Cancel1Click);
    CurrentPallette->OnDblClick = [this] { CurrentPalletteDblClick(); };
    FullPallette->OnDblClick = [this] { FullPalletteDblClick(); };
}

void TTransparencyForm::CreateMenus()
{
    File1 = MainMenu1->addMenu("File");
    Cancel1 = File1->addAction("Cancel");
    File1->addSeparator();
    Exit1 = File1->addAction("Accept");
    connect(Cancel1, &QAction::triggered, this, &TTransparencyForm::Cancel1Click);
    connect(Exit1, &QAction::triggered, this, &TTransparencyForm::Exit1Click);

    Edit3 = MainMenu1->addMenu("Edit");
    Copy1 = Edit3->addMenu("Copy");
    PopupMenu1 = new QMenu(this);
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
        *c.item = Copy1->addAction(c.caption);
        (*c.item)->setStatusTip(c.hint);
        PopupMenu1->addAction(*c.item);
        connect(*c.item, &QAction::triggered, this, c.handler);
    }
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Image1->mapToGlobal(at)); });

    AddStitches1 = Edit3->addAction("Add Stitches");
    AddStitches1->setShortcut(QKeySequence("Ctrl+A"));
    DeleteStitches1 = Edit3->addAction("Delete Stitches");
    PickStitchtoChangeStitchColour1 = Edit3->addAction("Pick Stitch to Change Stitch Colour");
    PickColour1 = Edit3->addAction("Pick Colour");
    PixelEditor1 = Edit3->addAction("Pixel Editor");
    for (QAction* a : {AddStitches1, DeleteStitches1, PixelEditor1})
        a->setCheckable(true);
    Edit3->addSeparator();
    UndolastPixelEdits1 = Edit3->addAction("Undo Last Pixel Edits");
    UndoLastAddStitchOperation1 = Edit3->addAction("Undo Last Add Stitch Operation");
    UndoLastAddStitchOperation1->setShortcut(QKeySequence("Ctrl+Z"));
    DeleteAllStitches1 = Edit3->addAction("Delete All Stitches");
    SelectDeletedStitchestoRedo1 = Edit3->addAction("Select Deleted Stitches to Redo");
    Edit3->addSeparator();
    NumberofThreadsinBackStitch1 = Edit3->addMenu("Number of Threads in Back Stitch");
    for (int tag = 1; tag <= 6; ++tag) {
        QAction* a = NumberofThreadsinBackStitch1->addAction(QString::number(tag));
        a->setData(tag);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { N11Click(a); });
        ThreadItems.push_back(a);
    }
    connect(Edit3, &QMenu::aboutToShow, this, &TTransparencyForm::Edit3Click);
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

    View1 = MainMenu1->addMenu("View");
    ShowFabric1 = View1->addAction("Show Fabric");
    ShowFabric1->setCheckable(true);
    connect(View1, &QMenu::aboutToShow, this, [this] { ShowFabric1->setChecked(ShowFabric); });
    connect(ShowFabric1, &QAction::triggered, this, &TTransparencyForm::ShowFabric1Click);

    Help2 = MainMenu1->addMenu("Help");
    Help3 = Help2->addAction("Help");
    connect(Help3, &QAction::triggered, this, &TTransparencyForm::Help1Click);

    // "What's This?" on the layer controls and the editing buttons.
    PopupMenu2 = new QMenu(this);
    WhatsThis1 = PopupMenu2->addAction("What's This?");
    connect(PopupMenu2, &QMenu::aboutToShow, this, &TTransparencyForm::PopupMenu2Popup);
    connect(WhatsThis1, &QAction::triggered, this, &TTransparencyForm::WhatsThis1Click);
    for (QWidget* w : std::initializer_list<QWidget*>{TrackBar1, UpDown1, UpDown2, UpDown3, UpDown4, SpeedButton1,
                                                      SpeedButton2, SpeedButton3, SpeedButton4, Edit1, Edit2,
                                                      AddStitchesButton, ChangeColour, BitBtn1, DeleteStitchesButton,
                                                      BitBtn2}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& at) { PopupMenu2->popup(w->mapToGlobal(at)); });
    }
}

void TTransparencyForm::SetSurfaceCursor(const char* name)
{
    Image1->setCursor(platform::NamedCursor(name));
}

// ---- The caller's calls

void TTransparencyForm::FillFullPalette()
{
    FullPallette->Fill(FullPalette);
}

void TTransparencyForm::FillCurrentPalette()
{
    CurrentPallette->Fill(CurrentPalette);
}

void TTransparencyForm::SyncTransparencyControls()
{
    UpDown1->SetPosition(NudgeX, false);
    UpDown2->SetPosition(-NudgeY, false);
    {
        const QSignalBlocker block(Edit1);
        Edit1->setText(QString::fromStdString(platform::FloatToStr(ChartScale)));
    }
    if (CurrentColour >= 0 && CurrentColour < CurrentPallette->count())
        StatusBar1->SetText(0, " Colour = " + CurrentPallette->item(CurrentColour)->text());
    PictureChanged = false;
    StitchesChanged = false;
    DeletedStitches.clear();
    PixelEdits.clear();
    if (CurrentColour >= 0 && size_t(CurrentColour) < CurrentPalette.size()) {
        const QString name = platform::FromAnsi(CurrentPalette[CurrentColour].Name);
        for (PaletteList* list : {CurrentPallette, FullPallette})
            for (int row = 0; row < list->count(); ++row)
                if (list->item(row)->text() == name) {
                    list->SelectAtTop(row);
                    break;
                }
    }
}

void TTransparencyForm::ComposeTransparencyView()
{
    const platform::BusyCursor busy;
    ChartLayer layer;
    layer.Opacity = 25 * TrackBar1->value();
    NudgeX = UpDown1->Position();
    NudgeY = -UpDown2->Position();
    layer.NudgeX = NudgeX;
    layer.NudgeY = NudgeY;
    layer.ChartScale = ChartScale;
    layer.ShowFabric = ShowFabric;
    layer.FabricColour = Fabric.Colour;
    ComposeTransparency(HighResPicture, ChartPicture, layer, CompositePicture);
    RedrawView();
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

void TTransparencyForm::RedrawView()
{
    if (!WindowActive) {
        platform::SetBusy(false);
        return;
    }
    const platform::BusyCursor busy;
    Image1->FitPicture();
    Image1->Picture.Fill(ButtonFaceColour);
    LineHidden = true;
    if (!CompositePicture.Empty()) {
        // Only the part of the magnified composite that falls on the surface is drawn.
        // The surface's image may have finer pixels than the view: k to a view pixel.
        platform::Bitmap& surface = Image1->Picture;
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
    Image1->Repaint();
}

void TTransparencyForm::DrawBackStitches()
{
    platform::Canvas canvas(Image1->Picture);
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
        StatusBar1->SetText(0, " Colour = " + platform::FromAnsi(CurrentPalette[CurrentColour].Name));
}

void TTransparencyForm::ShowPointerPosition(int x, int y)
{
    const ChartPoint p = ScreenToChart(x, y);
    if (p.Inside) {
        StatusBar1->SetText(1, " X = " + QString::fromStdString(FloatToFixed(2, p.X)));
        StatusBar1->SetText(2, " Y = " + QString::fromStdString(FloatToFixed(2, p.Y)));
    } else {
        StatusBar1->SetText(1, " X = ---");
        StatusBar1->SetText(2, " Y = ---");
    }
}

void TTransparencyForm::ScrollBar1Change()
{
    const int room = std::max(0, CompositePicture.Width() - Image1->width() / ViewScale);
    ScrollX = int(std::trunc(double(room) * ScrollBar1->value() / std::max(1, ScrollBar1->maximum())));
    RedrawView();
}

void TTransparencyForm::ScrollBar2Change()
{
    const int room = std::max(0, CompositePicture.Height() - Image1->height() / ViewScale);
    ScrollY = int(std::trunc(double(room) * ScrollBar2->value() / std::max(1, ScrollBar2->maximum())));
    RedrawView();
}

void TTransparencyForm::UpDown4Click()
{
    ViewScale = UpDown4->Position();
    RedrawView();
}

void TTransparencyForm::Edit2Change()
{
    const int value = platform::StrToIntDef(Edit2->text().toStdString(), 1);
    if (value > 0) {
        UpDown4->SetPosition(value);
        ViewScale = UpDown4->Position();
        RedrawView();
    } else {
        Edit2->setText(QString::number(UpDown4->Position()));
    }
}

void TTransparencyForm::UpDown3Click()
{
    ChartScale = std::max(MinimumChartScale, 1 + 0.05 * UpDown3->Position());
    {
        const QSignalBlocker block(Edit1);
        Edit1->setText(QString::fromStdString(platform::FloatToStr(ChartScale)));
    }
    ComposeTransparencyView();
}

void TTransparencyForm::Edit1Change()
{
    // A half-typed or wrong text is left alone until it reads as a number.
    const std::string text = platform::ToAnsi(Edit1->text());
    double value = 1.0;
    if (!text.empty() && !platform::TryStrToFloat(text, value))
        return;
    if (value < MinimumChartScale) {
        value = MinimumChartScale;
        const QSignalBlocker block(Edit1);
        Edit1->setText(QString::fromStdString(platform::FloatToStr(MinimumChartScale)));
    }
    ChartScale = value;
    ComposeTransparencyView();
}

void TTransparencyForm::UpDown1Click()
{
    ComposeTransparencyView();
}

void TTransparencyForm::SpeedButton1Click()
{
    UpDown1->Step(10);
    ComposeTransparencyView();
}

void TTransparencyForm::SpeedButton2Click()
{
    UpDown1->Step(-10);
    ComposeTransparencyView();
}

void TTransparencyForm::SpeedButton3Click()
{
    UpDown2->Step(10);
    ComposeTransparencyView();
}

void TTransparencyForm::SpeedButton4Click()
{
    UpDown2->Step(-10);
    ComposeTransparencyView();
}

void TTransparencyForm::TrackBar1Change()
{
    ComposeTransparencyView();
}

void TTransparencyForm::ShowFabric1Click()
{
    ShowFabric = !ShowFabric;
    for (QWidget* w : std::initializer_list<QWidget*>{TrackBar1, TransparencyLabel, OpaqueLabel, ClearLabel})
        w->setEnabled(ShowFabric);
    ComposeTransparencyView();
}

void TTransparencyForm::FixButtonClick()
{
    const bool enabled = !SpeedButton2->isEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, UpDown1,
                                                      UpDown2, Edit1, UpDown3})
        w->setEnabled(enabled);
    QPalette palette = Edit1->palette();
    if (enabled) {
        FixButton->setText("Disable");
        SetHint(FixButton, "Disable Chart-High Res. image movement.");
        palette.setColor(QPalette::Base, Qt::white);
    } else {
        FixButton->setText("Enable");
        SetHint(FixButton, "Enable Chart-High Res. image movement.");
        palette.setColor(QPalette::Base, QColor(platform::toQRgb(ButtonFaceColour)));
    }
    Edit1->setPalette(palette);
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
    CopyToClipboard(Image1->Picture);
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

void TTransparencyForm::Help1Click()
{
    OpenHelpPage("highres.html#start");
}

void TTransparencyForm::PopupMenu2Popup()
{
    const QString hint = StatusBar1->Text(3).trimmed();
    int tag = -1;
    if (hint == TrackBar1->statusTip())
        tag = 0;
    if (hint == SpeedButton2->statusTip())
        tag = 1;
    if (hint == Edit1->statusTip())
        tag = 2;
    if (hint == FixButton->statusTip())
        tag = 3;
    if (hint == Edit2->statusTip())
        tag = 4;
    for (QWidget* w : std::initializer_list<QWidget*>{AddStitchesButton, ChangeColour, BitBtn1, DeleteStitchesButton,
                                                      BitBtn2})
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
    StatusBar1->SetText(3, " " + hint);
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
    // Only closing the window gets here: Escape is the editing key (keyPressEvent).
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

bool TTransparencyForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        FormKeyPress(27);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TTransparencyForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    RedrawView();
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
