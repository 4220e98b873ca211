#include "platform/FitToText.h"
#include "platform/GroupTitle.h"
#include "platform/StatusText.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOption>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCoreApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QLayout>
#include <QLineEdit>
#include <QIntValidator>
#include <QMainWindow>
#include <QAbstractScrollArea>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <vector>
#include <xcb/xcb.h>

namespace platform {

namespace {

// Set on a window once it has been fitted for its first showing.
constexpr char kFitted[] = "fittedToText";
// The size the program last gave a window; another size is the user's.
constexpr char kGivenSize[] = "fitGivenSize";
// Set on a dialog that the program centres over its owner each time it shows.
constexpr char kCentred[] = "fitCentred";
// Set on the scrolling page that holds a hand-placed window's controls.
constexpr char kWindowPage[] = "fitWindowPage";
// The frame (left, top, right, bottom) a window was last grown to its content
// with where the screen's room, counted with that frame, kept it smaller.
constexpr char kFrameGuessed[] = "fitFrameGuessed";
// Where a dialog was centred over an owner that the desktop had yet to place.
constexpr char kCentredBeforeOwnerPlaced[] = "fitCentredBeforeOwnerPlaced";
// Set on a dialog centred as it shows until the desktop has framed and placed
// it: the places the desktop reports meanwhile are passing ones, not the user's.
constexpr char kAwaitingPlace[] = "fitAwaitingPlace";
// The places a dialog centred as it shows stood at before it stood centred
// (where it was made, where it showed last, where the program put it on its
// way), until the user moves it: a place the desktop reports among them is
// an old one passing, not the user's.
constexpr char kFormerPlaces[] = "fitFormerPlaces";
// The sizes a dialog centred as it shows had before the program gave it the
// size it has (the size it was made at, or showed at last, and the sizes the
// program gave it on its way), until the user resizes it: a size the desktop
// reports among them is the answer to an old request, passing.
constexpr char kFormerSizes[] = "fitFormerSizes";
// Where the program last centred a dialog.
constexpr char kCentredAt[] = "fitCentredAt";
// Set on a dialog centred as it shows once the user clicks or types in it.
constexpr char kUserWorkedIn[] = "fitUserWorkedIn";
// Set on a window once the program has looked, after it showed, at the frame
// the desktop gave it (and fitted the window to it): the window's size and
// place are the program's last word from then on, until it shows again.
constexpr char kFrameLooked[] = "fitFrameLooked";
// Unset on a window the user restored from maximised until the program has
// looked at the size and place the desktop restored it to.
constexpr char kRestoreLooked[] = "fitRestoreLooked";
// The frame a restored window had as the program looked at it.
constexpr char kRestoreFrame[] = "fitRestoreFrame";
// How often a dialog centred as it shows went back over its owner from the
// screen's corner since it showed.
constexpr char kCornerReturns[] = "fitCornerReturns";
// The place and size a window opened maximised takes when the user restores it.
constexpr char kNormalGeometry[] = "fitNormalGeometry";

// Controls that arrange their own inner widgets.
bool PlacesItsOwnChildren(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QTabBar*>(w) || qobject_cast<const QTabWidget*>(w) ||
           qobject_cast<const QStackedWidget*>(w) || qobject_cast<const QSplitter*>(w) ||
           qobject_cast<const QMenuBar*>(w) || qobject_cast<const QToolBar*>(w) ||
           qobject_cast<const QStatusBar*>(w) || qobject_cast<const QAbstractSlider*>(w);
}

bool InLayout(const QLayout* layout, const QWidget* w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w)
            return true;
        if (item->layout() && InLayout(item->layout(), w))
            return true;
    }
    return false;
}

// Whether a layout, not the form's code, places `w`.
bool PlacedByLayout(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (!parent || w->isWindow())
        return false;
    if (qobject_cast<const QMainWindow*>(parent))
        return true;
    return parent->layout() && InLayout(parent->layout(), w);
}

QSize ButtonTextNeeds(const QWidget* w, const QString& text, const QIcon& icon, QSize iconSize)
{
    const QFontMetrics metrics = w->fontMetrics();
    QSize content = metrics.size(Qt::TextShowMnemonic, text);
    if (!icon.isNull()) {
        content.rwidth() += iconSize.width() + 4;
        content.setHeight(std::max(content.height(), iconSize.height()));
    }
    return content + QSize(16, 6);
}

// A box for whole numbers shows the largest it takes whole: a digit scrolled
// out of sight reads as a number ten times smaller.
int NumberEditWidth(const QLineEdit* edit)
{
    auto* numbers = qobject_cast<const QIntValidator*>(edit->validator());
    if (!numbers)
        return 0;
    const QFontMetrics metrics = edit->fontMetrics();
    const int digits = std::max(metrics.horizontalAdvance(QString::number(numbers->top())),
                                metrics.horizontalAdvance(edit->text()));
    // The line edit's own margins beside its text and its cursor.
    const QMargins margins = edit->textMargins();
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QSize content(digits + margins.left() + margins.right() + 2 * 2 + 1, metrics.height());
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, edit).width();
}

QSize ComboNeeds(const QComboBox* combo)
{
    // A list that shows its entries in a room of some characters ends a longer
    // one in "…": it needs the room it asks for.
    if (combo->sizeAdjustPolicy() == QComboBox::AdjustToMinimumContentsLengthWithIcon &&
        combo->minimumContentsLength() > 0)
        return combo->sizeHint();
    // A short fixed list, or one sized to its contents, shows any of its entries
    // whole; a long one at least the current entry.
    const QFontMetrics metrics = combo->fontMetrics();
    int textWidth = metrics.horizontalAdvance(combo->currentText());
    if (combo->count() <= 30 || combo->sizeAdjustPolicy() == QComboBox::AdjustToContents)
        for (int i = 0; i < combo->count(); ++i)
            textWidth = std::max(textWidth, metrics.horizontalAdvance(combo->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    QSize needs =
        combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(textWidth, metrics.height()), combo);
    // A list sized to its contents knows best what its entries need as it paints them.
    if (combo->sizeAdjustPolicy() == QComboBox::AdjustToContents)
        needs = needs.expandedTo(combo->sizeHint());
    return QSize(needs.width(), combo->sizeHint().height());
}

bool ShowsText(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        return !label->text().isEmpty() && label->pixmap().isNull();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return !button->text().isEmpty();
    if (auto* box = qobject_cast<const QGroupBox*>(w))
        return !box->title().isEmpty();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

// A plain left-aligned caption takes the width of its text, as auto-sized
// labels do, so that the empty part of a wide caption covers nothing.
bool SizesToItsText(const QWidget* w)
{
    auto* label = qobject_cast<const QLabel*>(w);
    return label && ShowsText(label) && !label->wordWrap() && label->frameShape() == QFrame::NoFrame &&
           !label->autoFillBackground() && (label->alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignLeft &&
           label->textFormat() != Qt::RichText;
}

// Where the controls and pictures of a scrolled content lie.
QRect ControlsExtent(const QWidget* content)
{
    QRect extent;
    for (const QWidget* child : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden() && !child->isWindow())
            extent |= child->geometry();
    return extent;
}

// One hand-placed control of a container: where the form put it, and where it goes.
struct Placed {
    QWidget* widget;
    QRect before;
    QRect after;
};

int Gap(int from, int to)
{
    return std::clamp(to - from - 1, 0, 4);
}

class Fitter {
public:
    // `showAll`: the window is to show every control and picture where the
    // screen has room (as it first shows, or as a chart arrives); otherwise
    // it keeps its size and its controls fit inside it.
    explicit Fitter(bool showAll) : showAll_(showAll) {}

    // Fits the hand-placed controls inside `container` and returns the size it needs.
    QSize FitContainer(QWidget* container);
    // What the containers that layouts place lack, which only a larger window gives.
    QSize Lacking() const { return lacking_; }

private:
    QSize Needs(QWidget* w);
    void FitPlacedByLayout(QWidget* w);
    void FitScrolled(QScrollArea* scroll);
    static void Separate(std::vector<Placed>& placed);
    static void KeepBelowTitle(const QWidget* container, std::vector<Placed>& placed);
    static void MoveAlong(std::vector<Placed>& placed, size_t moved, int dx, int dy);

    bool showAll_;
    QSize lacking_{0, 0};
};

QSize Fitter::Needs(QWidget* w)
{
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
        FitScrolled(scroll);
        return w->size();
    }
    if (PlacesItsOwnChildren(w)) {
        FitPlacedByLayout(w);   // pages of tab and stacked widgets, panes of splitters
        return TextNeeds(w);
    }
    return FitContainer(w).expandedTo(TextNeeds(w));   // a panel, or a caption holding controls
}

void Fitter::FitPlacedByLayout(QWidget* w)
{
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
        FitScrolled(scroll);
        return;
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            FitPlacedByLayout(tabs->widget(i));
        return;
    }
    if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
        for (int i = 0; i < stack->count(); ++i)
            FitPlacedByLayout(stack->widget(i));
        return;
    }
    if (auto* splitter = qobject_cast<QSplitter*>(w)) {
        for (int i = 0; i < splitter->count(); ++i)
            FitPlacedByLayout(splitter->widget(i));
        return;
    }
    if (PlacesItsOwnChildren(w))
        return;
    QSize needs = FitContainer(w);
    if (w->layout())
        needs = needs.expandedTo(w->layout()->minimumSize());
    // A panel of fixed size keeps being fixed, at the size its controls need.
    if (w->minimumWidth() == w->maximumWidth() && needs.width() > w->width())
        w->setFixedWidth(needs.width());
    if (w->minimumHeight() == w->maximumHeight() && needs.height() > w->height())
        w->setFixedHeight(needs.height());
    lacking_ = lacking_.expandedTo(needs - w->size());
}

void Fitter::FitScrolled(QScrollArea* scroll)
{
    QWidget* content = scroll->widget();
    if (!content)
        return;
    if (content->layout() || scroll->widgetResizable()) {
        FitPlacedByLayout(content);
        // The window opens showing the whole content where the screen has room.
        if (showAll_ && scroll->widgetResizable())
            lacking_ = lacking_.expandedTo(content->sizeHint() - scroll->viewport()->size());
        return;
    }
    const QSize before = content->size();
    const QSize needs = FitContainer(content).expandedTo(before);
    if (needs != before)
        content->resize(needs);
    // The window opens showing every control and picture of the content where
    // the screen has room: the view grows by what they reach beyond it, and
    // by the whole of a hand-placed window's page.
    if (showAll_) {
        const QRect controls = ControlsExtent(content);
        QSize shown = controls.isEmpty() ? QSize(0, 0) : QSize(controls.right() + 1 + 8, controls.bottom() + 1 + 8);
        // A picture the view scrolls, and a hand-placed window's page, show whole.
        if (content->property(kWindowPage).toBool() ||
            content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
            shown = shown.expandedTo(content->size());
        if (!shown.isEmpty())
            // (against the view that the scroll bars shown leave, as for a
            // content the view sizes)
            lacking_ = lacking_.expandedTo(shown - scroll->viewport()->size());
    }
}

// Whether `frame` is drawn around `inner`, as a bevel or panel drawn behind controls.
bool Encloses(const Placed& frame, const Placed& inner)
{
    return &frame != &inner && !ShowsText(frame.widget) && frame.before.contains(inner.before.topLeft()) &&
           frame.before.contains(inner.before.bottomLeft()) &&
           frame.before.width() * frame.before.height() > inner.before.width() * inner.before.height();
}

// Moves a control together with what is drawn inside it.
void Shift(std::vector<Placed>& placed, size_t moved, int dx, int dy)
{
    for (size_t i = 0; i < placed.size(); ++i)
        if (i == moved || Encloses(placed[moved], placed[i]))
            placed[i].after.translate(dx, dy);
}

// What moves when `pushed` must make room for `pusher`: the largest frame
// around it that does not also hold the pusher, or the control itself.
size_t Unit(const std::vector<Placed>& placed, size_t pushed, size_t pusher)
{
    size_t unit = pushed;
    for (size_t i = 0; i < placed.size(); ++i)
        if (i != pusher && Encloses(placed[i], placed[pushed]) && !Encloses(placed[i], placed[pusher]) &&
            (unit == pushed || Encloses(placed[i], placed[unit])))
            unit = i;
    return unit;
}

// Whether `caption` names `field`: a caption that holds its text, and a control
// showing text that the form placed just after it in one row.
bool NamesField(const Placed& caption, const Placed& field)
{
    auto* label = qobject_cast<const QLabel*>(caption.widget);
    if (!label || qobject_cast<const StatusText*>(label) || !SizesToItsText(label) || !ShowsText(field.widget))
        return false;
    const QRect& was = caption.before;
    const QRect& at = field.before;
    const int shared = std::min(was.bottom(), at.bottom()) - std::max(was.top(), at.top()) + 1;
    return at.left() > was.left() && at.left() <= was.right() + 24 && 2 * shared >= std::min(was.height(), at.height());
}

void Fitter::MoveAlong(std::vector<Placed>& placed, size_t moved, int dx, int dy)
{
    const Placed& m = placed[moved];
    // A caption and its field move down together: apart, the caption would
    // read as the caption of the row beneath.
    if (dy > 0)
        for (size_t i = 0; i < placed.size(); ++i) {
            const Placed& p = placed[i];
            if (i == moved || (!NamesField(p, m) && !NamesField(m, p)))
                continue;
            const int lacking = m.after.top() + (p.before.top() - m.before.top()) - p.after.top();
            if (lacking > 0)
                Shift(placed, i, 0, lacking);
        }
    // Controls of one column (or one row) of the same kind and size move together.
    for (size_t i = 0; i < placed.size(); ++i) {
        Placed& p = placed[i];
        if (i == moved || p.widget->metaObject() != m.widget->metaObject())
            continue;
        if (dx > 0 && std::abs(p.before.left() - m.before.left()) <= 1 &&
            std::abs(p.before.width() - m.before.width()) <= 1 && p.after.left() < m.after.left())
            Shift(placed, i, m.after.left() - p.after.left(), 0);
        if (dy > 0 && std::abs(p.before.top() - m.before.top()) <= 1 &&
            std::abs(p.before.height() - m.before.height()) <= 1 && p.after.top() < m.after.top())
            Shift(placed, i, 0, m.after.top() - p.after.top());
    }
}

// How far `value` lies too close to the right of the caption `caption`: a
// caption that holds its text, and a control that shows text, side by side in
// one row as the form placed them.
int CaptionGapLacking(const Placed& caption, const Placed& value)
{
    auto* label = qobject_cast<const QLabel*>(caption.widget);
    if (!label || qobject_cast<const StatusText*>(label) || !SizesToItsText(label) || !ShowsText(value.widget))
        return 0;
    const QRect& was = caption.before;
    const QRect& now = caption.after;
    if (value.before.left() <= was.left() || value.after.left() <= now.left())
        return 0;
    const int shared = std::min(now.bottom(), value.after.bottom()) - std::max(now.top(), value.after.top()) + 1;
    if (2 * shared < std::min(now.height(), value.after.height()))
        return 0;
    // Blanks that end the caption stand between the texts too.
    const QString text = label->text();
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    const int gap = value.after.left() - now.right() - 1 + label->fontMetrics().horizontalAdvance(text.mid(end));
    // (A sign in a larger font than the text beside it, as the brace before
    // the chart pages' captions, keeps the design's 4 pixels.)
    const bool sign = QFontInfo(label->font()).pixelSize() > QFontInfo(value.widget->font()).pixelSize();
    const int wanted = sign ? 4 : CaptionGap(label);
    return gap >= 0 && gap < wanted ? wanted - gap : 0;
}

void Fitter::Separate(std::vector<Placed>& placed)
{
    // A control that now covers one that lay to its right or below it pushes that
    // one away, by the shorter way; controls that overlapped as placed stay so.
    for (int round = 0; round < 200; ++round) {
        bool moved = false;
        for (size_t a = 0; a < placed.size(); ++a)
            for (size_t b = 0; b < placed.size(); ++b) {
                if (a == b || Encloses(placed[a], placed[b]) || Encloses(placed[b], placed[a]))
                    continue;
                // A caption that reaches its value or field on its right moves
                // it a gap away: a text run into the next reads as one word.
                if (const int lacking = CaptionGapLacking(placed[a], placed[b]); lacking > 0) {
                    const size_t unit = Unit(placed, b, a);
                    Shift(placed, unit, lacking, 0);
                    MoveAlong(placed, unit, lacking, 0);
                    moved = true;
                    continue;
                }
                const QRect& wasA = placed[a].before;
                const QRect& wasB = placed[b].before;
                // A control that grew or moved up to its neighbour on the right
                // or below keeps the gap the form gave them (up to a few
                // pixels): a text touching a frame or a field reads as part
                // of it, and buttons or frames a pixel or two apart as one.
                const int keepRight = wasB.left() > wasA.right() ? Gap(wasA.right(), wasB.left()) : 0;
                const int keepBelow = wasB.top() > wasA.bottom() ? Gap(wasA.bottom(), wasB.top()) : 0;
                if (!placed[a].after.adjusted(0, 0, keepRight, keepBelow).intersects(placed[b].after))
                    continue;
                const QRect& nowA = placed[a].after;
                const QRect& nowB = placed[b].after;
                int dx = INT_MAX, dy = INT_MAX;
                // Controls drawn edge to edge may share a pixel or two: they are neighbours.
                const QRect shared = wasA & wasB;
                if (shared.width() > 2 && shared.height() > 2) {
                    // Text never lies on text; other controls may lie on one another as placed.
                    if (!ShowsText(placed[a].widget) || !ShowsText(placed[b].widget))
                        continue;
                    // Texts of one row (a caption grown into its field) part along
                    // the row, the left one pushing the right one: a caption pushed
                    // below its field would read as the caption of the row beneath.
                    const bool oneRow = 2 * shared.height() >= std::min(wasA.height(), wasB.height());
                    if (oneRow && wasB.left() < wasA.left())
                        continue;
                    if (oneRow && wasB.left() > wasA.left())
                        dx = nowA.right() + 1 + 4 - nowB.left();
                    else if (wasB.top() > wasA.top())
                        dy = nowA.bottom() + 1 + 2 - nowB.top();
                    else if (wasB.left() > wasA.left())
                        dx = nowA.right() + 1 + 4 - nowB.left();
                } else {
                    if (wasB.left() > wasA.right() - 2)
                        dx = nowA.right() + 1 + Gap(wasA.right(), wasB.left()) - nowB.left();
                    if (wasB.top() > wasA.bottom() - 2)
                        dy = nowA.bottom() + 1 + Gap(wasA.bottom(), wasB.top()) - nowB.top();
                }
                if (dx == INT_MAX && dy == INT_MAX)
                    continue;
                const size_t unit = Unit(placed, b, a);
                if (dx <= dy) {
                    Shift(placed, unit, dx, 0);
                    MoveAlong(placed, unit, dx, 0);
                } else {
                    Shift(placed, unit, 0, dy);
                    MoveAlong(placed, unit, 0, dy);
                }
                moved = true;
            }
        // A frame drawn around controls keeps them inside as they move and grow,
        // with the margin it was drawn with (a caption keeps a few pixels off the
        // edge, a rule none). A control it held as drawn and that kept its place
        // and size asks nothing more of it: growing past what its controls need
        // would feed the rule below without end.
        for (Placed& frame : placed)
            for (const Placed& inner : placed) {
                if (!Encloses(frame, inner) ||
                    (inner.after == inner.before && frame.before.contains(inner.before)))
                    continue;
                const bool text = ShowsText(inner.widget);
                const int right =
                    inner.after.right() + std::max(frame.before.right() - inner.before.right(), text ? 4 : 0);
                const int bottom =
                    inner.after.bottom() + std::max(frame.before.bottom() - inner.before.bottom(), text ? 2 : 0);
                if (right > frame.after.right() || bottom > frame.after.bottom()) {
                    frame.after.setRight(std::max(frame.after.right(), right));
                    frame.after.setBottom(std::max(frame.after.bottom(), bottom));
                    moved = true;
                }
            }
        // Stacked panels and group boxes of one width keep one width (a frame
        // and what is drawn inside it are not stacked).
        for (Placed& p : placed)
            for (const Placed& q : placed)
                if (!PlacesItsOwnChildren(p.widget) && !qobject_cast<QLabel*>(p.widget) && !Encloses(p, q) &&
                    !Encloses(q, p) &&
                    p.widget->metaObject() == q.widget->metaObject() &&
                    std::abs(p.before.left() - q.before.left()) <= 1 &&
                    std::abs(p.before.width() - q.before.width()) <= 1 && p.after.left() == q.after.left() &&
                    q.after.width() > p.after.width()) {
                    p.after.setWidth(q.after.width());
                    moved = true;
                }
        if (!moved)
            return;
    }
}

// The controls of a group box stand below its title, whose text grows
// with the font: a radio button's circle or a caption drawn into the title
// reads as part of it. They move down together, below the title.

void Fitter::KeepBelowTitle(const QWidget* container, std::vector<Placed>& placed)
{
    auto* box = qobject_cast<const QGroupBox*>(container);
    if (!box || box->title().isEmpty())
        return;
    const int below = BelowGroupTitle(box);
    int lacking = 0;
    for (const Placed& p : placed) {
        // A tick box or a radio button draws its circle and text in the middle of its height.
        const bool centred = qobject_cast<const QCheckBox*>(p.widget) || qobject_cast<const QRadioButton*>(p.widget);
        // (Its middle taken as the upper of two middle rows and its text as
        // high as its lines are spaced: the text's top as high as it may lie.)
        const int textHeight = centred ? p.widget->fontMetrics()
                                             .size(Qt::TextShowMnemonic,
                                                   static_cast<const QAbstractButton*>(p.widget)->text())
                                             .height()
                                       : 0;
        const int inset = centred ? std::max((p.after.height() - 1) / 2 - textHeight / 2, 0) : 0;
        if (ShowsText(p.widget) && p.after.top() + inset < below)
            lacking = std::max(lacking, below - p.after.top() - inset);
    }
    if (lacking > 0)
        for (Placed& p : placed)
            p.after.translate(0, lacking);
}

QSize Fitter::FitContainer(QWidget* container)
{
    std::vector<Placed> placed;
    for (QObject* child : container->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || w->isHidden())
            continue;
        if (PlacedByLayout(w)) {
            FitPlacedByLayout(w);
            continue;
        }
        QSize size = Needs(w).expandedTo(w->size());
        if (SizesToItsText(w)) {
            size.setWidth(w->sizeHint().width());
            // A caption whose text grew while the window shows takes the room
            // up to the window's edge: the window keeps its size.
            if (!showAll_ && size.width() > w->width())
                size.setWidth(std::max(w->width(), std::min(size.width(), container->width() - w->x() - 4)));
        }
        // A read-out as wide as its longest value in the font a style sheet
        // gave it lay where the form put it, at the width the form gave it.
        QRect before = w->geometry();
        if (auto* status = qobject_cast<StatusText*>(w); status && status->DesignedWidth() >= 0)
            before.setWidth(std::min(before.width(), status->DesignedWidth()));
        placed.push_back({w, before, QRect(w->pos(), size)});
    }
    QSize needs = container->size();
    if (auto* box = qobject_cast<QGroupBox*>(container))
        needs = needs.expandedTo(QSize(TextNeeds(box).width(), 0));
    if (placed.empty())
        return needs;
    Separate(placed);
    KeepBelowTitle(container, placed);

    QRect before, after;
    for (const Placed& p : placed) {
        before |= p.before;
        after |= p.after;
        if (p.after != p.before)
            p.widget->setGeometry(p.after);
    }
    const int marginRight = std::clamp(container->width() - before.right() - 1, 0, 8);
    const int marginBottom = std::clamp(container->height() - before.bottom() - 1, 0, 8);
    needs.setWidth(std::max(needs.width(), after.right() + 1 + marginRight));
    needs.setHeight(std::max(needs.height(), after.bottom() + 1 + marginBottom));
    return needs;
}

// A platform without a desktop: no window manager frames, places or maximises windows.
bool Headless()
{
    const QString platform = QGuiApplication::platformName();
    return platform == "offscreen" || platform == "minimal";
}

// Moves a window the program places (its `pos()` to `to`). A dialog centred
// as it shows notes the place it leaves among its former ones.
void MoveWindow(QWidget* window, QPoint to)
{
    const QVariant former = window->property(kFormerPlaces);
    if (former.isValid() && to != window->pos()) {
        QVariantList places = former.toList();
        if (!places.contains(window->geometry().topLeft()))
            places.append(window->geometry().topLeft());
        window->setProperty(kFormerPlaces, places);
    }
    window->move(to);
}

// The frame the toolkit learnt of around a window; none while it knows of
// none. While the desktop frames a window the toolkit may measure the frame
// against a frame window not yet grown around it, and read sides of less
// than nothing (the window's whole size taken off): that is no frame yet.
QMargins ReportedFrame(const QWidget* window)
{
    const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return QMargins();
    return frame;
}

bool IsMaximised(const QWidget* window)
{
    return window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

// The frame the desktop puts around a window, side by side.
QMargins FrameMargins(const QWidget* window)
{
    // As the desktop last reported it: the widget's own record of its frame
    // may miss a frame added around a window that stays where it was.
    const auto measured = ReportedFrame;
    if (!measured(window).isNull())
        return measured(window);
    // A window that is shown has no frame on a headless platform, nor when it
    // asks for none.
    if ((window->isVisible() && Headless()) || (window->windowFlags() & Qt::FramelessWindowHint))
        return QMargins();
    // A window manager frames a window only after it shows: the Show event
    // finds it without one yet. The frames of one desktop differ little (a
    // window the user cannot resize may lack the handle along its bottom):
    // the largest seen on another window stands for it.
    static QMargins largest;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        // (A maximised window may show without its side borders.)
        if (other == window || !other->isVisible() || (other->windowFlags() & Qt::FramelessWindowHint) ||
            IsMaximised(other))
            continue;
        const QMargins frame = measured(other);
        largest = QMargins(std::max(largest.left(), frame.left()), std::max(largest.top(), frame.top()),
                           std::max(largest.right(), frame.right()), std::max(largest.bottom(), frame.bottom()));
    }
    // Before any frame is known, one as large as desktops draw (a border of
    // up to 6 pixels, a title bar of up to 30) stands for it: a window placed
    // by it keeps its frame inside the area under any of them.
    if (largest.isNull())
        return QMargins(6, 30, 6, 6);
    // A desktop scaled by a fraction rounds each side to the pixel.
    const qreal ratio = window->devicePixelRatioF();
    return ratio == std::floor(ratio) ? largest : largest + QMargins(1, 1, 1, 1);
}

// Where a window's frame stands: its own place and the frame the desktop
// last reported. (The widget's record of its frame is taken as the window
// moves, and may hold one measured while the desktop was still drawing it.)
QRect FrameRect(const QWidget* window)
{
    return window->geometry().marginsAdded(FrameMargins(window));
}

QRect AvailableArea(const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, INT_MAX / 2, INT_MAX / 2);
    return screen->availableGeometry();
}

// A desktop scaled by a fraction maps a window's place and size each to the
// nearest pixel of the screen, its frame to the nearest point, and its room
// for windows to the nearest point as well: the points of a frame that fits
// may still reach a pixel onto a task bar. The rule works in the screen's
// pixels, with the room's edges rounded inward and the frame as large as
// its points may stand for.
struct ScreenAxis {
    qreal ratio;
    int low, high;              // the room, in pixels, `high` past its last
    int frameBefore, frameAfter;   // the frame's sides, in pixels

    ScreenAxis(qreal r, int areaStart, int areaLength, int before, int after)
        : ratio(r), low(int(std::ceil(areaStart * r))), high(int(std::floor((areaStart + areaLength) * r))),
          frameBefore(Pixels(before, r)), frameAfter(Pixels(after, r))
    {
    }
    // The most pixels a side of `points` may have.
    static int Pixels(int points, qreal r) { return std::max(int(std::ceil((points + 0.5) * r)) - 1, 0); }

    int Near(int pos) const { return qRound(pos * ratio) - frameBefore; }
    int Far(int pos, int length) const { return qRound(pos * ratio) + qRound(length * ratio) + frameAfter; }

    // The largest length whose frame fits the room, its near edge where the
    // window's place in points puts it closest to the room's edge.
    int Room() const
    {
        int start = int(std::floor(low / ratio));
        while (Near(start) < low)
            ++start;
        const int pixels = high - qRound(start * ratio) - frameAfter;
        int length = std::max(int(std::floor(pixels / ratio)), 0);
        while (length > 0 && qRound(length * ratio) > pixels)
            --length;
        while (qRound((length + 1) * ratio) <= pixels)
            ++length;
        return length;
    }

    // The place nearest `pos` that keeps the frame inside the room: past the
    // far edge first, then the near one, so that a frame larger than the room
    // keeps its title bar and its left edge in sight.
    int Inside(int pos, int length) const
    {
        if (Far(pos, length) > high)
            pos -= int(std::floor((Far(pos, length) - high) / ratio));
        while (Far(pos, length) > high)
            --pos;
        if (Near(pos) < low)
            pos += int(std::floor((low - Near(pos)) / ratio));
        while (Near(pos) < low)
            ++pos;
        return pos;
    }
};

ScreenAxis Across(const QWidget* window)
{
    const QRect area = AvailableArea(window);
    const QMargins frame = FrameMargins(window);
    return ScreenAxis(window->devicePixelRatioF(), area.x(), area.width(), frame.left(), frame.right());
}

ScreenAxis Down(const QWidget* window)
{
    const QRect area = AvailableArea(window);
    const QMargins frame = FrameMargins(window);
    return ScreenAxis(window->devicePixelRatioF(), area.y(), area.height(), frame.top(), frame.bottom());
}

QSize AvailableFor(const QWidget* window)
{
    return QSize(Across(window).Room(), Down(window).Room());
}

// Whether the window still has the size the program gave it.
bool IsGivenSize(const QWidget* window)
{
    const QVariant given = window->property(kGivenSize);
    if (!given.isValid())
        return true;
    // A desktop scaled by a fraction may round the size it gives to a pixel less.
    const qreal ratio = window->devicePixelRatioF();
    const int rounding = ratio == std::floor(ratio) ? 0 : 1;
    const QSize off = given.toSize() - window->size();
    return std::abs(off.width()) <= rounding && std::abs(off.height()) <= rounding;
}

// Moves the controls of a hand-placed window onto a scrolling page of the
// size they need (`content`), where each keeps its place; false where the
// window holds no control.
bool MoveOntoScrollingPage(QWidget* window, QSize content)
{
    std::vector<QWidget*> controls;
    for (QObject* child : window->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            controls.push_back(w);
    if (controls.empty())
        return false;
    QWidget* page = ScrollingPage(window);
    page->resize(content);
    for (QWidget* w : controls) {
        // (A control moved to another parent hides until shown again.)
        const bool hidden = w->isHidden();
        w->setParent(page);
        w->setVisible(!hidden);
    }
    // The page and its view show at once in a window that shows already.
    auto* scroll = window->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    page->show();
    scroll->setVisible(true);
    return true;
}

// Notes the frame the screen's room was counted with where that room kept
// the window smaller than it would be (RefitToKnownFrame).
void RecordFrameThatHeldBack(QWidget* window)
{
    if (Headless())
        return;
    const QMargins frame = FrameMargins(window);
    window->setProperty(kFrameGuessed, QRect(frame.left(), frame.top(), frame.right(), frame.bottom()));
}

// Fits the window's controls; with `showAll` the window grows to its content
// where the screen has room, otherwise it keeps its size.
void FitWindow(QWidget* window, bool showAll)
{
    const bool firstShowing = !window->property(kFitted).toBool();
    window->setProperty(kFitted, true);
    // A maximised window has the size the desktop gives it: resizing it would
    // take it out of its maximised state. Without a desktop it takes the
    // screen's available area as it first shows.
    if (IsMaximised(window)) {
        if (firstShowing && Headless())
            window->resize(AvailableFor(window));
        showAll = false;
    }
    const QSize asFitted = window->size();
    bool heldBack = false;   // the screen's room kept the window smaller than its content
    // A window measures again once its layout has placed what grew: views
    // side by side each lack room that the first round, measuring each
    // against the old layout, cannot add up.
    int rounds = showAll ? 2 : 1;
    for (int round = 0; round < rounds; ++round) {
        Fitter fitter(showAll);
        QSize needs = fitter.FitContainer(window);
        if (!showAll)
            return;
        // What the window's own controls take: a scrolling page holds them
        // (the room the views inside them want is theirs to scroll).
        const QSize controls = needs;
        const QSize available = AvailableFor(window);
        // A window lower than its content scrolls it: the scroll bar down
        // its side takes room the content needs beside it; one narrower than
        // its content, the scroll bar along its bottom the room below.
        QSize lacking = fitter.Lacking();
        const QSize wanted = needs.expandedTo(window->size() + lacking);
        const int scrollBar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
        const QScrollArea* scroll = window->findChild<QScrollArea*>();
        if (wanted.height() > available.height() && scroll && !scroll->verticalScrollBar()->isVisible())
            lacking.rwidth() += scrollBar;
        // (The room a scroll bar already shown takes is counted as lacking.)
        if (wanted.width() > available.width() && scroll && !scroll->horizontalScrollBar()->isVisible())
            lacking.rheight() += scrollBar;
        needs = needs.expandedTo(window->size() + lacking);
        const QSize bounded = needs.boundedTo(available);
        heldBack = bounded != needs;
        if (bounded == window->size())
            break;
        if (window->minimumSize() == window->maximumSize()) {   // a window of fixed size stays fixed
            // Where the screen cannot show it whole, its controls go onto a
            // page that scrolls inside it: none is left out of reach below
            // or beside the window's edge.
            const bool onPage = heldBack && !window->layout() && MoveOntoScrollingPage(window, controls);
            window->setFixedSize(bounded);
            if (!onPage)
                break;
            window->layout()->activate();
            rounds = std::max(rounds, round + 2);   // measured again with the page's scroll bars
            continue;
        }
        window->setMinimumSize(window->minimumSize().boundedTo(bounded));
        window->resize(bounded);
        if (window->layout())
            window->layout()->activate();
    }
    // A desktop scaled by a fraction may give a window a pixel less than it
    // asks for, which would cut its last controls or make its page scroll by
    // one: a window sized to its content asks for a pixel to spare.
    const qreal ratio = window->devicePixelRatioF();
    if (ratio != std::floor(ratio) && (firstShowing || window->size() != asFitted)) {
        const QSize spare = (window->size() + QSize(1, 1)).boundedTo(AvailableFor(window));
        if (window->minimumSize() == window->maximumSize())
            window->setFixedSize(spare);
        else
            window->resize(spare);
    }
    // Until the desktop frames a window its frame is guessed, and while it
    // maps the window it may report passing frames before the one it draws
    // (the earlier, the busier the machine): a window the room kept smaller
    // than its content grows into the room the frame the desktop finally
    // draws leaves, however late that frame comes.
    window->setProperty(kFrameGuessed, QVariant());
    if (showAll && heldBack)
        RecordFrameThatHeldBack(window);
    KeepFrameOnScreen(window);
    window->setProperty(kGivenSize, window->size());
}

// Whether the window itself lies inside the screen's available area but the
// frame the desktop drew around it does not.
bool OnlyFrameOffScreen(const QWidget* window)
{
    if (!FrameKnown(window) || IsMaximised(window))
        return false;
    const QRect at = window->geometry();
    const ScreenAxis across = Across(window), down = Down(window);
    // (At a desktop scaled by a fraction the window's place and size in
    // points stand for its pixels only to a pixel or two.)
    const qreal ratio = window->devicePixelRatioF();
    const int rounding = ratio == std::floor(ratio) ? 0 : int(std::ceil(ratio));
    const auto inside = [rounding](const ScreenAxis& axis, int pos, int length) {
        return axis.Near(pos) + axis.frameBefore >= axis.low - rounding &&
               axis.Far(pos, length) - axis.frameAfter <= axis.high + rounding;
    };
    return inside(across, at.x(), at.width()) && inside(down, at.y(), at.height()) &&
           (across.Inside(at.x(), at.width()) != at.x() || down.Inside(at.y(), at.height()) != at.y());
}

void CentreOverOwner(QWidget* dialog);

// A window the room held back, fitted with another frame than the one the
// desktop now reports, grows to its content again inside the room that frame
// leaves (a moment later, out of the event that told the frame). A size the
// user gave it since is kept.
void RefitToKnownFrame(QWidget* window)
{
    const QVariant used = window->property(kFrameGuessed);
    if (!used.isValid() || !FrameKnown(window))
        return;
    const QRect sides = used.toRect();
    if (FrameMargins(window) == QMargins(sides.x(), sides.y(), sides.width(), sides.height()))
        return;
    window->setProperty(kFrameGuessed, QVariant());
    QTimer::singleShot(0, window, [window] {
        if (!window->isVisible() || !IsGivenSize(window) || IsMaximised(window))
            return;
        FitWindow(window, true);
        if (window->property(kCentred).toBool())
            CentreOverOwner(window);
    });
}

// Centres a shown dialog over its owner, asking the desktop for its place
// even where the toolkit holds it there already.
void CentreAgain(QWidget* dialog)
{
    CentreOverOwner(dialog);
    // The toolkit tells the widget of a place only where it differs from the
    // one reported before: the window may hold a passing place the desktop
    // reported while the widget holds the place the program gave, and the
    // widget's move then asks for nothing. The place is asked for again.
    QWindow* handle = dialog->windowHandle();
    if (handle && handle->position() != dialog->geometry().topLeft())
        handle->setPosition(dialog->geometry().topLeft());
}

// A dialog the program centred as it showed, now framed and shown by the
// desktop, is over its owner whatever places the desktop reported while it
// mapped it. A desktop may report the window at the screen's corner while it
// frames it and never report the place it then gives (it is the one the
// program asked for): the toolkit would hold the dialog for one at the corner,
// and a frame kept on the screen from there would put it at the corner indeed.
// The dialog is centred again: a desktop answers the program's request with
// where the window stands. False while the desktop has yet to frame or show it.
bool SettleCentredDialog(QWidget* dialog)
{
    if (!dialog->property(kAwaitingPlace).toBool())
        return true;
    if (!dialog->isVisible() || !dialog->windowHandle() || !dialog->windowHandle()->isExposed() ||
        !(FrameKnown(dialog) || (dialog->windowFlags() & Qt::FramelessWindowHint)))
        return false;
    dialog->setProperty(kAwaitingPlace, false);
    if (IsMaximised(dialog))
        return true;
    CentreAgain(dialog);
    return true;
}

// A place the desktop reports for a dialog centred as it showed, which the
// user has not moved since. Where the dialog stood before it stood centred
// (where it was made, where the program put it on the way to the middle) is
// an old place passing: the desktop answers each request and frames the
// window in steps, and on a busy machine a report may reach the program
// after the desktop has shown the dialog. The dialog is centred again
// (without it, a frame kept on the screen from the screen's corner would put
// it at the corner indeed). Any other place, once the desktop has shown the
// dialog, is the user's: it stays there, and the dialog's former places are
// forgotten.
void TakeReportedPlace(QWidget* dialog)
{
    const QPoint at = dialog->geometry().topLeft();
    if (dialog->property(kFormerPlaces).toList().contains(at)) {
        // (While the desktop maps it, the dialog is centred once it is shown.)
        if (!dialog->property(kAwaitingPlace).toBool() && !IsMaximised(dialog))
            CentreAgain(dialog);
        return;
    }
    if (!dialog->property(kAwaitingPlace).toBool() && at != dialog->property(kCentredAt).toPoint())
        dialog->setProperty(kFormerPlaces, QVariant());
}

// A size the desktop reports for a dialog centred as it showed. The desktop
// answers the program's requests one by one, and on a busy machine its
// answers to the first (the size the dialog was made at, before the program
// fitted it) come while it still maps the dialog, or after: the dialog would
// take an old size of its own for the user's, and the program would fit it
// anew from that size (a caption that grows widens it from there), asking for
// a size smaller than its content, which the desktop then gives it for good.
// The dialog asks for its size again, centred over its owner (its frame kept
// on the screen from where the old report put it would stand elsewhere): the
// desktop's last answer is to that request. Any other size is the desktop's
// or the user's: the dialog keeps it, and its former sizes are forgotten.
void TakeReportedSize(QWidget* dialog)
{
    const QVariant given = dialog->property(kGivenSize);
    if (!given.isValid() || IsMaximised(dialog))
        return;
    if (!dialog->property(kFormerSizes).toList().contains(dialog->size())) {
        dialog->setProperty(kFormerSizes, QVariant());
        return;
    }
    if (IsGivenSize(dialog))
        return;
    dialog->resize(given.toSize());
    CentreOverOwner(dialog);
}

// Whether a window stands in the screen's corner: its frame's corner, or its
// own, at the corner of the available area (to the pixel a desktop scaled by
// a fraction rounds).
bool InAreaCorner(const QWidget* window)
{
    const QPoint corner = AvailableArea(window).topLeft();
    const QMargins frame = FrameMargins(window);
    const QPoint at = window->geometry().topLeft();
    const qreal ratio = window->devicePixelRatioF();
    const int slack = ratio == std::floor(ratio) ? 0 : int(std::ceil(ratio));
    const auto there = [&](QPoint p) {
        return std::abs(p.x() - corner.x()) <= slack && std::abs(p.y() - corner.y()) <= slack;
    };
    return there(at) || there(at - QPoint(frame.left(), frame.top()));
}

// The desktop reports a dialog centred as it showed in the screen's corner,
// away from where the program centred it, before the user has clicked or
// typed in it. A desktop places a new window there while it maps it, and on a
// busy machine that report can come last, after the dialog stood centred:
// the dialog goes back over its owner. (A few times at most: a desktop that
// keeps it in the corner has it there.)
void ReturnFromCorner(QWidget* dialog)
{
    if (dialog->property(kAwaitingPlace).toBool() || dialog->property(kUserWorkedIn).toBool() ||
        !dialog->property(kCentred).toBool() || IsMaximised(dialog) || !InAreaCorner(dialog))
        return;
    const QVariant centredAt = dialog->property(kCentredAt);
    const int returns = dialog->property(kCornerReturns).toInt();
    if (!centredAt.isValid() || returns >= 3)
        return;
    const QPoint corner = AvailableArea(dialog).topLeft();
    const QPoint away = centredAt.toPoint() - corner;
    if (std::abs(away.x()) <= 20 && std::abs(away.y()) <= 20)
        return;
    dialog->setProperty(kCornerReturns, returns + 1);
    CentreAgain(dialog);
}

// Looks a moment later at where the desktop put a window, and brings a frame
// it left past the screen's edge back inside. While it maps a window a
// desktop may report passing places before the one it gives (the window at
// the screen's corner, its frame past it), and its frame only after them:
// until the frame is known the window is looked at again, a few times.
void KeepFrameOnScreenSoon(QWidget* window, int tries = 8, int unshown = 240)
{
    QTimer::singleShot(250, window, [target = QPointer<QWidget>(window), tries, unshown] {
        if (!target || !target->isVisible() || IsMaximised(target))
            return;
        if (!FrameKnown(target) || !SettleCentredDialog(target)) {
            // The looks count from when the desktop shows the window (on a
            // busy machine that may take a while).
            const bool shown = target->windowHandle() && target->windowHandle()->isExposed();
            if (!shown && unshown > 1)
                KeepFrameOnScreenSoon(target, tries, unshown - 1);
            else if (tries > 1)
                KeepFrameOnScreenSoon(target, tries - 1, unshown);
            else {
                if (shown && target->property(kAwaitingPlace).toBool()) {
                    // The desktop showed the dialog without a frame the toolkit
                    // learnt of: it is settled where the program centred it, so
                    // that the user's first drag stays where the user leaves it.
                    target->setProperty(kAwaitingPlace, false);
                    CentreAgain(target);
                }
                target->setProperty(kFrameLooked, true);
            }
            return;
        }
        RefitToKnownFrame(target);
        if (OnlyFrameOffScreen(target))
            KeepFrameOnScreen(target);
        target->setProperty(kFrameLooked, true);
    });
}

// A window the user restored, at the size and place the desktop gave it
// (see KeepRestoredOnScreenSoon). A desktop that draws no sides around a
// maximised window may tell the restored window's frame only after its new
// size: the window is looked at again once, when that frame arrives.
void LookAtRestored(QWidget* window)
{
    window->setProperty(kRestoreFrame, QVariant());
    if (!window->isVisible() || IsMaximised(window) || (window->windowState() & Qt::WindowMinimized))
        return;
    const QSize room = AvailableFor(window);
    const QRect normal = window->property(kNormalGeometry).toRect();
    if (normal.isValid() && (window->width() > room.width() || window->height() > room.height()))
        window->setGeometry(normal);
    // A window still at the size the program gave it was fitted to a frame
    // guessed before the desktop had drawn one (on a busy desktop, from a
    // frame reported in passing): it takes the room the frame the desktop
    // draws leaves for its content.
    if (IsGivenSize(window) && FrameKnown(window))
        FitWindow(window, true);
    KeepFrameOnScreen(window);
    const QMargins frame = FrameMargins(window);
    window->setProperty(kRestoreFrame, QRect(frame.left(), frame.top(), frame.right(), frame.bottom()));
}

// A restored window the program has looked at is looked at again when the
// desktop reports another frame around it than the one it was looked at with.
void LookAgainAtRestoredFrame(QWidget* window)
{
    const QVariant looked = window->property(kRestoreFrame);
    if (!looked.isValid())
        return;
    const QRect sides = looked.toRect();
    if (FrameMargins(window) != QMargins(sides.x(), sides.y(), sides.width(), sides.height()))
        LookAtRestored(window);
}

// The size the X server holds for a window's content, in the screen's
// pixels (none where no X server holds it).
QSize ServerSize(const QWidget* window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || !window->internalWinId())
        return {};
    xcb_connection_t* connection = x11->connection();
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, xcb_window_t(window->internalWinId())), nullptr);
    if (!reply)
        return {};
    const QSize size(reply->width, reply->height);
    std::free(reply);
    return size;
}

// A desktop restoring a window may take the program's request for a size
// while it still holds the window maximised, then give it the size it
// restores to, and tell the toolkit nothing of it: the window would keep
// a size the program no longer knows of (on a busy machine, its frame past
// the screen). Where the X server holds another size than the window has,
// the window's size is asked for again; true where it was.
bool AskAgainForHeldSize(QWidget* window)
{
    const QSize server = ServerSize(window);
    if (!server.isValid() || IsMaximised(window))
        return false;
    const qreal ratio = window->devicePixelRatioF();
    const QSize held(qRound(window->width() * ratio), qRound(window->height() * ratio));
    const int rounding = int(std::ceil(ratio));
    if (std::abs(server.width() - held.width()) <= rounding && std::abs(server.height() - held.height()) <= rounding)
        return false;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    const uint32_t values[] = {uint32_t(held.width()), uint32_t(held.height())};
    xcb_configure_window(x11->connection(), xcb_window_t(window->internalWinId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(x11->connection());
    return true;
}

// Looks a moment after the user restored a maximised window at the size and
// place the desktop restored it to. A desktop that never learnt the window's
// normal size (it showed the window maximised from the start) may restore it
// at the maximised size, its frame past the screen's edges: the window then
// takes the size and place it was fitted to as it opened. A size the user
// gave it is kept, the window brought inside the area at most.
void KeepRestoredOnScreenSoon(QWidget* window, QSize maximised = {}, int tries = 8)
{
    window->setProperty(kRestoreLooked, false);
    if (!maximised.isValid())
        maximised = window->size();
    QTimer::singleShot(250, window, [target = QPointer<QWidget>(window), maximised, tries] {
        if (!target)
            return;
        // A desktop may tell the window's new state before its new size (on
        // a busy machine a good while before): it is looked at once resized.
        if (target->size() == maximised && tries > 1 && target->isVisible() && !IsMaximised(target)) {
            KeepRestoredOnScreenSoon(target, maximised, tries - 1);
            return;
        }
        if (AskAgainForHeldSize(target) && tries > 1) {
            KeepRestoredOnScreenSoon(target, maximised, tries - 1);
            return;
        }
        target->setProperty(kRestoreLooked, true);
        LookAtRestored(target);
    });
}

// The window a dialog belongs to (for one that has none, the window a new
// dialog belongs to), where it shows.
const QWidget* OwnerOf(const QWidget* dialog)
{
    const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : OwnerOfNewDialog();
    return owner && owner != dialog && owner->isVisible() ? owner : nullptr;
}

// Centres a dialog over the window it belongs to (the screen without one),
// frames side by side, and keeps its frame on the screen.
void CentreOverOwner(QWidget* dialog)
{
    const QWidget* owner = OwnerOf(dialog);
    const QRect over = owner ? FrameRect(owner) : AvailableArea(dialog);
    const QMargins frame = FrameMargins(dialog);
    const QSize framed = dialog->size().grownBy(frame);
    const QPoint frameAt = over.center() - QPoint(framed.width() / 2, framed.height() / 2);
    dialog->setProperty(kCentred, true);
    // (The toolkit places a window by its frame's corner once it knows the
    // frame, by its content's before.)
    const QPoint toolkitFrame = dialog->geometry().topLeft() - dialog->pos();
    MoveWindow(dialog, frameAt + QPoint(frame.left(), frame.top()) - toolkitFrame);
    KeepFrameOnScreen(dialog);
    dialog->setProperty(kCentredAt, dialog->geometry().topLeft());
    // A dialog that opens as its owner first shows (the start-up window)
    // finds the owner where the program made it, not yet where the desktop
    // puts it: it is centred again once the owner stands there.
    const bool ownerUnplaced = owner && !Headless() && !FrameKnown(owner) &&
                               !(owner->windowFlags() & Qt::FramelessWindowHint);
    dialog->setProperty(kCentredBeforeOwnerPlaced, ownerUnplaced ? QVariant(dialog->geometry().topLeft()) : QVariant());
}

// The desktop has framed `owner` and, when it `moved` it, placed it: the
// dialogs centred over it before are centred over it where it stands,
// unless the user has moved them since. (A desktop may size a window as it
// frames it, and move it to its place after.)
void CentreOverPlacedOwner(const QWidget* owner, bool moved)
{
    for (QWidget* dialog : QApplication::topLevelWidgets()) {
        const QVariant centredAt = dialog->property(kCentredBeforeOwnerPlaced);
        if (!centredAt.isValid() || !dialog->isVisible() || OwnerOf(dialog) != owner)
            continue;
        dialog->setProperty(kCentredBeforeOwnerPlaced, QVariant());
        if (IsMaximised(dialog) || (dialog->geometry().topLeft() - centredAt.toPoint()).manhattanLength() > 2)
            continue;
        CentreOverOwner(dialog);
        if (!moved)
            dialog->setProperty(kCentredBeforeOwnerPlaced, dialog->geometry().topLeft());
    }
}

// At a desktop scaled by a fraction the toolkit gives a window a size step
// of a point (2 pixels at 175 %) and, for a window whose base size was
// never set, a base size of -1 point (-2 pixels). A window manager that
// sizes a window as the base size plus whole steps (fluxbox) then gives it
// -2 pixels each way, which the X server reads as 65534: the window would
// ask for a buffer of 16 GB. The window's sizes count from nothing.
void CountSizeStepsFromNothing(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    if (handle && handle->baseSize() != QSize(0, 0))
        handle->setBaseSize(QSize(0, 0));
}

// An X11 desktop tells the frame it draws around a window by a property of
// the window (_NET_FRAME_EXTENTS), and may set it only after it has given the
// window its new size: openbox, restoring a maximised window, frames it anew
// once the program has drawn the window at its restored size. The toolkit
// turns that notice into no event of the window's, and the notice that follows
// it tells a size and place the window has already: a restored window looked
// at before its frame came would keep its sides past the screen. A property
// notice of a restored window has the window looked at again (once the
// toolkit has taken the notice in) where its frame changed.
class FrameNoticeWatcher : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const xcb_window_t changed = reinterpret_cast<const xcb_property_notify_event_t*>(event)->window;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->internalWinId() != WId(changed))
                continue;
            if (w->property(kRestoreFrame).isValid())
                QTimer::singleShot(0, w, [w] { LookAgainAtRestoredFrame(w); });
            // A window the room held back with a guessed frame takes the room
            // the frame told now leaves, though no move or resize follows it.
            if (w->property(kFrameGuessed).isValid())
                QTimer::singleShot(0, w, [w] { RefitToKnownFrame(w); });
        }
        return false;
    }
};

class WindowWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // The user works in a dialog: where it stands from now on is the user's.
        if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress) {
            if (auto* widget = qobject_cast<QWidget*>(watched))
                if (QWidget* window = widget->window(); window->property(kCentred).toBool())
                    window->setProperty(kUserWorkedIn, true);
            return false;
        }
        // The desktop shows a window it has framed and placed: a dialog
        // centred as it showed is looked at where it stands.
        if (type == QEvent::Expose) {
            if (auto* shown = qobject_cast<QWindow*>(watched); shown && shown->isExposed())
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->windowHandle() == shown && w->property(kAwaitingPlace).toBool())
                        SettleCentredDialog(w);
            return false;
        }
        if (type != QEvent::Show && type != QEvent::LayoutRequest && type != QEvent::ShowToParent &&
            type != QEvent::Resize && type != QEvent::Move && type != QEvent::WindowStateChange)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        // The user restored a maximised window (by the desktop's button or
        // by a double click on its title): it is looked at once the desktop
        // has given it its restored size.
        if (type == QEvent::WindowStateChange) {
            w->setProperty(kRestoreFrame, QVariant());
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            if (w->isWindow() && event->spontaneous() &&
                (change->oldState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && !IsMaximised(w) &&
                !(w->windowState() & Qt::WindowMinimized))
                KeepRestoredOnScreenSoon(w);
            return false;
        }
        if ((type == QEvent::Move || type == QEvent::Resize) && w->isWindow())
            LookAgainAtRestoredFrame(w);
        if (type == QEvent::Show) {
            // Forms and dialogs, each time they show (a hidden form's captions may
            // have changed); menus, tool tips and drop-down lists size themselves.
            const Qt::WindowType kind = w->windowType();
            if (w->isWindow() && (kind == Qt::Window || kind == Qt::Dialog || kind == Qt::Tool)) {
                CountSizeStepsFromNothing(w);
                // A dialog opens over its owner, centred at the size it is
                // fitted to. (The toolkit would centre it only after this, and
                // not at all once the fitting has kept it on the screen.)
                const bool centre = qobject_cast<QDialog*>(w) &&
                                    (!w->testAttribute(Qt::WA_Moved) || w->property(kCentred).toBool());
                // A window that opens maximised is fitted and placed first as
                // the window the user gets by restoring it: its content's
                // size inside the room, its frame inside the area. The
                // desktop learns them before it maximises the window; one
                // that restores it at the maximised size all the same is
                // answered as the user restores it (KeepRestoredOnScreenSoon).
                const Qt::WindowStates maximised = w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
                const bool opensMaximised = maximised && !w->property(kFitted).toBool();
                if (opensMaximised) {
                    w->setWindowState(w->windowState() & ~maximised);
                    w->resize(w->size().expandedTo(w->sizeHint()));
                }
                // A dialog centred as it shows remembers where it stood
                // before (where it was made, or where it showed last), and is
                // centred before it is fitted as well: the fitting keeps its
                // frame on the screen from where it stands, and a dialog
                // never placed stands at the screen's corner, a place the
                // desktop would be asked for first.
                w->setProperty(kFormerPlaces, QVariant());
                w->setProperty(kFormerSizes, QVariant());
                w->setProperty(kUserWorkedIn, QVariant());
                w->setProperty(kCornerReturns, QVariant());
                w->setProperty(kFrameLooked, QVariant());
                if (centre && !Headless()) {
                    QVariantList former{w->geometry().topLeft()};
                    if (w->windowHandle() && w->windowHandle()->position() != w->geometry().topLeft())
                        former.append(w->windowHandle()->position());
                    w->setProperty(kFormerPlaces, former);
                    w->setProperty(kFormerSizes, QVariantList{w->size()});
                }
                if (centre)
                    CentreOverOwner(w);
                FitWindow(w, IsGivenSize(w));
                if (centre) {
                    CentreOverOwner(w);
                    w->setProperty(kAwaitingPlace, !Headless());
                }
                if (opensMaximised) {
                    w->setProperty(kNormalGeometry, w->geometry());
                    // Without a desktop it takes the screen's available area at once.
                    if (Headless())
                        w->resize(AvailableFor(w));
                    w->setWindowState(w->windowState() | maximised);
                }
                if (!Headless())
                    KeepFrameOnScreenSoon(w);
            }
            return false;
        }
        // The desktop has framed the shown dialog: it no longer maps it.
        if ((type == QEvent::Move || type == QEvent::Resize) && w->isWindow() && w->property(kAwaitingPlace).toBool())
            SettleCentredDialog(w);
        // A place the desktop reports for a dialog centred as it showed: an
        // old one passing, or the user's.
        if (type == QEvent::Move && w->isWindow() && event->spontaneous() && w->property(kFormerPlaces).isValid())
            TakeReportedPlace(w);
        if (type == QEvent::Move && w->isWindow() && event->spontaneous())
            ReturnFromCorner(w);
        // The program's own resizing comes as it asks; the desktop's, when the
        // user drags the window's frame, comes from outside.
        if (type == QEvent::Resize && w->isWindow() && !event->spontaneous()) {
            w->setProperty(kGivenSize, w->size());
            // (A dialog centred as it shows notes the size it leaves among its former ones.)
            const QVariant former = w->property(kFormerSizes);
            const QSize left = static_cast<QResizeEvent*>(event)->oldSize();
            if (former.isValid() && left.isValid() && !former.toList().contains(left))
                w->setProperty(kFormerSizes, former.toList() << left);
        }
        // A size the desktop reports for a dialog centred as it showed: an
        // old one passing, or the desktop's or the user's.
        if (type == QEvent::Resize && w->isWindow() && event->spontaneous() && w->property(kFormerSizes).isValid())
            TakeReportedSize(w);
        // A dialog that sizes itself as it shows, after it was centred (a
        // message box fits its text to its width then), is centred again at
        // the size it shows at, before the desktop maps it.
        if (type == QEvent::Resize && w->isWindow() && !event->spontaneous() && w->property(kCentred).toBool() &&
            w->isVisible() && w->windowHandle() && !w->windowHandle()->isVisible())
            CentreOverOwner(w);
        // Every place and size the program gives a window (a dialog placed over
        // its owner as it shows, a window widened for its pictures after that)
        // keeps its frame inside the screen's available area: a desktop that
        // leaves windows where the program puts them would show it cut.
        if ((type == QEvent::Move || type == QEvent::Resize) && w->isWindow() && !event->spontaneous())
            KeepFrameOnScreen(w);
        // A desktop that answers another program's request to move a window
        // may keep only the window inside the available area, its frame a
        // border past the edge: the frame goes inside too. (A window the
        // user drags partly off the screen takes its content along, and
        // stays where the user leaves it.) The place is looked at again a
        // moment later: while it maps a window, a desktop may report passing
        // places before the one it gives (the window at the screen's corner,
        // its frame past it).
        if (type == QEvent::Move && w->isWindow() && event->spontaneous() && !IsMaximised(w) &&
            (!FrameKnown(w) || OnlyFrameOffScreen(w)))
            KeepFrameOnScreenSoon(w);
        // The desktop has framed or placed a window: dialogs centred over it
        // before it stood there follow it.
        if ((type == QEvent::Move || type == QEvent::Resize) && w->isWindow() && event->spontaneous() && FrameKnown(w))
            CentreOverPlacedOwner(w, type == QEvent::Move);
        // The desktop has framed a window fitted with another frame, as it
        // places it: the window takes the room the other frame kept from it.
        if ((type == QEvent::Move || type == QEvent::Resize) && w->isWindow())
            RefitToKnownFrame(w);
        // A caption changed in a hand-placed form (the window itself asks for
        // a new layout when a control placed directly on it changes its text),
        // a hidden control appeared, or the form's own code placed or sized a
        // panel anew.
        if (type != QEvent::LayoutRequest && w->isWindow())
            return false;
        QWidget* container = (type == QEvent::ShowToParent || type == QEvent::Move) ? w->parentWidget() : w;
        if (type == QEvent::Resize && !w->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            return false;
        if (!container || container->layout())
            return false;
        // Scrolling moves the content of a scroll area's viewport: nothing to fit.
        if (qobject_cast<QAbstractScrollArea*>(container->parentWidget()))
            return false;
        QWidget* window = container->window();
        if (window->property(kFitted).toBool() && window->isVisible())
            Refit(window);
        return false;
    }

private:
    void Refit(QWidget* window)
    {
        if (pending_.contains(window))
            return;
        pending_.append(window);
        QTimer::singleShot(0, this, [this, target = QPointer<QWidget>(window)] {
            pending_.removeAll(target);
            pending_.removeAll(nullptr);
            if (!target)
                return;
            // The window keeps its size: it changes only by the user, or as a
            // chart arrives (GrowWindowToContent).
            FitWindow(target, false);
        });
    }

    QList<QPointer<QWidget>> pending_;
};

} // namespace

int CaptionGap(const QWidget* caption)
{
    return std::max(4, caption->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
}

bool FrameKnown(const QWidget* window)
{
    return !ReportedFrame(window).isNull();
}

QWidget* OwnerOfNewDialog()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // (A dialog just closed may still count as active while it hides.)
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    QWidget* owner = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog) &&
            (!owner || qobject_cast<QMainWindow*>(w)))
            owner = w;
    return owner;
}

QSize TextNeeds(const QWidget* w)
{
    const QSize own = w->size();
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return own;
        // A text set while the window is used ends in an ellipsis where it has no room.
        if (qobject_cast<const StatusText*>(label))
            return QSize(own.width(), std::max(own.height(), label->sizeHint().height()));
        if (label->wordWrap()) {
            // A caption breaks between words, never inside one: it is as wide
            // as its longest word ("Background" at a large font).
            int longest = 0;
            if (label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()))
                for (const QString& word : label->text().split(QRegularExpression(QStringLiteral("\\s+")),
                                                              Qt::SkipEmptyParts))
                    longest = std::max(longest, label->fontMetrics().horizontalAdvance(word));
            const int frame = label->width() - label->contentsRect().width() + 2 * label->margin() +
                              std::max(label->indent(), 0);
            const int width = std::max(own.width(), longest > 0 ? longest + frame : 0);
            return QSize(width, std::max(own.height(), label->heightForWidth(width)));
        }
        return own.expandedTo(label->sizeHint());
    }
    if (auto* button = qobject_cast<const QPushButton*>(w)) {
        if (button->text().isEmpty())
            return own;
        return own.expandedTo(ButtonTextNeeds(button, button->text(), button->icon(), button->iconSize()));
    }
    if (auto* tool = qobject_cast<const QToolButton*>(w)) {
        if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly ||
            (tool->arrowType() != Qt::NoArrow) || (!tool->icon().isNull() && tool->toolButtonStyle() == Qt::ToolButtonFollowStyle))
            return own;
        // A text beside its icon needs the icon's room too.
        if (!tool->icon().isNull() && tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
            return own.expandedTo(tool->sizeHint());
        return own.expandedTo(ButtonTextNeeds(tool, tool->text(), QIcon(), QSize()));
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w))   // check boxes and radio buttons
        return button->text().isEmpty() ? own : own.expandedTo(button->sizeHint());
    if (auto* box = qobject_cast<const QGroupBox*>(w))
        return box->title().isEmpty() ? own : QSize(std::max(own.width(), box->minimumSizeHint().width()), own.height());
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return QSize(std::max(own.width(), NumberEditWidth(edit)),
                     std::max(own.height(), edit->minimumSizeHint().height()));
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return QSize(own.width(), std::max(own.height(), spin->minimumSizeHint().height()));
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return own.expandedTo(ComboNeeds(combo));
    return own;
}

void FitFormToText(QWidget* window)
{
    FitWindow(window, true);
}

bool GrowsToContent(const QWidget* window)
{
    return window->property(kFitted).toBool() && IsGivenSize(window) &&
           !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

void GrowWindowToContent(QWidget* window)
{
    if (GrowsToContent(window))
        FitWindow(window, true);
}

void FitWindowsToTextWhenShown()
{
    static WindowWatcher* watcher = nullptr;
    if (watcher || !QCoreApplication::instance())
        return;
    watcher = new WindowWatcher(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
    static FrameNoticeWatcher frameNotices;
    QCoreApplication::instance()->installNativeEventFilter(&frameNotices);
}

QSize RoomForWindow(const QWidget* window)
{
    // A form asks before it shows, to size itself for the room: its controls
    // are measured in the fonts a style sheet gives them only once polished.
    window->ensurePolished();
    for (const QWidget* w : window->findChildren<QWidget*>())
        w->ensurePolished();
    return AvailableFor(window);
}

QWidget* ScrollingPage(QWidget* window)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    page->setProperty(kWindowPage, true);
    page->resize(window->size());
    scroll->setWidget(page);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    return page;
}

void KeepFrameOnScreen(QWidget* window)
{
    // A window the program has not placed is placed by the desktop as it
    // first shows, inside the area where it fits; once the desktop has shown
    // it, a size the program gives it grows it from where it stands. A
    // dialog is placed over its owner as it shows (which the toolkit does not
    // count as placing it).
    const bool placed = window->testAttribute(Qt::WA_Moved) ||
                        (qobject_cast<const QDialog*>(window) && window->isVisible()) ||
                        (window->windowHandle() && window->windowHandle()->isExposed());
    if (!window->isWindow() || IsMaximised(window) || !placed)
        return;
    // A window whose frame the screen cannot hold at its size (a size given
    // while the frame was not yet known) gives up what its frame needs.
    const QSize room = AvailableFor(window);
    if (window->minimumSize() != window->maximumSize() &&
        (window->width() > room.width() || window->height() > room.height())) {
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
        RecordFrameThatHeldBack(window);
    }
    const QRect at = window->geometry();
    const QPoint inside(Across(window).Inside(at.x(), at.width()), Down(window).Inside(at.y(), at.height()));
    if (inside != at.topLeft())
        MoveWindow(window, window->pos() + (inside - at.topLeft()));
}

} // namespace platform
