#include "platform/InputRules.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>
#include <functional>

namespace platform {

namespace {

// ---- The wheel

// The controls whose value the wheel steps; a scroll bar scrolls what it
// belongs to and keeps the wheel.
bool StepsWithTheWheel(const QObject* o)
{
    return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o)
           || (qobject_cast<const QAbstractSlider*>(o) && !qobject_cast<const QScrollBar*>(o));
}

class WheelRule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && StepsWithTheWheel(watched)) {
            // Qt gives the focus to a box that takes it by the wheel before the
            // box sees the wheel; such a box would always have it.
            auto* box = static_cast<QWidget*>(watched);
            if ((box->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
                box->setFocusPolicy(Qt::StrongFocus);
        } else if (event->type() == QEvent::Wheel && StepsWithTheWheel(watched)
                   && !static_cast<QWidget*>(watched)->hasFocus()) {
            // Left unaccepted, the wheel goes on to the box's parents, the
            // scrolled page among them.
            event->ignore();
            return true;
        }
        return false;
    }
};

// ---- Drags

// A view of the program's own: a widget of its own kind made straight on a
// plain widget (a picture, a page, a mock-up), as against Qt's controls
// (buttons, lists, boxes, menus and the views of scrolled lists).
bool OwnView(const QObject* o)
{
    if (!o->isWidgetType() || o->objectName() == QLatin1String("qt_scrollarea_viewport"))
        return false;
    const QMetaObject* kind = o->metaObject();
    return kind == &QWidget::staticMetaObject
           || (kind->superClass() == &QWidget::staticMetaObject && !QByteArray(kind->className()).startsWith('Q'));
}

// The views that may drag are the program's own: Qt's controls keep their
// own presses and would take a release they did not see for a click.
bool Drags(const QObject* o)
{
    return OwnView(o);
}

class DragEndRule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Only the left button drags. The press reaches the control under
            // the pointer first, then each parent that leaves it: the first
            // one is the one held.
            if (mouse->button() != Qt::LeftButton || (held_ & mouse->button()))
                return false;
            if (!held_ || !pressed_) {
                pressed_ = Drags(watched) ? static_cast<QWidget*>(watched) : nullptr;
                ended_ = Qt::NoButton;
            }
            if (pressed_) {
                held_ |= mouse->button();
                pointer_ = mouse->globalPosition();
            }
            return false;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Where the pointer is on the screen, whichever control (or the
            // window itself) is told of it first.
            if (pressed_ && (mouse->buttons() & held_))
                pointer_ = mouse->globalPosition();
            // The button of a drag that was ended drags no more in its window;
            // a menu that opened over it takes it as its own.
            return (mouse->buttons() & ended_) && !(mouse->buttons() & held_) && InEndedWindow(watched);
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (ended_ & mouse->button()) {
                // The control was told of this release already. (The user's
                // release reaches the window's own surface first, which
                // passes it on to the control under the pointer: the release
                // is held back there.)
                if (!watched->isWidgetType())
                    return false;
                ended_ &= ~mouse->button();
                return InEndedWindow(watched);
            }
            if (held_ & mouse->button()) {
                held_ &= ~mouse->button();
                if (!held_)
                    pressed_ = nullptr;
            }
            return false;
        }
        case QEvent::Show:
            if (qobject_cast<QMenu*>(watched))
                End();
            return false;
        case QEvent::WindowDeactivate:
        case QEvent::WindowBlocked:
            if (pressed_ && watched->isWidgetType() && static_cast<QWidget*>(watched) == pressed_->window())
                End();
            return false;
        case QEvent::UngrabMouse:
            if (pressed_ && watched == pressed_)
                End();
            return false;
        default:
            return false;
        }
    }

private:
    bool InEndedWindow(const QObject* o) const
    {
        return endedWindow_ && o->isWidgetType() && static_cast<const QWidget*>(o)->window() == endedWindow_;
    }

    // The control is told the left button was released where the pointer
    // last was, as a release there would tell it: in its own coordinates as
    // it stands now (the page that holds it may have scrolled under the
    // pointer since), and its window's.
    void End()
    {
        if (!held_ || !pressed_)
            return;
        const QPointer<QWidget> target = pressed_;
        const QPointer<QWidget> window = pressed_->window();
        held_ = Qt::NoButton;
        pressed_ = nullptr;
        // (Marked as the program's own: a control that acts on a release takes
        // it for the end of a drag, never for a click.)
        QMouseEvent release(QEvent::MouseButtonRelease, target->mapFromGlobal(pointer_),
                            window->mapFromGlobal(pointer_), pointer_, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier, Qt::MouseEventSynthesizedByApplication);
        QCoreApplication::sendEvent(target, &release);
        // The user's own release, when it comes, was told already.
        ended_ = Qt::LeftButton;
        endedWindow_ = window;
    }

    QPointer<QWidget> pressed_;
    Qt::MouseButtons held_ = Qt::NoButton;
    Qt::MouseButtons ended_ = Qt::NoButton;   // released for the control, not yet by the user
    QPointer<QWidget> endedWindow_;
    QPointF pointer_;   // on the screen, as the drag last saw it
};

// ---- The pop-up menu key

// Qt's own controls whose right click brings a menu of Qt's (a text box's cut,
// copy and paste).
bool HasQtsOwnMenu(const QWidget* w)
{
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// Whether a right click on the control opens a menu.
bool HasPopupMenu(const QWidget* w)
{
    switch (w->contextMenuPolicy()) {
    case Qt::CustomContextMenu:
        return true;
    case Qt::ActionsContextMenu:
        return !w->actions().isEmpty();
    case Qt::DefaultContextMenu:
        return HasQtsOwnMenu(w);
    default:
        return false;
    }
}

// Where a control's pop-up menu stands, in the control's own coordinates, and
// the part of it in sight (a scrolled list's, in its viewport's).
const QWidget* Surface(const QWidget* w)
{
    auto* area = qobject_cast<const QAbstractScrollArea*>(w);
    return area ? area->viewport() : w;
}

class PopupKeyRule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            const bool menuKey = (key->key() == Qt::Key_Menu && !(modifiers & ~Qt::ShiftModifier))
                                 || (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
            // A menu open takes the key as its own.
            if (!menuKey || !watched->isWidgetType() || QApplication::activePopupWidget())
                return false;
            // The key reaches the control with the focus first (the window
            // itself where none has it), then each parent that leaves it.
            auto* w = static_cast<QWidget*>(watched);
            QWidget* focus = w->window()->focusWidget();
            if (w != (focus ? focus : w->window()))
                return false;
            QWidget* target = MenuOf(w);
            if (!target)
                return false;
            if (!key->isAutoRepeat()) {
                // The desktop follows the Menu key with a menu event of its
                // own, for the control with the focus: this one opened the menu.
                desktopFollows_ = key->key() == Qt::Key_Menu;
                const QWidget* surface = Surface(target);
                const QPoint at = Place(target);
                QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, surface->mapToGlobal(at), modifiers);
                own_ = &menu;
                QCoreApplication::sendEvent(target, &menu);
                own_ = nullptr;
            }
            return true;
        }
        case QEvent::KeyRelease:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Menu)
                desktopFollows_ = false;
            return false;
        case QEvent::ContextMenu:
            return desktopFollows_ && event != own_
                   && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
        case QEvent::MouseMove:
        case QEvent::Enter:
            // Where the pointer stands over the program's windows, as each
            // window's surface is told: as it moves, and where it stands when
            // a window comes under it (a window opened there, a menu closed
            // over it) without moving.
            if (!watched->isWidgetType() && watched->isWindowType()) {
                pointer_ = static_cast<QSinglePointEvent*>(event)->globalPosition().toPoint();
                pointerIn_ = true;
            }
            return false;
        case QEvent::Leave:
            // (A menu opening over the window takes the pointer from it
            // while it stands where it was.)
            if (!watched->isWidgetType() && watched->isWindowType() && !QApplication::activePopupWidget())
                pointerIn_ = false;
            return false;
        default:
            return false;
        }
    }

private:
    // The control whose menu the key opens: the one with the focus, or the
    // first of its parents with a menu, as a right click there opens it;
    // else the window's view under the pointer, else its largest in sight
    // (a picture takes no focus).
    QWidget* MenuOf(QWidget* focus) const
    {
        for (QWidget* c = focus; c; c = c->isWindow() ? nullptr : c->parentWidget())
            if (c->isEnabled() && HasPopupMenu(c))
                return c;
        QWidget* window = focus->window();
        const auto isView = [window](const QWidget* c) {
            return c->window() == window && OwnView(c) && c->isVisible() && c->isEnabled() && HasPopupMenu(c);
        };
        if (pointerIn_)
            for (QWidget* c = window->childAt(window->mapFromGlobal(pointer_)); c && c != window;
                 c = c->parentWidget())
                if (isView(c))
                    return c;
        QWidget* largest = nullptr;
        qint64 most = 0;
        for (QWidget* c : window->findChildren<QWidget*>()) {
            if (!isView(c))
                continue;
            const QRect shown = c->visibleRegion().boundingRect();
            const qint64 area = qint64(shown.width()) * shown.height();
            if (area > most) {
                most = area;
                largest = c;
            }
        }
        return largest;
    }

    // A view's menu opens at the pointer where it stands over the view, else
    // amid the part of it in sight; a control's at its text cursor or its
    // current item, as the desktop's Menu key opens it.
    QPoint Place(const QWidget* target) const
    {
        const QWidget* surface = Surface(target);
        const QRect shown = surface->visibleRegion().boundingRect();
        if (OwnView(target)) {
            const QPoint pointer = surface->mapFromGlobal(pointer_);
            return pointerIn_ && shown.contains(pointer) ? pointer : shown.center();
        }
        const QRect cursor = target->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        return cursor.isValid() && shown.contains(cursor.center()) ? cursor.center() : shown.center();
    }

    bool desktopFollows_ = false;
    const QEvent* own_ = nullptr;
    QPoint pointer_;
    bool pointerIn_ = false;
};

// ---- Alt letters

// The letter a caption marks with a single "&" ("&&" shows an "&"), or none.
QChar AltLetter(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i)
        if (caption[i] == '&') {
            if (caption[i + 1] != '&')
                return caption[i + 1].toLower();
            ++i;
        }
    return {};
}

} // namespace

QString WithoutAltLetter(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i)
        if (caption[i] == '&') {
            if (caption[i + 1] != '&')
                return QString(caption).remove(i, 1);
            ++i;
        }
    return caption;
}

namespace {

// The end of a caption's own words: the shortcut text after a tab is no caption.
qsizetype CaptionEnd(const QString& plain)
{
    return plain.contains('\t') ? plain.indexOf('\t') : plain.size();
}

// A letter or digit every keyboard types with Alt: a Latin one. (A letter of
// another script is on its own layout only; the user of a Latin layout could
// not press it.)
bool TypedOnEveryKeyboard(QChar c)
{
    return c.unicode() < 128 && c.isLetterOrNumber();
}

// The letters of a caption an item may be marked with, in the order they are
// preferred: those that start a word first, then the others; Latin ones only.
QList<QChar> Candidates(const QString& caption)
{
    const QString plain = WithoutAltLetter(caption);
    const qsizetype end = CaptionEnd(plain);
    QList<QChar> out;
    for (const bool wordStart : {true, false})
        for (qsizetype i = 0; i < end; ++i)
            if (TypedOnEveryKeyboard(plain[i]) && (i == 0 || !plain[i - 1].isLetterOrNumber()) == wordStart &&
                !out.contains(plain[i].toLower()))
                out << plain[i].toLower();
    return out;
}

// The caption with `letter` marked where it first starts a word, else where
// it first stands.
QString Marked(const QString& caption, QChar letter)
{
    QString plain = WithoutAltLetter(caption);
    const qsizetype end = CaptionEnd(plain);
    qsizetype at = -1;
    for (qsizetype i = 0; i < end && at < 0; ++i)
        if (plain[i].toLower() == letter && (i == 0 || !plain[i - 1].isLetterOrNumber()))
            at = i;
    for (qsizetype i = 0; i < end && at < 0; ++i)
        if (plain[i].toLower() == letter)
            at = i;
    if (at < 0)
        return caption;
    plain.insert(at, '&');
    return plain;
}

// Marks an item the program marked itself: the rule leaves its letter alone.
const char* const MarkedByRule = "altLetterByRule";

// Gives each item of a menu without a letter of its own one of its caption
// not taken by another: the letters the program gave stay, the rule's own
// may move to another letter of their caption so that an item whose letters
// all went to others gets one (as many items get a letter as their captions
// allow). In a menu (`share`), an item whose captions leave it no letter of
// its own shares the one of its caption fewest items hold: pressed, the
// letter goes from item to item among those that share it, and Enter
// chooses, so that every item is still reached by its letter. (A menu bar's
// letters are keys of the window: shared, neither would work.)
void MarkItems(const QList<QAction*>& items, bool share)
{
    QHash<QChar, QAction*> owner;   // letter: the item marked with it
    QList<QAction*> movable;
    for (QAction* a : items) {
        if (a->isSeparator() || !a->isVisible() || a->text().isEmpty())
            continue;
        const QChar letter = AltLetter(a->text());
        if (!letter.isNull() && !owner.contains(letter) && !a->property(MarkedByRule).toBool())
            owner.insert(letter, a);
        else
            movable << a;
    }
    QSet<QChar> programs;
    for (auto it = owner.cbegin(); it != owner.cend(); ++it)
        programs.insert(it.key());
    // The rule's letters given before keep their place where still free.
    QHash<QAction*, QChar> given;
    for (QAction* a : movable) {
        const QChar letter = AltLetter(a->text());
        if (!letter.isNull() && a->property(MarkedByRule).toBool() && !owner.contains(letter)) {
            owner.insert(letter, a);
            given.insert(a, letter);
        }
    }
    // An item takes a free letter of its caption, else one another of the
    // rule's items gives up for a free letter of its own caption, and so on
    // down the chain (an augmenting path).
    const auto take = [&](QAction* a, QChar c) {
        owner.insert(c, a);
        given.insert(a, c);
    };
    QSet<QChar> visited;
    std::function<bool(QAction*)> place = [&](QAction* a) -> bool {
        const QList<QChar> letters = Candidates(a->text());
        for (const QChar c : letters)
            if (!owner.contains(c)) {
                take(a, c);
                return true;
            }
        for (const QChar c : letters) {
            if (programs.contains(c) || visited.contains(c))
                continue;
            visited.insert(c);
            if (place(owner.value(c))) {
                take(a, c);
                return true;
            }
        }
        return false;
    };
    for (QAction* a : movable)
        if (!given.contains(a)) {
            visited.clear();
            place(a);
        }
    if (share) {
        QHash<QChar, int> holders;
        for (auto it = owner.cbegin(); it != owner.cend(); ++it)
            holders[it.key()] = 1;
        for (QAction* a : movable) {
            if (given.contains(a))
                continue;
            QChar fewest;
            for (const QChar c : Candidates(a->text()))
                if (fewest.isNull() || holders.value(c) < holders.value(fewest))
                    fewest = c;
            if (fewest.isNull())
                continue;   // a caption without a letter or digit
            ++holders[fewest];
            given.insert(a, fewest);
        }
    }
    for (QAction* a : movable) {
        if (!given.contains(a))
            continue;
        const QString marked = Marked(a->text(), given.value(a));
        a->setProperty(MarkedByRule, true);
        if (marked != a->text())
            a->setText(marked);
    }
}

class AltLetterRule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::ActionAdded) {
            if (auto* bar = qobject_cast<QMenuBar*>(watched); bar && (type == QEvent::Show || bar->isVisible()))
                MarkItems(bar->actions(), false);
            else if (auto* menu = qobject_cast<QMenu*>(watched); menu && type == QEvent::Show)
                MarkItems(menu->actions(), true);
        }
        return false;
    }
};

template <typename Rule>
void InstallOnce()
{
    static Rule* rule = nullptr;
    if (rule || !QCoreApplication::instance())
        return;
    rule = new Rule(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(rule);
}

} // namespace

void WheelOnlyToFocusedBoxes()
{
    InstallOnce<WheelRule>();
}

void EndDragsWithTheGrab()
{
    InstallOnce<DragEndRule>();
}

void OpenPopupMenusByKey()
{
    InstallOnce<PopupKeyRule>();
}

void GiveMenusAltLetters()
{
    InstallOnce<AltLetterRule>();
}

bool EndsADrag(const QMouseEvent& release)
{
    return release.source() == Qt::MouseEventSynthesizedByApplication;
}

} // namespace platform
