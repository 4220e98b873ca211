#include "platform/FitToText.h"
#include "platform/FitControls.h"
#include "platform/ScreenRoom.h"
#include "platform/WindowPlacement.h"
#include "platform/GroupTitle.h"
#include "platform/StatusText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOption>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QFrame>
#include <QLabel>
#include <QRegularExpression>
#include <QLayout>
#include <QMainWindow>
#include <QLineEdit>
#include <QIntValidator>
#include <QAbstractScrollArea>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include "platform/StatusPanels.h"
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// The scrolling page that holds a hand-placed window's controls.
class WindowPage : public QWidget {
public:
    using QWidget::QWidget;
};

// Controls that arrange their own inner widgets.
bool PlacesItsOwnChildren(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QTabBar*>(w) || qobject_cast<const QTabWidget*>(w) ||
           qobject_cast<const QStackedWidget*>(w) || qobject_cast<const QSplitter*>(w) ||
           qobject_cast<const QMenuBar*>(w) || qobject_cast<const QToolBar*>(w) ||
           qobject_cast<const QStatusBar*>(w) || qobject_cast<const StatusPanels*>(w) ||
           qobject_cast<const QAbstractSlider*>(w);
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
    static void CentreCaptionsOnFields(std::vector<Placed>& placed);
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

// What of a scrolled content the window shows whole where the screen has
// room: what a content the view sizes asks for; every control and picture of
// a hand-placed content, with a margin, and the whole of a picture the view
// scrolls or of a hand-placed window's page. A view of its own drawing that
// gives a size hint asks for that alone (a list of swatches, which scrolls
// however long it is). Empty where nothing asks for room.
QSize ShownWhole(const QScrollArea* scroll)
{
    const QWidget* content = scroll->widget();
    if (!content)
        return {};
    if (content->layout() || scroll->widgetResizable())
        return scroll->widgetResizable() ? content->sizeHint() : QSize();
    const QRect controls = ControlsExtent(content);
    QSize shown = controls.isEmpty() ? QSize(0, 0) : QSize(controls.right() + 1 + 8, controls.bottom() + 1 + 8);
    if (dynamic_cast<const WindowPage*>(content))
        shown = shown.expandedTo(content->size());
    else if (content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
        shown = shown.expandedTo(content->sizeHint().isValid() ? content->sizeHint() : content->size());
    return shown.isEmpty() ? QSize() : shown;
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
            lacking_ = lacking_.expandedTo(ShownWhole(scroll) - scroll->viewport()->size());
        return;
    }
    const QSize before = content->size();
    QSize needs = FitContainer(content).expandedTo(before);
    // A hand-placed window's page whose controls grew wider than the screen
    // holds stacks its columns: it scrolls down, never sideways.
    if (showAll_ && dynamic_cast<const WindowPage*>(content)) {
        const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
        // (Two pixels to spare: a desktop scaled by a fraction may give the
        // window one less than it asks for.)
        const int width = placement::AvailableFor(scroll->window()).width() - bar - 2;
        if (needs.width() > width && !FoldsItself(scroll->window()))
            needs = FoldIntoWidth(content, width, needs).expandedTo(QSize(0, before.height()));
    }
    if (needs != before)
        content->resize(needs);
    // The window opens showing every control and picture of the content where
    // the screen has room: the view grows by what they reach beyond it, and
    // by the whole of a hand-placed window's page.
    if (showAll_) {
        if (const QSize shown = ShownWhole(scroll); shown.isValid())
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

// Whether no frame drawn around one of `a` and `b` leaves the other outside:
// a caption at the edge of one panel names nothing in the panel beside it.
bool InOneFrame(const std::vector<Placed>& placed, const Placed& a, const Placed& b)
{
    for (const Placed& frame : placed)
        if (&frame != &a && &frame != &b && Encloses(frame, a) != Encloses(frame, b))
            return false;
    return true;
}

void Fitter::MoveAlong(std::vector<Placed>& placed, size_t moved, int dx, int dy)
{
    const Placed& m = placed[moved];
    // A caption and its field move down together: apart, the caption would
    // read as the caption of the row beneath.
    if (dy > 0)
        for (size_t i = 0; i < placed.size(); ++i) {
            const Placed& p = placed[i];
            if (i == moved || (!NamesField(p, m) && !NamesField(m, p)) || !InOneFrame(placed, p, m))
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

// A caption the form placed level with its box (their middles a few
// pixels apart at most) stays level with it as the box grows taller for
// the desktop's font: a caption left at the field's top reads as hanging
// above the row. One taller than its field (a wrapped caption) stays put.
void Fitter::CentreCaptionsOnFields(std::vector<Placed>& placed)
{
    for (Placed& caption : placed) {
        const Placed* field = nullptr;
        // (A tick box carries its own caption: a text beside it names no box.)
        const auto box = [](const QWidget* w) {
            return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
                   qobject_cast<const QAbstractSpinBox*>(w);
        };
        for (const Placed& p : placed)
            if (&p != &caption && NamesField(caption, p) && (!field || p.before.left() < field->before.left()))
                field = &p;
        if (field && !box(field->widget))
            continue;
        if (!field || caption.after.height() > field->after.height())
            continue;
        // Twice the middles, to keep the odd pixel.
        const auto middle = [](const QRect& r) { return 2 * r.top() + r.height(); };
        if (std::abs(middle(caption.before) - middle(field->before)) > 6)
            continue;
        caption.after.moveTop(field->after.top() + (field->after.height() - caption.after.height()) / 2);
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
    CentreCaptionsOnFields(placed);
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

} // namespace

int CaptionGap(const QWidget* caption)
{
    return std::max(4, caption->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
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
    WindowPlacement::Of(window).Fit(true);
}

FittedControls FitControls(QWidget* window, bool showAll)
{
    Fitter fitter(showAll);
    const QSize needs = fitter.FitContainer(window);
    return {needs, fitter.Lacking()};
}

QSize RoomToSpare(const QScrollArea* scroll)
{
    const QSize shown = ShownWhole(scroll);
    return shown.isValid() ? scroll->viewport()->size() - shown : scroll->viewport()->size();
}

// Folds a hand-placed window's controls into `width`. The controls fall
// into bands of rows, one below the other (a control joins the band of its
// caption or picture just above it, or of what it stands beside). In a band wider than
// the width a gap between its controls wide enough to give what lacks closes up;
// otherwise the band is cut down the rightmost gap its controls leave where
// what stands left of the gap fits, and what stands right of it goes below,
// at the band's left edge (again cut where it is still too wide). The bands
// below move down by what the band grew. A band with no such gap stays as it is.
void SetFoldsItself(QWidget* window, bool folds)
{
    window->setProperty("foldsItselfIntoRoom", folds);
}

bool FoldsItself(const QWidget* window)
{
    return window->property("foldsItselfIntoRoom").toBool();
}

QSize FoldIntoWidth(QWidget* window, int width, QSize content)
{
    std::vector<QWidget*> controls;
    for (QObject* child : window->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow() && !w->isHidden() && !qobject_cast<QStatusBar*>(w))
            controls.push_back(w);
    if (controls.empty())
        return content;
    QRect extent;
    for (QWidget* w : controls)
        extent |= w->geometry();
    const int marginRight = std::clamp(content.width() - extent.right() - 1, 0, 8);
    const int marginBottom = std::clamp(content.height() - extent.bottom() - 1, 0, 8);
    if (extent.right() + 1 + marginRight <= width)
        return content;
    std::sort(controls.begin(), controls.end(),
              [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    // A control joins the band it starts above the bottom of, or of what
    // stands a few pixels above it in its columns when that is its caption
    // or, for a button, the picture it acts on (never a panel's frame drawn
    // around what stands above). A band is so cut below everything it
    // holds: a tall panel beside several rows (a thread range's blend panel
    // beside its names and lists) holds them in its band, and what goes
    // below as the band folds lands below them all, never on a row beside.
    const auto isFrame = [](const QWidget* w) { return w->metaObject() == &QFrame::staticMetaObject; };
    // (A control outside every panel that starts only at the band's last few
    // pixels, where a panel beside it grew down to its row, starts a band of
    // its own: the window's row of buttons below panels of unequal heights
    // stays one row.)
    const auto inPanel = [&controls, &isFrame](const QWidget* w) {
        return std::any_of(controls.begin(), controls.end(), [&](const QWidget* f) {
            return f != w && isFrame(f) && f->geometry().contains(w->geometry());
        });
    };
    std::vector<std::vector<QWidget*>> bands;
    int bandBottom = INT_MIN;
    for (QWidget* w : controls) {
        bool joins = w->y() <= bandBottom && (w->y() <= bandBottom - 8 || inPanel(w));
        for (size_t i = 0; !joins && !bands.empty() && i < bands.back().size(); ++i) {
            const QWidget* m = bands.back()[i];
            const QRect r = m->geometry();
            if (r.left() > w->geometry().right() || w->x() > r.right())
                continue;
            const bool heads = qobject_cast<const QLabel*>(m) && ShowsText(m);
            const bool actsOn = qobject_cast<const QPushButton*>(w) && !ShowsText(m) && !isFrame(m);
            joins = (heads || actsOn) && w->y() <= r.bottom() + 8;
        }
        if (!joins) {
            bands.emplace_back();
            bandBottom = INT_MIN;
        }
        bands.back().push_back(w);
        bandBottom = std::max(bandBottom, w->geometry().bottom());
    }
    const auto extentOf = [](const std::vector<QWidget*>& ws) {
        QRect r;
        for (const QWidget* w : ws)
            r |= w->geometry();
        return r;
    };
    // The box a caption names on its row, as they stand now: a caption
    // holding its text and the field or list just right of it.
    const auto namedBy = [](const QWidget* caption, const QWidget* field) {
        auto* label = qobject_cast<const QLabel*>(caption);
        const bool box = qobject_cast<const QLineEdit*>(field) || qobject_cast<const QComboBox*>(field) ||
                         qobject_cast<const QAbstractSpinBox*>(field);
        if (!label || qobject_cast<const StatusText*>(label) || !SizesToItsText(label) || !box)
            return false;
        const QRect was = caption->geometry(), at = field->geometry();
        const int shared = std::min(was.bottom(), at.bottom()) - std::max(was.top(), at.top()) + 1;
        return at.left() > was.right() && at.left() <= was.right() + 24 &&
               2 * shared >= std::min(was.height(), at.height());
    };
    // Whether a cut at `from` parts a caption left of it from its field right of it.
    const auto partsCaption = [&namedBy](const std::vector<QWidget*>& ws, int from) {
        for (const QWidget* caption : ws)
            for (const QWidget* field : ws)
                if (caption->x() < from && field->x() >= from && namedBy(caption, field))
                    return caption;
        return static_cast<const QWidget*>(nullptr);
    };
    int down = 0;   // what the bands above grew
    for (std::vector<QWidget*>& band : bands) {
        for (QWidget* w : band)
            w->move(w->x(), w->y() + down);
        const int oldBottom = extentOf(band).bottom();
        const int left = extentOf(band).left();
        std::vector<QWidget*> rest = band;
        while (extentOf(rest).right() + 1 + marginRight > width) {
            // The gaps between the columns the controls take.
            std::vector<std::pair<int, int>> spans;
            for (const QWidget* w : rest)
                spans.emplace_back(w->x(), w->geometry().right());
            std::sort(spans.begin(), spans.end());
            const int over = extentOf(rest).right() + 1 + marginRight - width;
            int cut = -1, closer = -1, widest = 0, reach = spans.front().second;
            // (A cut between a caption and its field only where no other
            // fits: the caption then heads its field.)
            int partingCut = -1;
            for (const auto& [from, to] : spans) {
                // A gap wide enough to give what the band lacks and still
                // part the two sides (as buttons spread along a row) closes
                // up; else the rightmost cut whose left side fits that keeps
                // each caption beside its field: the caption goes below
                // with it.
                const int gap = from - reach - 1;
                if (gap - over >= 12 && gap > widest) {
                    closer = from;
                    widest = gap;
                }
                if (gap > 0 && reach + 1 + marginRight <= width)
                    (partsCaption(rest, from) ? partingCut : cut) = from;
                reach = std::max(reach, to);
            }
            if (cut < 0)
                cut = partingCut;
            if (closer >= 0) {
                for (QWidget* w : rest)
                    if (w->x() >= closer)
                        w->move(w->x() - over, w->y());
                break;
            }
            if (cut < 0)
                break;
            std::vector<QWidget*> kept, moved;
            for (QWidget* w : rest)
                (w->x() >= cut ? moved : kept).push_back(w);
            const QRect keptExtent = extentOf(kept);
            int dx = left - extentOf(moved).left();
            int dy = keptExtent.bottom() + 1 + 8 - extentOf(moved).top();
            // A caption parted from its field, lowest of what stays, heads
            // it: the field goes just below it, at its left edge (8 pixels
            // down it would read as the caption of nothing).
            if (const QWidget* caption = partsCaption(rest, cut);
                caption && caption->geometry().bottom() == keptExtent.bottom()) {
                dx = caption->x() - extentOf(moved).left();
                dy = caption->geometry().bottom() + 1 + 2 - extentOf(moved).top();
            }
            for (QWidget* w : moved)
                w->move(w->x() + dx, w->y() + dy);
            rest = moved;
        }
        down += extentOf(band).bottom() - oldBottom;
    }
    extent = QRect();
    for (QWidget* w : controls)
        extent |= w->geometry();
    return QSize(extent.right() + 1 + marginRight, extent.bottom() + 1 + marginBottom);
}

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
        // A status bar stays along the window's bottom, below the page.
        if (auto* bar = qobject_cast<QStatusBar*>(w)) {
            window->layout()->addWidget(bar);
            continue;
        }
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

QSize RoomForWindow(const QWidget* window)
{
    // A form asks before it shows, to size itself for the room: its controls
    // are measured in the fonts a style sheet gives them only once polished.
    window->ensurePolished();
    for (const QWidget* w : window->findChildren<QWidget*>())
        w->ensurePolished();
    return placement::AvailableFor(window);
}

QWidget* ScrollingPage(QWidget* window)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new WindowPage;
    page->resize(window->size());
    scroll->setWidget(page);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    return page;
}

} // namespace platform
