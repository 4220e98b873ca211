// The merge dialog's frame: controls, set-up, the colour combos, the status
// bar and the dialog commands.
#include "conversion/ThreadMerge.h"
#include "conversion/KeyThreadModel.h"
#include "conversion/MergePictureView.h"
#include "threads/ColourSwatch.h"
#include "threads/ThreadColourCombo.h"
#include "threads/ThreadColourDelegate.h"
#include "platform/LongWork.h"
#include "platform/FitToText.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Shell.h"
#include "platform/StatusPanels.h"
#include "platform/StatusText.h"
#include "platform/FormControls.h"
#include "platform/NameDirection.h"
#include "platform/NumberBox.h"
#include "platform/PathText.h"
#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

using forms::Button;
using forms::Caption;

namespace {

constexpr int MergePanelWidth = 301;
constexpr int ComboWidth = 250;
constexpr int ItemHeight = 18;

// An underlined section heading, a point larger than the form's text.
QLabel* Heading(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() + 1);
    f.setUnderline(true);
    label->setFont(f);
    label->move(x, y);
    label->adjustSize();
    return label;
}

ThreadColourCombo* ColourCombo(QWidget* parent, int y, int width = ComboWidth)
{
    auto* combo = new ThreadColourCombo(parent, ItemHeight);
    combo->setGeometry(8, y, width, ItemHeight + 6);
    combo->setMaxVisibleItems(20);
    // No tab stop; a click gives it the focus, and with it the wheel, as
    // every box has.
    combo->setFocusPolicy(Qt::ClickFocus);
    return combo;
}

QFrame* Rule(QWidget* parent, int y)
{
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(4, y, MergePanelWidth - 8, 4);
    return rule;
}

void AddItem(QComboBox* combo, const QString& text, const DMCColourData& thread)
{
    combo->addItem(text);
    combo->setItemData(combo->count() - 1, thread.Colour, ThreadColourDelegate::ColourRole);
    combo->setItemData(combo->count() - 1, thread.Dark, ThreadColourDelegate::DarkRole);
}

} // namespace

TThreadMergeForm::TThreadMergeForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Merge Thread Colours and Substitute Colours.");
    // The form's own family, in the desktop's size: its texts follow the
    // size the user reads, as every window's do.
    QFont formFont;
    formFont.setFamily(platform::SubstituteFamily("MS Sans Serif"));
    setFont(formFont);
    resize(1061, 838);
    CreateControls();
    CreateMenus();
    FormCreate();
}

// The lists' models read the merge's threads, which go before the dialog's
// own controls: the dialog is put away while they are still there (hiding a
// list under the pointer reads its current text).
TThreadMergeForm::~TThreadMergeForm()
{
    hide();
}

void TThreadMergeForm::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MenuBar = new QMenuBar(this);
    layout->setMenuBar(MenuBar);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    layout->addLayout(middle, 1);

    // The views, in a scrolled area so that a large chart stays reachable.
    views_ = new QScrollArea(this);
    views_->setWidgetResizable(false);
    viewContent_ = new QWidget;
    viewContent_->setMouseTracking(true);
    viewContent_->installEventFilter(this);
    views_->setWidget(viewContent_);
    views_->viewport()->installEventFilter(this);
    views_->installEventFilter(this);
    views_->viewport()->setMouseTracking(true);
    middle->addWidget(views_, 1);
    OriginalLabel = Caption(viewContent_, "Original Image", 8, 8);
    ModifiedLabel = Caption(viewContent_, "Modified Image", 8, 8);
    PixelLocationsLabel = Caption(viewContent_, "Pixel Locations", 8, 8);
    OriginalView = new MergePictureView(viewContent_);
    ModifiedView = new MergePictureView(viewContent_);
    PixelLocationsView = new MergePictureView(viewContent_);
    OriginalView->setGeometry(8, 24, 105, 105);
    ModifiedView->setGeometry(8, 153, 105, 105);
    PixelLocationsView->setGeometry(129, 153, 105, 105);
    // The hint panel may be too narrow for a hint, and moving the pointer to
    // it clears it: each view also carries its whole hint as its tool tip.
    for (auto [view, hint] : {std::pair{OriginalView, "Original Image. Double click to select colour to merge"},
                              std::pair{ModifiedView, "Modified Image. Mousewheel to zoom, drag to move."}}) {
        view->setStatusTip(hint);
        view->setToolTip(hint);
    }
    PixelLocationsView->setVisible(false);
    PixelLocationsLabel->setVisible(false);
    for (MergePictureView* view : {OriginalView, ModifiedView, PixelLocationsView}) {
        view->OnMouseDown = [this](MergePictureView* v, int x, int y) { ViewMouseDown(v, x, y); };
        view->OnMouseMove = [this](MergePictureView* v, int x, int y) { ViewMouseMove(v, x, y); };
        view->OnMouseUp = [this](MergePictureView* v, int x, int y) { ViewMouseUp(v, x, y); };
    }
    for (MergePictureView* view : {OriginalView, ModifiedView})
        view->OnDoubleClick = [this](MergePictureView* v) { ViewDblClick(v); };

    // The settings scroll where the screen is too low for them; the dialog's
    // own commands stay in sight below them, at the bottom of the column.
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    middle->addLayout(column);
    panelArea_ = new QScrollArea(this);
    panelArea_->setWidgetResizable(false);
    panelArea_->setFrameShape(QFrame::NoFrame);
    panelArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panelArea_->installEventFilter(this);
    column->addWidget(panelArea_, 1);
    ControlPanel = new QFrame;
    ControlPanel->setFrameShape(QFrame::Panel);
    ControlPanel->setFrameShadow(QFrame::Sunken);
    ControlPanel->resize(MergePanelWidth, 664);
    ControlPanel->setMouseTracking(true);
    ControlPanel->installEventFilter(this);
    panelArea_->setWidget(ControlPanel);
    CommandPanel = new QFrame(this);
    CommandPanel->setFrameShape(QFrame::Panel);
    CommandPanel->setFrameShadow(QFrame::Sunken);
    CommandPanel->setFixedSize(MergePanelWidth, 80);
    CommandPanel->setMouseTracking(true);
    CommandPanel->installEventFilter(this);
    column->addWidget(CommandPanel, 0, Qt::AlignRight);
    QWidget* p = ControlPanel;

    Heading(p, "Merge Colours", 8, 8);
    // The four drop-downs of key colours share one list read from the key.
    keyList_ = new KeyThreadModel(UsedThreads, RangeTitle, this);
    MergeColour1 = ColourCombo(p, 32);
    MergeColour2 = ColourCombo(p, 62);
    Caption(p, "Replacement Colour", 8, 92);
    ReplacementColour = ColourCombo(p, 110);
    MergeButton = Button(p, "Merge", 8, 142, 120);
    FindMergeButton = Button(p, "Find", 138, 142, 120);
    FindMergeButton->setStatusTip("Show the colours to be merged with flashing pixels");
    Rule(p, 176);

    Heading(p, "Replace Colours:", 8, 186);
    Caption(p, "Colour to be Replaced", 8, 208);
    SubstituteColour = ColourCombo(p, 226);
    FindReplaceButton = Button(p, "Find", 8, 256, 120);
    // Until a colour to be replaced is chosen the hint says what the find shows; then it names the colour.
    FindReplaceButton->setStatusTip("Show the colour to be replaced with flashing pixels");
    for (QComboBox* combo : {static_cast<QComboBox*>(MergeColour1), static_cast<QComboBox*>(MergeColour2),
                             static_cast<QComboBox*>(ReplacementColour), static_cast<QComboBox*>(SubstituteColour)}) {
        combo->setModel(keyList_);
        // Every entry is one line high: the list lays out only what it shows.
        if (auto* list = qobject_cast<QListView*>(combo->view()))
            list->setUniformItemSizes(true);
    }
    const int speedTops[4] = {32, 62, 110, 226};
    for (int tag = 0; tag < 4; ++tag) {
        auto* b = new QToolButton(p);
        b->setGeometry(8 + ComboWidth + 6, speedTops[tag], ItemHeight + 6, ItemHeight + 6);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setText("+");
        b->setIcon(QIcon(platform::NamedCursor("DROPPER").pixmap()));
        b->setStatusTip("Pick Colour");
        b->setObjectName(QString("SpeedButton%1").arg(tag + 1));
        connect(b, &QToolButton::clicked, this, [this, tag] { PickColourClick(tag); });
        SpeedButtons[size_t(tag)] = b;
    }

    auto* bevel4 = new QFrame(p);
    bevel4->setFrameShape(QFrame::Box);
    bevel4->setFrameShadow(QFrame::Sunken);
    bevel4->setGeometry(4, 288, MergePanelWidth - 8, 360);
    Caption(p, "Standard Replacement Colour", 8, 294);
    ReplacementColour2 = ColourCombo(p, 312, ComboWidth + 30);
    ReplaceButton = Button(p, "Replace", 8, 342, 120);
    Rule(p, 374);
    Caption(p, "Enter RGB Replacement Colour", 8, 382);
    RedEdit = new QLineEdit("255", p);
    GreenEdit = new QLineEdit("255", p);
    BlueEdit = new QLineEdit("255", p);
    const char* rgb[3] = {"R", "G", "B"};
    QLineEdit* edits[3] = {RedEdit, GreenEdit, BlueEdit};
    for (int i = 0; i < 3; ++i) {
        Caption(p, rgb[i], 8 + i * 64, 406);
        edits[i]->setGeometry(22 + i * 64, 402, 40, 22);
    }
    // The swatch starts level with the edits, below the caption, so that a
    // caption grown with the font never runs under it.
    RgbSwatch = new ColourSwatch(p);
    RgbSwatch->setGeometry(214, 402, 65, 44);
    RgbSwatch->setStatusTip("Colour of entered RGB values");
    NearestDMCLabel = new platform::StatusText("Nearest DMC Colour", p);
    NearestDMCLabel->move(8, 434);
    NearestDMCLabel->SetWidest(RgbSwatch->x() - 8 - 8, QString());
    NearestDMCLabel->resize(NearestDMCLabel->width(), NearestDMCLabel->sizeHint().height());
    NearestDMCSwatch = new ColourSwatch(p);
    NearestDMCSwatch->setGeometry(8, 452, 65, 25);
    UseDMCButton = Button(p, "Replace with DMC", 88, 452, 150);
    Caption(p, "Closest 100 Blends, closest match at top", 8, 490);
    TweedPallette = ColourCombo(p, 508, ComboWidth + 30);
    TweedPallette->setFocusPolicy(Qt::StrongFocus);
    Caption(p, "Blend Colour 1", 8, 540);
    Caption(p, "Blend Colour 2", 150, 540);
    FirstBlendSwatch = new ColourSwatch(p);
    FirstBlendSwatch->setGeometry(8, 558, 120, 25);
    SecondBlendSwatch = new ColourSwatch(p);
    SecondBlendSwatch->setGeometry(150, 558, 120, 25);
    BlendReplaceButton = Button(p, "Replace with Blend", 8, 600, 150);

    QWidget* c = CommandPanel;
    Rule(c, 0);
    UndoButton = Button(c, "Undo", 196, 12, 90);
    UndoButton->setEnabled(false);
    ResetImage = Button(c, "Reset Image", 8, 12, 90);
    ResetImage->setStatusTip("Reset scale & position of images");
    OKButton = Button(c, "OK", 8, 46, 90);
    OKButton->setStatusTip("Accept Changes");
    HelpButton = Button(c, "Help", 102, 46, 90);
    CancelButton = Button(c, "Cancel", 196, 46, 90);
    CancelButton->setStatusTip("Cancel Changes");
    // Enter in the RGB and colour fields presses no button of the panel.
    for (QWidget* panel : {p, c})
        for (QPushButton* button : panel->findChildren<QPushButton*>())
            button->setAutoDefault(false);

    // The read-outs, then the hints: beside them where the bar has the room
    // for the longest hint, else on a row of their own below them (a small
    // screen, a large font), never cut short.
    StatusBar = new ::StatusPanels({{QString(), 200, QString()},
                                    {QString(), 100, QString()},
                                    {QString(), 200, QString()},
                                    {QString(), 250, QString()}},
                                   this);
    for (int i = 0; i < 4; ++i) {
        StatusPanels[size_t(i)] = StatusBar->Label(i);
        if (i < 3)
            StatusPanels[size_t(i)]->SetWidest(-1, QString());   // sized here, by SizeStatusPanels
    }
    SizeStatusPanels();
    layout->addWidget(StatusBar);

    // Only the user's own actions run the handlers: the dialog's code sets
    // its controls without running them.
    connect(MergeColour1, &QComboBox::activated, this, [this] { MergeColour2Change(MergeColour1); });
    connect(MergeColour2, &QComboBox::activated, this, [this] { MergeColour1Change(MergeColour2); });
    connect(ReplacementColour, &QComboBox::activated, this, &TThreadMergeForm::ReplacementColourChange);
    connect(SubstituteColour, &QComboBox::activated, this, &TThreadMergeForm::SubstituteColourChange);
    connect(ReplacementColour2, &QComboBox::activated, this, &TThreadMergeForm::UpdateButtonHints);
    connect(TweedPallette, &QComboBox::activated, this, &TThreadMergeForm::TweedPalletteChange);
    for (QLineEdit* e : edits) {
        connect(e, &QLineEdit::textChanged, this, &TThreadMergeForm::RedEditChange);
        platform::TakeNumberWhenComplete(e, [this, e] { return TakeTypedColour(e); });
    }
    connect(MergeButton, &QPushButton::clicked, this, &TThreadMergeForm::MergeButtonClick);
    connect(FindMergeButton, &QPushButton::clicked, this, &TThreadMergeForm::FindMergeClick);
    connect(FindReplaceButton, &QPushButton::clicked, this, &TThreadMergeForm::FindReplaceClick);
    connect(ReplaceButton, &QPushButton::clicked, this, &TThreadMergeForm::ReplaceButtonClick);
    connect(UseDMCButton, &QPushButton::clicked, this, &TThreadMergeForm::UseDMCButtonClick);
    connect(BlendReplaceButton, &QPushButton::clicked, this, &TThreadMergeForm::BlendReplaceButtonClick);
    connect(UndoButton, &QPushButton::clicked, this, &TThreadMergeForm::UndoButtonClick);
    connect(ResetImage, &QPushButton::clicked, this, &TThreadMergeForm::ResetImageClick);
    connect(OKButton, &QPushButton::clicked, this, &TThreadMergeForm::OKButtonClick);
    connect(HelpButton, &QPushButton::clicked, this, &TThreadMergeForm::HelpButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TThreadMergeForm::CancelItemClick);

    FlashTimer = new QTimer(this);
    FlashTimer->setInterval(500);
    connect(FlashTimer, &QTimer::timeout, this, &TThreadMergeForm::FlashTick);
}

void TThreadMergeForm::CreateMenus()
{
    QMenu* file = MenuBar->addMenu("File");
    CancelItem = file->addAction("Cancel");
    file->addSeparator();
    AcceptItem = file->addAction("Accept");
    QMenu* edit = MenuBar->addMenu("Edit");
    UndoItem = edit->addAction("Undo");
    UndoItem->setEnabled(false);
    edit->addSeparator();
    ResetImageItem = edit->addAction("Reset Image");
    QMenu* help = MenuBar->addMenu("Help");
    HelpItem = help->addAction("Help");
    connect(CancelItem, &QAction::triggered, this, &TThreadMergeForm::CancelItemClick);
    connect(AcceptItem, &QAction::triggered, this, &TThreadMergeForm::OKButtonClick);
    connect(UndoItem, &QAction::triggered, this, &TThreadMergeForm::UndoButtonClick);
    connect(ResetImageItem, &QAction::triggered, this, &TThreadMergeForm::ResetImageClick);
    connect(HelpItem, &QAction::triggered, this, &TThreadMergeForm::HelpButtonClick);
}

void TThreadMergeForm::FormCreate()
{
    setMouseTracking(true);
    SetViewCursor("GRAB");
}

void TThreadMergeForm::SetupMergeDialog()
{
    picture_ = QSize(InitialPicture.Width(), InitialPicture.Height());
    ArrangeImages();
    {
        const platform::ProgressShare filling(0, 0.1);
        FillColourCombos();
    }
    RedEditChange();
    SetStatus(2, " Scale = " + QString::number(Scale));
    RedrawViews();
    const QString title = platform::Isolated(RangeTitle);
    for (ThreadColourCombo* combo :
         {MergeColour1, MergeColour2, ReplacementColour, SubstituteColour, ReplacementColour2})
        combo->SetTitle(title);
    // The caption keeps to its room beside the entered colour's swatch: a
    // long title gives way, whole in the caption's tip.
    NearestDMCLabel->SetText("Nearest " + title + " Colour", title);
    UseDMCButton->setText("Replace with " + RangeTitle);
    // The lists' widths are taken now, while a long key's opening shows its
    // progress and can be cancelled, not as the window shows.
    // The first list of the key reads every entry's text, which takes most
    // of the bar; the lists after it take the longest entries it found.
    double filled = 0.1;
    for (ThreadColourCombo* combo :
         {MergeColour1, MergeColour2, ReplacementColour, SubstituteColour, ReplacementColour2, TweedPallette}) {
        const double share = combo == MergeColour1 ? 0.75 : 0.03;
        const platform::ProgressShare measuring(filled, filled + share);
        filled += share;
        combo->WidthForLongestEntry();
    }
}

void TThreadMergeForm::ArrangeImages()
{
    // (The views' own resizing and redrawing bring no second arranging.)
    if (arranging_)
        return;
    arranging_ = true;
    // Each view stands below its caption at whatever height the desktop's font gives it.
    for (QLabel* label : {OriginalLabel, ModifiedLabel, PixelLocationsLabel})
        label->adjustSize();
    // The pane never narrower than the captions above its views, with room
    // for its scroll bar.
    int captions = 0;
    for (const QLabel* label : {OriginalLabel, ModifiedLabel, PixelLocationsLabel})
        captions = std::max(captions, label->width());
    views_->setMinimumWidth(8 + captions + 8 + 2 * views_->frameWidth() + ViewsBar());
    // Until the window shows, its pane has no size of its own: the views
    // take their pictures' size, and the window's first showing fits them.
    const QSize pane = isVisible() ? views_->maximumViewportSize() : QSize(INT_MAX / 4, INT_MAX / 4);
    const ViewsPlan plan = PlanViews(pane.width(), pane.height(), !PixelLocationsView->isHidden());
    const QSize before = OriginalView->size();
    const std::array<MergePictureView*, 3> views{OriginalView, ModifiedView, PixelLocationsView};
    const std::array<QLabel*, 3> labels{OriginalLabel, ModifiedLabel, PixelLocationsLabel};
    for (size_t i = 0; i < 3; ++i) {
        views[i]->setGeometry(plan.views[i]);
        labels[i]->move(plan.captions[i]);
    }
    // The find's view counts only while it shows: the views scroll no further than what they show.
    viewContent_->resize(plan.content);
    // A view narrowed or widened shows the part of the picture its pan allows.
    if (OriginalView->size() != before) {
        ClampPan();
        RedrawViews();
    }
    arranging_ = false;
}

TThreadMergeForm::ViewsPlan TThreadMergeForm::PlanViews(int across, int down, bool findShown, bool findBeside) const
{
    const std::array<QSize, 3> caption{OriginalLabel->sizeHint(), ModifiedLabel->sizeHint(),
                                       PixelLocationsLabel->sizeHint()};
    const auto place = [&](int width, bool below, bool withFind) {
        ViewsPlan plan;
        plan.viewWidth = width;
        plan.findBelow = below;
        const int height = picture_.height();
        plan.captions[0] = QPoint(8, 8);
        plan.views[0] = QRect(8, std::max(24, 8 + caption[0].height()), width, height);
        plan.captions[1] = QPoint(8, plan.views[0].bottom() + 1 + 8);
        plan.views[1] = QRect(8, std::max(plan.views[0].bottom() + 1 + 24, plan.captions[1].y() + caption[1].height()),
                              width, height);
        if (below) {
            plan.captions[2] = QPoint(8, plan.views[1].bottom() + 1 + 8);
            plan.views[2] = QRect(
                8, std::max(plan.views[1].bottom() + 1 + 24, plan.captions[2].y() + caption[2].height()), width, height);
        } else {
            plan.views[2] = QRect(plan.views[1].right() + 1 + 16, plan.views[1].y(), width, height);
            plan.captions[2] = QPoint(plan.views[2].x(), plan.captions[1].y());
        }
        QSize extent;
        for (size_t i = 0; i < (withFind ? 3u : 2u); ++i)
            extent = extent.expandedTo(
                QSize(std::max(plan.views[i].right() + 1, plan.captions[i].x() + caption[i].width()),
                      plan.views[i].bottom() + 1));
        plan.content = extent + QSize(8, 8);
        plan.barDown = plan.content.height() > down;
        return plan;
    };
    const auto room = [&](const ViewsPlan& plan) { return across - (plan.barDown ? ViewsBar() : 0); };
    // Beside the modified picture where the pane holds the three whole so
    // (judged with the find's view shown, so that it keeps its place as it shows).
    if (const ViewsPlan beside = place(picture_.width(), false, true);
        findBeside && beside.content.width() <= room(beside))
        return place(picture_.width(), false, findShown);
    ViewsPlan plan = place(picture_.width(), true, findShown);
    if (const int lacking = plan.content.width() - room(plan); lacking > 0)
        plan = place(std::max(1, picture_.width() - lacking), true, findShown);
    return plan;
}

int TThreadMergeForm::ViewsBar() const
{
    int bar = views_->verticalScrollBar()->sizeHint().width();
    if (views_->style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, views_))
        bar += views_->style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, views_);
    return bar;
}

void TThreadMergeForm::FillColourCombos()
{
    QComboBox* keyCombos[4] = {MergeColour1, MergeColour2, ReplacementColour, SubstituteColour};
    keyList_->KeyChanged();
    ReplacementColour2->clear();
    const int n = int(UsedThreads.size());
    if (n >= 3) {
        MergeColour1->setCurrentIndex(n - 1);
        MergeColour2->setCurrentIndex(n - 2);
        ReplacementColour->setCurrentIndex(n - 3);
        SubstituteColour->setCurrentIndex(n - 1);
    } else if (n > 0) {
        for (QComboBox* combo : keyCombos)
            combo->setCurrentIndex(0);
    }
    for (const DMCColourData& t : RangeThreads)
        AddItem(ReplacementColour2,
                platform::TitleBeforeNumber(RangeTitle) + platform::Isolated(platform::TextFromStored(t.Number)) + " " +
                    platform::Isolated(platform::TextFromStored(t.Name)),
                t);
    MergeColour2Change(MergeColour1);
    MergeColour2Change(MergeColour2);
    if (ReplacementColour2->count() > 0)
        ReplacementColour2->setCurrentIndex(0);
    SetStatus(0, "No. Colours = " + QString::number(n));
    EnableOperations();
    // The hints name what the buttons act on: the colours now selected.
    UpdateButtonHints();
}

void TThreadMergeForm::EnableOperations()
{
    const bool key = !UsedThreads.empty();
    MergeButton->setEnabled(UsedThreads.size() >= 2);
    FindMergeButton->setEnabled(key);
    FindReplaceButton->setEnabled(key);
    ReplaceButton->setEnabled(key && !RangeThreads.empty());
    UseDMCButton->setEnabled(key && NearestThread >= 0);
    BlendReplaceButton->setEnabled(key && !ClosestBlends.empty());
    for (QToolButton* b : SpeedButtons)
        b->setEnabled(key);
}

void TThreadMergeForm::UpdateUndoButton()
{
    const bool undo = UndoLevels() > 0;
    const QString hint = undo ? NewestTitle() : QStringLiteral("No More to Undo");
    UndoButton->setToolTip(hint);
    UndoButton->setStatusTip(hint);
    UndoButton->setEnabled(undo);
    UndoItem->setEnabled(undo);
}

void TThreadMergeForm::SetStatus(int panel, const QString& text)
{
    // A hint that names threads keeps their numbers in sight.
    StatusPanels[size_t(panel)]->SetText(text, platform::Isolated(RangeTitle));
}

void TThreadMergeForm::SetViewCursor(const QString& name)
{
    const QCursor cursor = platform::NamedCursor(name);
    for (MergePictureView* view : {OriginalView, ModifiedView, PixelLocationsView})
        view->setCursor(cursor);
}

void TThreadMergeForm::OKButtonClick()
{
    done(platform::mrOk);
}

void TThreadMergeForm::CancelItemClick()
{
    done(platform::mrCancel);
}

void TThreadMergeForm::reject()
{
    CancelItemClick();
}

void TThreadMergeForm::done(int result)
{
    StopFind();
    QDialog::done(result);
}

void TThreadMergeForm::HelpButtonClick()
{
    platform::OpenDocument("mk:@MSITStore:" + platform::ApplicationFolder() +
                           "\\BackStitch.chm::/mergecolours.html#start");
}

bool TThreadMergeForm::event(QEvent* e)
{
    // The long hint of the control under the mouse, in the last panel.
    if (e->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
        SetStatus(3, tip.isEmpty() ? QString() : " " + tip.section('|', -1));
        return true;
    }
    return QDialog::event(e);
}

bool TThreadMergeForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Wheel && watched == views_->viewport()) {
        WheelTurned(static_cast<QWheelEvent*>(e)->angleDelta().y());
        return true;
    }
    if (e->type() == QEvent::MouseMove && (watched == viewContent_ || watched == ControlPanel ||
                                           watched == CommandPanel || watched == views_->viewport()))
        FormMouseMove();
    else if (e->type() == QEvent::Resize &&
             (watched == ControlPanel || watched == CommandPanel || watched == panelArea_))
        FitControlColumn();
    else if (e->type() == QEvent::Resize && watched == views_)
        ArrangeImages();
    return QDialog::eventFilter(watched, e);
}

void TThreadMergeForm::SizeStatusPanels()
{
    // The read-outs hold their longest values in the status bar's font: the
    // colour count, the stitch under the mouse, the scale and its notice. A
    // read-out never widens the window: the three keep their width and the
    // hints take what is left. On a screen too narrow for the notice beside
    // the hints' designed width (a small screen scaled to 150 %) the scale's
    // panel keeps its own designed width and the notice ends in "…" there;
    // the hints take what is left, however little, inside the status bar,
    // a hint ending in "…". Either shows whole as its panel's tool tip.
    static const char* const longest[3][2] = {{"No. Colours = 9999", ""},
                                              {" X = 99999 Y = 99999", " X = --- Y = ---"},
                                              {" Scale = 10", " Colour has already been merged into another colour."}};
    const int designed[3] = {200, 100, 200};
    constexpr int hintsDesigned = 250;
    constexpr int barGaps = 24;   // the bar's margins and the spacing between its panels
    int widths[3];
    for (int i = 0; i < 3; ++i) {
        platform::StatusText* panel = StatusPanels[size_t(i)];
        // (With the panel's frame and margins, and a few pixels.)
        const auto width = [&](const char* text) {
            return std::max(designed[i], panel->WidthFor(QLatin1String(text)) + 8);
        };
        widths[i] = std::max(width(longest[i][0]), width(longest[i][1]));
        if (i == 2 && screen()) {
            const int room = platform::RoomForWindow(this).width() - widths[0] - widths[1] - hintsDesigned - barGaps;
            widths[i] = std::max(width(longest[i][0]), std::min(widths[i], room));
        }
        panel->setFixedWidth(widths[i]);
    }
}

void TThreadMergeForm::FitControlColumn()
{
    const bool scrolls = ControlPanel->height() > panelArea_->height();
    const int bar = scrolls ? panelArea_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, panelArea_) : 0;
    // The commands' panel keeps its own width, at the column's right edge.
    const int width = ControlPanel->width() + bar;
    if (panelArea_->width() != width || panelArea_->minimumWidth() != width)
        panelArea_->setFixedWidth(width);
}

void TThreadMergeForm::OpenRoomForViews()
{
    if (!screen())
        return;
    const QSize room = platform::RoomForWindow(this);
    // Room for the find's view too, hidden until a find runs: the window
    // keeps its size as it shows. The views as a window as large as the
    // screen allows would show them: the find's view beside the modified
    // picture where the screen holds them so, else below it.
    const int frames = 2 * views_->frameWidth();
    const QSize outside = size() - views_->size() + QSize(frames, frames);
    const ViewsPlan plan = PlanViews(room.width() - outside.width(), room.height() - outside.height(), true);
    const QSize views = plan.content + QSize(frames + (plan.barDown ? ViewsBar() : 0), frames);
    const QSize lacking = views - views_->size();
    const int panelLacking = ControlPanel->height() - panelArea_->height();
    const QSize wanted(width() + std::max(lacking.width(), 0),
                       height() + std::max({lacking.height(), panelLacking, 0}));
    const QSize bounded = wanted.boundedTo(room).expandedTo(size());
    if (bounded != size())
        resize(bounded);
}

void TThreadMergeForm::WidenCombosToTheirLines()
{
    if (!screen())
        return;
    const std::array<ThreadColourCombo*, 6> combos{MergeColour1,     MergeColour2,       ReplacementColour,
                                                   SubstituteColour, ReplacementColour2, TweedPallette};
    int need = 0;
    for (const ThreadColourCombo* combo : combos)
        need = std::max(need, combo->WidthForLongestEntry() - combo->width());
    if (need <= 0)
        return;
    layout()->activate();
    // How far the drop-downs and their droppers reach, and the margin the
    // panel keeps beyond them as designed.
    int reach = 0;
    for (const ThreadColourCombo* combo : combos)
        reach = std::max(reach, combo->geometry().right() + 1);
    for (const QToolButton* dropper : SpeedButtons)
        reach = std::max(reach, dropper->geometry().right() + 1);
    constexpr int margin = MergePanelWidth - (8 + ComboWidth + 30);
    // The panel's own spare width (where a caption widened it), then the
    // views' spare width, then the screen's. The panel takes no more than
    // half the screen's width while the pictures need the other half, where
    // an entry as long as a blend's list of alternatives ends in "…"; the
    // room pictures at their zoom leave unused is the lists' too, and on a
    // small screen the pictures keep a quarter of it, scrolled.
    const int room = platform::RoomForWindow(this).width();
    // The pictures whole and their captions, the find's view below the
    // modified picture (it stands beside it only where there is room to
    // spare), with the scroll bar down their side where the pane is lower.
    const ViewsPlan stacked = PlanViews(INT_MAX / 4, views_->maximumViewportSize().height(), true, false);
    const int viewsNeed = stacked.content.width() + 2 * views_->frameWidth() + (stacked.barDown ? ViewsBar() : 0);
    const bool smallScreen = room < 1024;
    const int viewsKeep = std::max({std::min(viewsNeed, smallScreen ? room / 4 : room / 2),
                                    views_->minimumSizeHint().width(), views_->minimumWidth()});
    const int panelSpare = std::max(ControlPanel->width() - margin - reach, 0);
    const int viewsSpare = std::max(views_->width() - viewsKeep, 0);
    const int screenSpare = std::max(room - width(), 0);
    // (What the window takes beside its views and its settings: margins, the column's scroll bar.)
    const int beside = width() - views_->width() - ControlPanel->width();
    const int widest = std::max(room / 2, room - viewsKeep - beside);
    const int by = std::min({need, panelSpare + viewsSpare + screenSpare, widest - margin - reach});
    if (by <= 0)
        return;
    // The drop-downs grow together, a column; the droppers beside them move
    // along; the panel grows no wider than they need, and the rules and the
    // frame across it span it still.
    const int panelWidth = std::max(ControlPanel->width(), reach + by + margin);
    for (QObject* child : ControlPanel->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w)
            continue;
        if (std::find(combos.begin(), combos.end(), w) != combos.end())
            w->resize(w->width() + by, w->height());
        else if (std::find(SpeedButtons.begin(), SpeedButtons.end(), w) != SpeedButtons.end())
            w->move(w->x() + by, w->y());
        else if (w->metaObject() == &QFrame::staticMetaObject && w->x() <= 4 &&
                 w->geometry().right() + 1 >= MergePanelWidth - 4)
            w->resize(std::max(w->width(), panelWidth - 4 - w->x()), w->height());
    }
    // The window widens first, as far as the screen has room; the views
    // give the rest, their pictures narrowed to what the pane shows.
    const int grows = panelWidth - ControlPanel->width();
    ControlPanel->resize(panelWidth, ControlPanel->height());
    if (const int wider = std::min(grows, screenSpare); wider > 0)
        resize(width() + wider, height());
}

void TThreadMergeForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The window's text was fitted just before it showed.
    SizeStatusPanels();
    FitControlColumn();
    if (!e->spontaneous()) {
        OpenRoomForViews();
        WidenCombosToTheirLines();
    }
    // The views take the pane the window shows.
    ArrangeImages();
}

void TThreadMergeForm::wheelEvent(QWheelEvent* e)
{
    // A turn the control column or a list of threads left at its end.
    if (forms::PointerOver(this, e->position(), {panelArea_, CommandPanel})) {
        e->ignore();
        return;
    }
    WheelTurned(e->angleDelta().y());
    e->accept();
}

void TThreadMergeForm::keyPressEvent(QKeyEvent* e)
{
    // Escape first leaves pick mode; only then does it cancel the dialog.
    if (e->key() == Qt::Key_Escape && PickTarget != 5) {
        FormKeyDown(27);
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
