// The main window's surface: scroll ranges, the page layout of the printed
// chart and the page index picture under the chart.
#include "app/StitchForm.h"
#include "chart/ChartChange.h"
#include "platform/LongWork.h"
#include "platform/MemoryAccount.h"
#include "document/ChartSheetXRef.h"
#include "platform/Ansi.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/FitToText.h"
#include "platform/PathText.h"
#include "platform/Printer.h"
#include "project/FileNames.h"
#include "symbols/SymbolStripView.h"
#include "threads/ColourMaths.h"
#include "platform/ErrorText.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <utility>

void TPlanForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (content_)
        FormResize();
}

void TPlanForm::SetScrollRanges(int horizontal, int vertical)
{
    content_->resize(std::max(horizontal, 1), std::max(vertical, 1));
}

namespace {

// The gap a caption keeps from a list, a tick box or a frame beside it,
// which begin a column of their own: nearer, the caption's last word reads
// as part of the column.
constexpr int kColumnGap = 8;
// The gap a caption keeps from the field below it.
constexpr int kLineGap = 4;
// The gap between lists standing one above another (the lines of the
// picture box's sentence).
constexpr int kListsApart = 8;
// The room a box keeps below its lowest control, inside its frame.
constexpr int kBoxBottomMargin = 6;

// Where the text of a left-aligned caption ends.
int TextEnd(const QLabel* caption)
{
    return caption->x() + caption->fontMetrics().size(0, caption->text().trimmed()).width();
}

// Moves `controls` right together, as far as the leftmost of them lacks of
// standing `gap` right of `end`.
void KeepRightOf(int end, int gap, std::initializer_list<QWidget*> controls)
{
    int left = INT_MAX;
    for (const QWidget* w : controls)
        left = std::min(left, w->x());
    const int lacking = end + gap - left;
    if (lacking > 0)
        for (QWidget* w : controls)
            w->move(w->x() + lacking, w->y());
}

} // namespace

void TPlanForm::KeepCaptionsApart()
{
    KeepRightOf(TextEnd(ColourCountLabel), kColumnGap, {KeyList, ThreadSortMethod});
    KeepRightOf(std::max(TextEnd(PageCountLabel), TextEnd(SymbolsPerPageLabel)), kColumnGap,
                {SimpleKey, MultiplesofTenCheckBox});
    const int belowCaption = SymbolStripCaption->geometry().bottom() + 1 + kLineGap;
    if (SymbolStrip->y() < belowCaption)
        SymbolStrip->move(SymbolStrip->x(), belowCaption);
}

int TPlanForm::BoxesCanNarrow(bool sentenceFolded) const
{
    // The key and the symbol strip keep half the width they were designed
    // with; narrower, the key would show too little of its names (they
    // scroll across inside it).
    const int designedKey = KeyList->width() - keyWidened_, designedStrip = SymbolStrip->width() - keyWidened_;
    int room = std::min(KeyList->width() - designedKey / 2, SymbolStrip->width() - designedStrip / 2);
    // The controls at the boxes' right edge move left together; every other
    // control keeps a line's gap from the boxes' right frame (the width the
    // sentence of the picture's box takes decides, at a large font, whether
    // the boxes fit a small screen), and each box its title.
    const std::initializer_list<const QWidget*> moving = {
        ThreadSortMethod,          ChartMiniatureBox,        MiniatureFirstColumnLabel, MiniatureLastColumnLabel,
        MiniatureFirstRowLabel,    MiniatureLastRowLabel,    Background,                SimpleKey,
        MultiplesofTenCheckBox};
    const auto moves = [&](const QWidget* w) { return std::find(moving.begin(), moving.end(), w) != moving.end(); };
    const int width = ImageInformationGroup->width();
    for (const QGroupBox* box : {ImageInformationGroup, PictureInformationGroup, ChartInformationGroup}) {
        room = std::min(room, width - box->minimumSizeHint().width());
        const QList<QWidget*> controls = box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (const QWidget* w : controls) {
            if (w->isHidden() || w == KeyList || w == SymbolStrip ||
                (sentenceFolded && !pictureSentenceFolded_ && (w == FabricCountCaption || w == FabricComboBox)))
                continue;
            if (!moves(w)) {
                auto* caption = qobject_cast<const QLabel*>(w);
                room = std::min(room, width - kLineGap - (caption ? TextEnd(caption) : w->geometry().right() + 1));
                continue;
            }
            // A moving control stops a column's gap right of what stands
            // still on its left, level with it or less than a line's gap
            // above or below it (moved under it, the two would touch).
            for (const QWidget* still : controls) {
                const QRect s = still->geometry(), m = w->geometry();
                if (!still->isHidden() && !moves(still) && still != KeyList && still != SymbolStrip &&
                    s.right() < m.left() && s.top() - kLineGap <= m.bottom() && m.top() <= s.bottom() + kLineGap)
                {
                    auto* caption = qobject_cast<const QLabel*>(still);
                    room = std::min(room, m.left() - (caption ? TextEnd(caption) : s.right() + 1) - kColumnGap);
                }
            }
        }
    }
    // (Below zero where a caption grew after the boxes narrowed: what they
    // must give back.)
    return room;
}

void TPlanForm::FitKeyToView()
{
    // What the lines lack of the list's width, beside its frame and the
    // scroll bar its lines need down (lines as high as the list's font: the
    // list lays them out a moment later).
    const bool down = int64_t(KeyList->LineCount()) * KeyList->fontMetrics().height() >
                      KeyList->maximumViewportSize().height();
    const int chrome = KeyList->width() - KeyList->maximumViewportSize().width() +
                       (down
                            ? KeyList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, KeyList)
                            : 0);
    const int keyLacking = KeyList->LineWidth() + chrome - KeyList->width();
    // The symbol strip widens with the key: what its cells lack of its view
    // counts as much as what the key's lines lack.
    const int stripChrome = SymbolStrip->width() - SymbolStrip->maximumViewportSize().width();
    const int64_t stripLacking =
        std::max(SymbolStrip->Cells().Width(), awaitedStripWidth_) + stripChrome - SymbolStrip->width();
    const int lacking = int(std::clamp<int64_t>(std::max<int64_t>(keyLacking, stripLacking), INT_MIN, INT_MAX));
    // The room the view has beside the boxes (below zero: what it lacks).
    // Beside a chart wider than the view, the view scrolls across to the
    // boxes anyway: the key may widen as long as the boxes fit the view.
    const int view = scroll_->viewport()->width();
    const bool chartScrolls = ChartPictureBox->x() + ChartPictureBox->width() > view;
    const int alone = view - (ImageInformationGroup->width() + 8 + 8);
    const int room = chartScrolls ? alone : view - (ImageInformationGroup->geometry().right() + 1 + 8);
    // So it does beside a chart that leaves the boxes too little room even
    // narrowed as far as they go: they narrow only to fit the view.
    const int lack =
        room < 0 && keyWidened_ <= 0 && room < -std::max(BoxesCanNarrow(true), 0) ? std::max(room, alone) : room;
    // The key as wide as its lines need, its designed width at the least,
    // inside the room; where even the designed boxes lack room, narrower.
    // (A key wider than designed first gives back what it took; the boxes
    // then measure what they can give from there.)
    const int wanted = std::max(keyWidened_ + lacking, 0);
    int widened = keyTakesAll_ ? wanted : std::min(wanted, keyWidened_ + room);
    const bool narrowsBelowDesign = widened < 0 && keyWidened_ > 0;
    // (Boxes narrowed before a caption grew, a stitch count of more digits
    // standing over Stitch Background, give back what the caption now takes.)
    if (widened < 0)
        widened = narrowsBelowDesign
                      ? 0
                      : std::min(std::max(std::min(keyWidened_ + lack, 0), keyWidened_ - BoxesCanNarrow()), 0);
    // Where the view has not the width of the picture box's sentence whole,
    // the sentence folds (and the boxes narrow further); where it has, it
    // unfolds.
    // (A window not yet shown is not yet fitted to its font: it keeps the
    // sentence as designed.)
    const int allowed = keyTakesAll_ || !isVisible() ? INT_MAX : ImageInformationGroup->width() + lack;
    if (const bool fold = PictureSentenceEnd() + kLineGap > allowed;
        fold != pictureSentenceFolded_ && (keyWidened_ <= 0 || !fold)) {
        FoldPictureSentence(fold);
        FitKeyToView();
        return;
    }
    const int change = widened - keyWidened_;
    keyLacking_ = std::max(lacking - change, 0);
    if (change == 0)
        return;
    // What the controls at the boxes' right that stand still as the key
    // widens move as the boxes narrow below their designed width.
    const int narrowing = std::min(widened, 0) - std::min(keyWidened_, 0);
    keyWidened_ = widened;
    // The key and the symbol strip take the width; what stands right of
    // them moves along, and the three boxes keep one width.
    KeyList->resize(KeyList->width() + change, KeyList->height());
    SymbolStrip->resize(SymbolStrip->width() + change, SymbolStrip->height());
    for (QWidget* w : std::initializer_list<QWidget*>{ThreadSortMethod, ChartMiniatureBox, MiniatureFirstColumnLabel,
                                                      MiniatureLastColumnLabel, MiniatureFirstRowLabel,
                                                      MiniatureLastRowLabel})
        w->move(w->x() + change, w->y());
    for (QWidget* w : std::initializer_list<QWidget*>{Background, SimpleKey, MultiplesofTenCheckBox})
        w->move(w->x() + narrowing, w->y());
    ImageInformationGroup->resize(ImageInformationGroup->width() + change, ImageInformationGroup->height());
    if (narrowsBelowDesign)
        FitKeyToView();
}

int TPlanForm::PictureSentenceEnd() const
{
    if (!pictureSentenceFolded_)
        return FabricComboBox->geometry().right() + 1;
    return FabricCountComboBox->geometry().right() + 1 + fabricGap_ + FabricCountCaption->width() +
           fabricCaptionGap_ + FabricComboBox->width();
}

void TPlanForm::FoldPictureSentence(bool fold)
{
    if (fold == pictureSentenceFolded_)
        return;
    // The fabric's caption and list lead the second line, and the stitch
    // that stood there moves right of them, a caption's gap from the list.
    // Under the first line's lists now, the second line keeps the gap the
    // lines' lists keep where they stand one above another, and what stands
    // below it under its length moves down with it.
    QWidget* const secondLine[] = {FabricCountCaption, FabricComboBox, StitchTypeCaption, StitchTypeComboBox};
    if (fold) {
        fabricGap_ = FabricCountCaption->x() - (FabricCountComboBox->geometry().right() + 1);
        fabricCaptionGap_ = FabricComboBox->x() - (FabricCountCaption->geometry().right() + 1);
        const int left = StitchTypeCaption->x(), across = FabricComboBox->x() - FabricCountCaption->x();
        const int lineShift = fabricLineShift_ = StitchTypeCaption->y() - FabricCountCaption->y();
        const int secondBottom =
            std::max(StitchTypeCaption->geometry().bottom(), StitchTypeComboBox->geometry().bottom());
        FabricCountCaption->move(left, FabricCountCaption->y() + lineShift);
        FabricComboBox->move(left + across, FabricComboBox->y() + lineShift);
        const int stitchShift = FabricComboBox->geometry().right() + 1 + platform::CaptionGap(StitchTypeCaption) - left;
        for (QWidget* w : std::initializer_list<QWidget*>{StitchTypeCaption, StitchTypeComboBox})
            w->move(w->x() + stitchShift, w->y());
        int firstBottom = 0, secondTop = INT_MAX;
        for (const QWidget* w :
             std::initializer_list<const QWidget*>{ThreadNumberComboBox, HolesComboBox, FabricCountComboBox})
            firstBottom = std::max(firstBottom, w->geometry().bottom());
        for (const QWidget* w : secondLine)
            secondTop = std::min(secondTop, w->y());
        sentenceLowered_ = std::max(firstBottom + 1 + kListsApart - secondTop, 0);
        loweredBelowSentence_.clear();
        if (sentenceLowered_ > 0) {
            // What stands below the second line in its columns, and below
            // that in theirs, moves down.
            std::vector<QRect> lowered;
            for (const QWidget* w : secondLine)
                lowered.push_back(w->geometry());
            const QList<QWidget*> controls =
                PictureInformationGroup->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (bool more = true; more;) {
                more = false;
                for (QWidget* w : controls) {
                    const QRect at = w->geometry();
                    if (std::find(std::begin(secondLine), std::end(secondLine), w) != std::end(secondLine) ||
                        std::find(loweredBelowSentence_.begin(), loweredBelowSentence_.end(), w) !=
                            loweredBelowSentence_.end() ||
                        at.top() <= secondBottom)
                        continue;
                    if (std::any_of(lowered.begin(), lowered.end(), [&](const QRect& above) {
                            return at.top() > above.bottom() && at.left() <= above.right() &&
                                   above.left() <= at.right();
                        })) {
                        loweredBelowSentence_.push_back(w);
                        lowered.push_back(at);
                        more = true;
                    }
                }
            }
        }
        int lowest = 0;
        for (QWidget* w : secondLine) {
            w->move(w->x(), w->y() + sentenceLowered_);
            lowest = std::max(lowest, w->geometry().bottom());
        }
        for (QWidget* w : loweredBelowSentence_) {
            w->move(w->x(), w->y() + sentenceLowered_);
            lowest = std::max(lowest, w->geometry().bottom());
        }
        // The box grows for them as far as they now reach past its frame, and
        // the box below moves down with it (the window lays its boxes out
        // anew as they change: the sentence is folded by then).
        pictureSentenceFolded_ = true;
        const int inside = PictureInformationGroup->height() - kBoxBottomMargin;
        sentenceBoxGrown_ = std::max(lowest + 1 - inside, 0);
        if (sentenceBoxGrown_ > 0) {
            PictureInformationGroup->resize(PictureInformationGroup->width(),
                                            PictureInformationGroup->height() + sentenceBoxGrown_);
            ChartInformationGroup->move(ChartInformationGroup->x(), ChartInformationGroup->y() + sentenceBoxGrown_);
        }
    } else {
        for (QWidget* w : secondLine)
            w->move(w->x(), w->y() - sentenceLowered_);
        for (QWidget* w : loweredBelowSentence_)
            w->move(w->x(), w->y() - sentenceLowered_);
        loweredBelowSentence_.clear();
        sentenceLowered_ = 0;
        const int stitchShift = StitchTypeCaption->x() - FabricCountCaption->x();
        const int lineShift = fabricLineShift_;
        const int left = FabricCountComboBox->geometry().right() + 1 + fabricGap_;
        for (QWidget* w : std::initializer_list<QWidget*>{StitchTypeCaption, StitchTypeComboBox})
            w->move(w->x() - stitchShift, w->y());
        const int across = FabricComboBox->x() - FabricCountCaption->x();
        FabricCountCaption->move(left, FabricCountCaption->y() - lineShift);
        FabricComboBox->move(left + across, FabricComboBox->y() - lineShift);
        pictureSentenceFolded_ = false;
        if (const int grown = std::exchange(sentenceBoxGrown_, 0); grown > 0) {
            ChartInformationGroup->move(ChartInformationGroup->x(), ChartInformationGroup->y() - grown);
            PictureInformationGroup->resize(PictureInformationGroup->width(),
                                            PictureInformationGroup->height() - grown);
        }
    }
}

void TPlanForm::FitKeyDown()
{
    if (deepeningKey_)
        return;
    // What the lines lack of the list's height, beside its frame and the
    // scroll bar along its bottom where its lines stay cut across.
    const QSize view = KeyList->maximumViewportSize();
    const int lineHeight = KeyList->fontMetrics().height();
    const int64_t lines = int64_t(std::max(KeyList->LineCount(), 1)) * lineHeight;
    const int bar = KeyList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, KeyList);
    const bool across = KeyList->LineWidth() + (lines > view.height() ? bar : 0) > view.width();
    const int chrome = KeyList->height() - view.height() + (across ? bar : 0);
    const int lacking = int(std::clamp<int64_t>(lines + chrome - KeyList->height(), INT_MIN, INT_MAX));
    // The room the view has below the boxes.
    const int room = keyTakesAll_ ? std::max(lacking, 0)
                                  : scroll_->viewport()->height() - (ChartInformationGroup->geometry().bottom() + 1 + 8);
    int change = 0;
    if (lacking > 0 && room > 0)
        change = std::min(lacking, room);
    else if (keyDeepened_ > 0)
        change = -std::min(keyDeepened_, std::max({-room, -lacking, 0}));
    keyDownLacking_ = std::max(lacking - change, 0);
    if (change == 0)
        return;
    keyDeepened_ += change;
    // The key and its box take the height and the boxes below move along;
    // the surface is laid out anew as each box moves, the key measured once.
    const bool wasDeepening = std::exchange(deepeningKey_, true);
    KeyList->resize(KeyList->width(), KeyList->height() + change);
    ImageInformationGroup->resize(ImageInformationGroup->width(), ImageInformationGroup->height() + change);
    for (QWidget* w : std::initializer_list<QWidget*>{PictureInformationGroup, ChartInformationGroup})
        w->move(w->x(), w->y() + change);
    deepeningKey_ = wasDeepening;
}

void TPlanForm::FormResize()
{
    KeepCaptionsApart();
    FitKeyToView();
    FitKeyDown();
    const int horizontal = ImageInformationGroup->x() + ImageInformationGroup->width() + 8;
    PictureInformationGroup->resize(ImageInformationGroup->width(), PictureInformationGroup->height());
    ChartInformationGroup->resize(ImageInformationGroup->width(), ChartInformationGroup->height());
    const int clientHeight = scroll_->viewport()->height();
    const int imageBottom = PageIndexPictureBox->y() + PageIndexPictureBox->height();
    const int boxBottom = ChartInformationGroup->y() + ChartInformationGroup->height();
    const int vertical =
        (clientHeight >= imageBottom && clientHeight >= boxBottom) ? clientHeight : std::max(imageBottom, boxBottom) + 8;
    SetScrollRanges(horizontal, vertical);
    update();
}

namespace {

// Scrolls `bar` so that the stretch from `start` to `end` shows whole in the
// `shown` pixels of the view, followed by its `margin`, with as much of what
// lies before it (the chart) as leaves it whole; where even the stretch is
// longer than the view, its start. A view that shows the stretch whole stays
// where it is, its margin out of sight or not: the user (or Tab) put it there.
void ShowWhole(QScrollBar* bar, int start, int end, int margin, int shown)
{
    if (bar->value() <= start && bar->value() + shown >= end)
        return;
    bar->setValue(std::min(start, std::max(0, end + margin - shown)));
}

} // namespace

void TPlanForm::KeepControlsInSight(bool chartLaidOut)
{
    // The groups share one left edge and width (FormResize) and stand one
    // below another; whatever the previous chart left the window scrolled to,
    // across or down, they come back into sight.
    // (A margin of 8 follows them, right and below.)
    constexpr int margin = 8;
    const int left = ImageInformationGroup->x(), right = left + ImageInformationGroup->width();
    const int top = ImageInformationGroup->y();
    const int bottom = ChartInformationGroup->y() + ChartInformationGroup->height();
    // Where the chart and its page index fit the view but the groups cannot
    // show whole beside them, scrolled to the groups the view would show the
    // chart cut. A chart that arrived from outside shows whole from the
    // view's left edge, as the window grows to it and as the groups change,
    // until the user scrolls across to the groups or edits the chart. After
    // an edit the groups come into sight, except where they are wider than
    // the view: that chart too shows from the left edge as it is laid out,
    // and the view then stays where the user leaves it. Groups as wide as the
    // view show whole after an edit (the margin after them need not show): a
    // window the user made as narrow as it goes is as wide as they are. A
    // chart wider than the view scrolls out of sight for the groups.
    QScrollBar* across = scroll_->horizontalScrollBar();
    const int view = scroll_->viewport()->width();
    const int pictures = std::max(ChartPictureBox->x() + ChartPictureBox->width(),
                                  PageIndexPictureBox->x() + PageIndexPictureBox->width());
    if (pictures <= view && ((chartFirst_ && right + margin > view) || ImageInformationGroup->width() > view)) {
        if (chartFirst_ || chartLaidOut)
            across->setValue(0);
    } else {
        ShowWhole(across, left, right, margin, view);
    }
    ShowWhole(scroll_->verticalScrollBar(), top, bottom, margin, scroll_->viewport()->height());
}

void TPlanForm::FinishedSizeChoiceChange()
{
    UpdateFinishedSize();
    ProjectModified = true;
}

void TPlanForm::FileMenuPopup()
{
    SaveProjectData1->setEnabled(ProjectModified);
    SavePDFFile1->setEnabled(PrintWholeChartDocument1->isEnabled());
    PrintImage1->setText(HighResPicture.Empty() ? "Print Chart Image" : "Print High Res. Image");
    SaveChartImageAsItem->setEnabled(HasChart());
    SaveProjectFile1->setEnabled(HasChart());
}

double TPlanForm::RoundHalfUp(double value)
{
    return std::floor(value + 0.5);
}

double TPlanForm::RoundToDigits(int32_t digits, double value)
{
    return ::RoundToDigits(digits, value);
}

int TPlanForm::SelectedNumber(const QComboBox* list, int fallback) const
{
    if (list->currentIndex() < 0)
        return fallback;
    bool ok = false;
    const int n = list->currentText().toInt(&ok);
    return ok ? n : fallback;
}

void TPlanForm::FixCellSize()
{
    // A list without a choice is read as the PDF document reads it: 10 stitches an inch.
    CellSize = PrinterCellSize(platform::Printer().MeasuringCanvas(), SelectedNumber(ChartCountComboBox, 10));
}

void TPlanForm::UpdatePageLayout()
{
    FixCellSize();
    const pagegrid grid = GetPageGrid();
    ShowPageCounts(grid);
    PageNumber->clear();
    for (const std::string& entry : PageListEntries(grid))
        PageNumber->addItem(QString::fromStdString(entry));
    const QFontMetrics metrics(font());
    PageNumber->resize(metrics.horizontalAdvance(PageNumber->itemText(PageNumber->count() - 1) + " ") + 25,
                       PageNumber->height());
    PageNumber->setCurrentIndex(0);
    LayoutChartSheetXRef();
}

void TPlanForm::ShowPageCounts(const pagegrid& grid)
{
    PageCountLabel->setText(QString::fromStdString(PageCountText(grid)));
    SymbolsPerPageLabel->setText(QString::fromStdString(PageSizeText(grid)));
    KeepCaptionsApart();
}

pagegrid TPlanForm::GetPageGrid()
{
    return PageGridFor(Printout);
}

pagegrid TPlanForm::PageGridFor(const printout& definition)
{
    return PrinterLayout(definition).Grid;
}

PageGridResult TPlanForm::PrinterLayout(const printout& definition)
{
    platform::PrinterDevice& printer = platform::Printer();
    PageGridRequest r;
    r.PageWidth = printer.PageWidth();
    r.PageHeight = printer.PageHeight();
    r.LeftMargin = definition.LeftMargin;
    r.RightMargin = definition.RightMargin;
    r.TopMargin = definition.TopMargin;
    r.BottomMargin = definition.BottomMargin;
    r.ChartFont = definition.ChartFont;
    r.ChartFontSize = definition.ChartFontSize;
    r.CellSize = CellSize;
    r.KeyEntries = int(UsedThreads.size());
    r.SimpleKey = simpleKeyChosen_;
    r.MultiplesOfTen = MultiplesofTenCheckBox->isChecked();
    r.ChartWidth = ChartPicture().Empty() ? 0 : ChartPicture().Width();
    r.ChartHeight = ChartPicture().Empty() ? 0 : ChartPicture().Height();
    r.Document = &definition;
    r.RangeTitle = Catalogue.RangeTitle;
    r.Blends = Catalogue.UseBlends;
    printer.Title = TitleAsName() + "_Cross_Stitch_Chart";
    const PageGridResult result = ComputePageGrid(printer.MeasuringCanvas(), r);
    {
        // The fit test changes the box without laying the pages out again;
        // a key that has room again shows the user's choice again.
        const QSignalBlocker blocker(SimpleKey);
        SimpleKey->setChecked(simpleKeyChosen_ && result.SimpleKeyFits);
        SimpleKey->setEnabled(result.SimpleKeyFits);
    }
    // A box greyed without a word leaves the user guessing: its tip says why
    // and what gives the key its room back.
    SimpleKey->setToolTip(result.SimpleKeyFits ? SimpleKeyTip
                                               : QStringLiteral("No room for the simple key: the page margins leave too "
                                                                "little of the printer's paper for a key of %1 "
                                                                "threads.\nNarrow the margins (File, Set Page "
                                                                "Margins) or choose a smaller chart font to have it "
                                                                "on each page.")
                                                     .arg(UsedThreads.size()));
    return result;
}

void TPlanForm::ChooseSimpleKey(bool on)
{
    simpleKeyChosen_ = on;
    SimpleKey->setChecked(on);
}

printout TPlanForm::PrinterPagesDefinition(const printout& definition)
{
    return WithMargins(definition, PrinterLayout(definition).Fit.Margins);
}

QString TPlanForm::PrinterMarginProblem(const printout& definition)
{
    const MarginFit fit = PrinterLayout(definition).Fit;
    // A paper too small for a readable page even without margins is no
    // fault of the margins: SmallPagesProblem tells of it.
    if (!fit.GaveWay || !PaperHoldsLeastPage(fit))
        return QString();
    return platform::FromAnsi(
        MarginRoomText(fit, "the printer's paper " + platform::ToAnsi(platform::Printer().PaperDescription())));
}

void TPlanForm::PageLayoutChoiceChange()
{
    AfterKeyChanged();
    ProjectModified = true;
}

void TPlanForm::LayoutChartSheetXRef()
{
    LayoutChartSheetXRef(GetPageGrid());
}

void TPlanForm::LayoutChartSheetXRef(const pagegrid& grid)
{
    const PageIndexSource source{std::as_const(ChartPicture()).Image().cacheKey(), grid,
                                 platform::DeviceScale(*PageIndexPictureBox),
                                 std::as_const(PageIndexPictureBox->Picture).Image().cacheKey()};
    if (source != pageIndexDrawn_) {
        const QSize size = ChartSheetXRefSize(ChartPicture(), grid);
        // The page index is as large as the chart: the old one goes before the
        // new one is made, so a large chart is not held three times over.
        // The page index of a chart of millions of stitches takes a while:
        // its drawing shows its progress and stops on Cancel.
        platform::LongWork work("Drawing the Page Index", this);
        work.Step(QString("Drawing the page index of %1 pages").arg(int64_t(grid.PagesAcross) * grid.PagesDown));
        PageIndexPictureBox->Picture = platform::Bitmap();
        pageIndexDrawn_.reset();
        // A key a command set aside to give back should it stop is let go
        // where the page index needs its room.
        const int64_t indexBytes = platform::PictureBytes(size * source.Scale);
        if (chartChange_ && chartChange_->KeyAsideBytes() > 0 &&
            (platform::PictureMemoryBudget - platform::MemoryHeld() < indexBytes ||
             platform::AddressSpaceLeft() < indexBytes))
            chartChange_->LetKeyAsideGo();
        try {
            platform::NeedingMemory(platform::PictureBytes(size * source.Scale), [&] {
                PageIndexPictureBox->Picture = platform::Bitmap(size.width(), size.height(), source.Scale);
                platform::Canvas canvas(PageIndexPictureBox->Picture);
                DrawChartSheetXRef(canvas, grid, ChartPicture());
            });
        } catch (...) {
            // No half-drawn index is shown; the next layout draws it whole.
            PageIndexPictureBox->Picture = platform::Bitmap();
            PageIndexPictureBox->PictureChanged();
            throw;
        }
        PageIndexPictureBox->PictureChanged();
        pageIndexDrawn_ = source;
        pageIndexDrawn_->Picture = std::as_const(PageIndexPictureBox->Picture).Image().cacheKey();
    }
    PlaceBesideChart(true);
    FormResize();
}

void TPlanForm::PlaceBesideChart(bool exactly)
{
    PageIndexPictureBox->move(ChartPictureBox->x(), ChartPictureBox->y() + ChartPictureBox->height() + 1);
    // A chart picture resized before its page index is drawn anew (a message
    // told while the chart is being opened or changed) is as wide as the two.
    const int left = std::max(ChartPictureBox->x() + ChartPictureBox->width(),
                              PageIndexPictureBox->x() + PageIndexPictureBox->width()) +
                     8;
    if (!exactly && ImageInformationGroup->x() >= left)
        return;
    ImageInformationGroup->move(left, ImageInformationGroup->y());
    PictureInformationGroup->setGeometry(left, PictureInformationGroup->y(), ImageInformationGroup->width(),
                                         PictureInformationGroup->height());
    ChartInformationGroup->setGeometry(left, ChartInformationGroup->y(), ImageInformationGroup->width(),
                                       ChartInformationGroup->height());
}

platform::Bitmap TPlanForm::ChartSheetXRefPicture()
{
    // The picture itself, one pixel a pixel, whatever screen shows it.
    const pagegrid grid = GetPageGrid();
    const QSize size = ChartSheetXRefSize(ChartPicture(), grid);
    platform::Bitmap picture(size.width(), size.height());
    {
        platform::Canvas canvas(picture);
        DrawChartSheetXRef(canvas, grid, ChartPicture());
    }
    return picture;
}

void TPlanForm::CopyPageIndexClick()
{
    if (!platform::ClipboardSetBitmap(ChartSheetXRefPicture()))
        platform::ShowMessage("Sorry, Failed to copy image to clipboard.");
}

void TPlanForm::SavePageIndexClick()
{
    platform::FileDialogOptions options;
    options.Filter = "Bitmaps (*.bmp)|*.bmp";
    options.DefaultExt = "bmp";
    // Named after the chart's own file (not the photograph it came from),
    // and never an existing file of another chart.
    QString fileName = ChartFileName.empty()
                           ? QString("Plan Index.bmp")
                           : platform::QPath(ProposedFreeName(ChangeFileExt(ChartFileName, "") + " Plan Index",
                                                              ".bmp", OwnFileRole::PageIndexPicture));
    if (!platform::Dialogs().SaveFile(options, fileName))
        return;
    try {
        ChartSheetXRefPicture().SaveToFile(fileName);
    } catch (const platform::PictureError& e) {
        platform::MessageBox(platform::ErrorText(e), "Error", platform::MB_OK | platform::MB_ICONERROR);
    }
}
