#include "platform/WindowPlacement.h"
#include "platform/FitControls.h"
#include "platform/ScreenRoom.h"

#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <utility>
#include <xcb/xcb.h>

namespace platform {

using namespace placement;

namespace {

// The placements of the windows, by window. (A window destroyed takes its
// placement along; one whose address a new window took is made anew.)
struct PlacementEntry {
    QPointer<QWidget> window;
    std::unique_ptr<WindowPlacement> placement;
};

std::unordered_map<const QWidget*, PlacementEntry>& Placements()
{
    static std::unordered_map<const QWidget*, PlacementEntry> placements;
    return placements;
}

// The window a dialog belongs to (for one that has none, the window a new
// dialog belongs to), where it shows.
const QWidget* OwnerOf(const QWidget* dialog)
{
    const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : OwnerOfNewDialog();
    return owner && owner != dialog && owner->isVisible() ? owner : nullptr;
}

} // namespace

WindowPlacement& WindowPlacement::Of(QWidget* window)
{
    auto& placements = Placements();
    auto found = placements.find(window);
    if (found != placements.end() && found->second.window == window)
        return *found->second.placement;
    // (Windows destroyed since leave their entries behind only until here.)
    for (auto it = placements.begin(); it != placements.end();)
        it = it->second.window ? std::next(it) : placements.erase(it);
    auto& entry = placements[window];
    entry.window = window;
    entry.placement = std::make_unique<WindowPlacement>(window);
    QObject::connect(window, &QObject::destroyed, [window] { Placements().erase(window); });
    return *entry.placement;
}

WindowPlacement* WindowPlacement::Find(const QWidget* window)
{
    auto& placements = Placements();
    auto found = placements.find(window);
    return found != placements.end() && found->second.window == window ? found->second.placement.get() : nullptr;
}

// Moves the window (its `pos()` to `to`). A dialog centred as it shows notes
// the place it leaves among its former ones.
void WindowPlacement::MoveTo(QPoint to)
{
    if (desktop_.formerPlaces && to != window_->pos() &&
        !desktop_.formerPlaces->contains(window_->geometry().topLeft()))
        desktop_.formerPlaces->append(window_->geometry().topLeft());
    window_->move(to);
}

// Where a window placed by the program stands with its content's corner at
// `at` and `size`: the nearest place that keeps its frame inside the
// available area (a window the program has not placed, or a maximised one,
// stays where it is).
QPoint WindowPlacement::InsideArea(QPoint at, QSize size) const
{
    if (!window_->isWindow() || IsMaximised(window_) || !Placed())
        return at;
    return QPoint(Across(window_).Inside(at.x(), size.width()), Down(window_).Inside(at.y(), size.height()));
}

// A window the program has not placed is placed by the desktop as it first
// shows, inside the area where it fits; once the desktop has shown it, a
// size the program gives it grows it from where it stands. A dialog is
// placed over its owner as it shows (which the toolkit does not count as
// placing it).
bool WindowPlacement::Placed() const
{
    return window_->testAttribute(Qt::WA_Moved) || (qobject_cast<const QDialog*>(window_) && window_->isVisible()) ||
           (window_->windowHandle() && window_->windowHandle()->isExposed());
}

// Gives the window `size` at once at the place that keeps its frame inside
// the area: one request to the desktop. Resized from where it stands and
// moved after, it would ask first for a place and size whose frame reaches
// past the area, and a busy desktop may answer that request last and leave
// the window there.
// A dialog that stands where the program centred it stays centred as it
// grows: the request takes it to the middle of its owner at its new size.
void WindowPlacement::ResizeInside(QSize size)
{
    const QRect at = window_->geometry();
    const bool centred = StandsCentred();
    const QPoint inside = centred ? CentredPlace(size) : InsideArea(at.topLeft(), size);
    if (inside == at.topLeft() || !window_->isVisible()) {
        window_->resize(size);
        return;
    }
    if (desktop_.formerPlaces && !desktop_.formerPlaces->contains(at.topLeft()))
        desktop_.formerPlaces->append(at.topLeft());
    if (centred)
        asked_.centredAt = inside;
    window_->setGeometry(QRect(inside, size));
}

// Whether the window is a shown dialog the desktop has placed that still
// stands where the program centred it (the user has not moved it).
bool WindowPlacement::StandsCentred() const
{
    const QWidget* w = window_;
    return asked_.centred && w->isVisible() && !desktop_.awaitingPlace && !IsMaximised(w) && asked_.centredAt &&
           w->geometry().topLeft() == *asked_.centredAt;
}

// Where the dialog stands centred over its owner (the screen without one) at
// `size`: its frame's middle over the owner's frame's, kept inside the area
// (the place of its content).
QPoint WindowPlacement::CentredPlace(QSize size) const
{
    const QWidget* owner = OwnerOf(window_);
    const QRect over = owner ? FrameRect(owner) : AvailableArea(window_);
    const QMargins frame = FrameMargins(window_);
    const QSize framed = size.grownBy(frame);
    const QPoint frameAt = over.center() - QPoint(framed.width() / 2, framed.height() / 2);
    return InsideArea(frameAt + QPoint(frame.left(), frame.top()), size);
}

bool WindowPlacement::HasGivenSize() const
{
    if (!asked_.size)
        return true;
    // A desktop scaled by a fraction may round the size it gives to a pixel less.
    const qreal ratio = window_->devicePixelRatioF();
    const int rounding = ratio == std::floor(ratio) ? 0 : 1;
    const QSize off = *asked_.size - window_->size();
    return std::abs(off.width()) <= rounding && std::abs(off.height()) <= rounding;
}

// Notes the frame the screen's room was counted with where that room kept
// the window smaller than it would be (RefitToKnownFrame).
void WindowPlacement::NoteFrameThatHeldBack()
{
    if (Headless())
        return;
    asked_.frameThatHeldBack = FrameMargins(window_);
}

void WindowPlacement::Fit(bool showAll)
{
    QWidget* window = window_;
    const bool firstShowing = !asked_.fitted;
    asked_.fitted = true;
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
    // (A window whose content narrows to the room it gets needs no more in
    // the next round: the room held it back all the same.)
    bool everHeldBack = false;
    QSize neededHeldBack(0, 0);   // what the content needed where the room held it back
    // A window measures again once its layout has placed what grew: views
    // side by side each lack room that the first round, measuring each
    // against the old layout, cannot add up.
    int rounds = showAll ? 2 : 1;
    for (int round = 0; round < rounds; ++round) {
        const FittedControls fitted = FitControls(window, showAll);
        QSize needs = fitted.needs;
        if (!showAll)
            return;
        // What the window's own controls take: a scrolling page holds them
        // (the room the views inside them want is theirs to scroll).
        const QSize controls = needs;
        const QSize available = AvailableFor(window);
        // A window lower than its content scrolls it: the scroll bar down
        // its side takes room the content needs beside it; one narrower than
        // its content, the scroll bar along its bottom the room below, as far
        // as the view has none to spare there. (Counted as lacking each time
        // the window grows, a bar the view has room for would grow the window
        // by its width again and again.)
        QSize lacking = fitted.lacking;
        const QSize wanted = needs.expandedTo(window->size() + lacking);
        const int scrollBar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
        const QScrollArea* scroll = window->findChild<QScrollArea*>();
        const QSize spare = scroll ? RoomToSpare(scroll).expandedTo(QSize(0, 0)) : QSize(0, 0);
        if (wanted.height() > available.height() && scroll && !scroll->verticalScrollBar()->isVisible())
            lacking.rwidth() += std::max(scrollBar - spare.width(), 0);
        // (The room a scroll bar already shown takes is counted as lacking.)
        if (wanted.width() > available.width() && scroll && !scroll->horizontalScrollBar()->isVisible())
            lacking.rheight() += std::max(scrollBar - spare.height(), 0);
        needs = needs.expandedTo(window->size() + lacking);
        const QSize bounded = needs.boundedTo(available);
        heldBack = bounded != needs;
        if (heldBack) {
            neededHeldBack = neededHeldBack.expandedTo(needs);
            everHeldBack = true;
        }
        const bool fixed = window->minimumSize() == window->maximumSize();
        // (A hand-placed window of fixed size already as large as the room,
        // its controls reaching past it, still takes its scrolling page.)
        if (bounded == window->size() && !(fixed && heldBack && !window->layout()))
            break;
        if (fixed) {   // a window of fixed size stays fixed
            // Where the screen cannot show it whole, its controls go onto a
            // page that scrolls inside it: none is left out of reach below
            // or beside the window's edge.
            // Where it is wider than the screen, its columns first stack
            // (beside the scroll bar down the page, two pixels to spare for
            // a desktop scaled by a fraction): a page scrolled sideways
            // hides the ends of its captions.
            // (Stacked as the page's own fitting would stack them: a page
            // a little narrower than the room but wider than the room beside
            // the scroll bar stacks there later, the window left as wide.)
            QSize content = controls;
            const int pageWidth = available.width() - scrollBar - 2;
            if (heldBack && !window->layout() && controls.width() > pageWidth && !FoldsItself(window))
                content = FoldIntoWidth(window, pageWidth, controls);
            const bool onPage = heldBack && !window->layout() && MoveOntoScrollingPage(window, content);
            // A window whose columns stacked is as wide as their page (and
            // the scroll bar down it, where the room is lower than the
            // page), not as wide as the screen: the columns' old width would
            // stay a blank band beside them.
            // (A status bar stays below the page, taking of the room down.)
            QSize size = bounded;
            if (onPage && content.width() < controls.width()) {
                int below = 0;
                if (const auto* status = window->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
                    below = status->sizeHint().height() + std::max(window->layout()->spacing(), 0);
                const bool down = content.height() + below > bounded.height();
                size.setWidth(std::min(bounded.width(), content.width() + (down ? scrollBar + 2 : 0)));
            }
            window->setFixedSize(size);
            if (!onPage)
                break;
            window->layout()->activate();
            rounds = std::max(rounds, round + 2);   // measured again with the page's scroll bars
            continue;
        }
        window->setMinimumSize(window->minimumSize().boundedTo(bounded));
        ResizeInside(bounded);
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
            ResizeInside(spare);
    }
    // Until the desktop frames a window its frame is guessed, and while it
    // maps the window it may report passing frames before the one it draws
    // (the earlier, the busier the machine): a window the room kept smaller
    // than its content grows into the room the frame the desktop finally
    // draws leaves, however late that frame comes.
    asked_.frameThatHeldBack.reset();
    if (showAll && everHeldBack) {
        NoteFrameThatHeldBack();
        asked_.neededWhenHeldBack = neededHeldBack;
    }
    KeepFrameOnScreen();
    asked_.size = window->size();
}

void WindowPlacement::KeepFrameOnScreen()
{
    QWidget* window = window_;
    if (!window->isWindow() || IsMaximised(window) || !Placed())
        return;
    // A window whose frame the screen cannot hold at its size (a size given
    // while the frame was not yet known) gives up what its frame needs.
    const QSize room = AvailableFor(window);
    if (window->minimumSize() != window->maximumSize() &&
        (window->width() > room.width() || window->height() > room.height())) {
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
        NoteFrameThatHeldBack();
    }
    const QRect at = window->geometry();
    const QPoint inside = InsideArea(at.topLeft(), at.size());
    if (inside != at.topLeft())
        MoveTo(window->pos() + (inside - at.topLeft()));
}

// A window the room held back, fitted with another frame than the one the
// desktop now reports, grows to its content again inside the room that frame
// leaves (a moment later, out of the event that told the frame). A size the
// user gave it since is kept.
void WindowPlacement::RefitToKnownFrame()
{
    if (!asked_.frameThatHeldBack || !FrameKnown(window_))
        return;
    if (FrameMargins(window_) == *asked_.frameThatHeldBack)
        return;
    asked_.frameThatHeldBack.reset();
    const QSize needed = asked_.neededWhenHeldBack;
    QTimer::singleShot(0, window_, [this, needed] {
        if (!window_->isVisible() || !HasGivenSize() || IsMaximised(window_))
            return;
        // (A window that narrowed its content to the room the guessed frame
        // left first takes the room it needed then, as far as the told frame
        // leaves it: measured as it stands, its content needs no more.)
        if (window_->minimumSize() != window_->maximumSize()) {
            const QSize grown = window_->size().expandedTo(needed.boundedTo(AvailableFor(window_)));
            if (grown != window_->size())
                ResizeInside(grown);
        }
        Fit(true);
        if (asked_.centred)
            CentreOverOwner();
    });
}

// Centres a shown dialog over its owner, asking the desktop for its place
// even where the toolkit holds it there already.
void WindowPlacement::CentreAgain()
{
    CentreOverOwner();
    // The toolkit tells the widget of a place only where it differs from the
    // one reported before: the window may hold a passing place the desktop
    // reported while the widget holds the place the program gave, and the
    // widget's move then asks for nothing. The place is asked for again.
    QWindow* handle = window_->windowHandle();
    if (handle && handle->position() != window_->geometry().topLeft())
        handle->setPosition(window_->geometry().topLeft());
}

// A dialog the program centred as it showed, now framed and shown by the
// desktop, is over its owner whatever places the desktop reported while it
// mapped it. A desktop may report the window at the screen's corner while it
// frames it and never report the place it then gives (it is the one the
// program asked for): the toolkit would hold the dialog for one at the corner,
// and a frame kept on the screen from there would put it at the corner indeed.
// The dialog is centred again: a desktop answers the program's request with
// where the window stands. False while the desktop has yet to frame or show it.
bool WindowPlacement::SettleCentred()
{
    if (!desktop_.awaitingPlace)
        return true;
    if (!window_->isVisible() || !window_->windowHandle() || !window_->windowHandle()->isExposed() ||
        !(FrameKnown(window_) || (window_->windowFlags() & Qt::FramelessWindowHint)))
        return false;
    desktop_.awaitingPlace = false;
    if (IsMaximised(window_))
        return true;
    CentreAgain();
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
void WindowPlacement::TakeReportedPlace()
{
    const QPoint at = window_->geometry().topLeft();
    if (desktop_.formerPlaces && desktop_.formerPlaces->contains(at)) {
        // (While the desktop maps it, the dialog is centred once it is shown.)
        if (!desktop_.awaitingPlace && !IsMaximised(window_))
            CentreAgain();
        return;
    }
    if (!desktop_.awaitingPlace && at != asked_.centredAt.value_or(QPoint()))
        desktop_.formerPlaces.reset();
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
void WindowPlacement::TakeReportedSize()
{
    if (!asked_.size || IsMaximised(window_))
        return;
    if (!desktop_.formerSizes || !desktop_.formerSizes->contains(window_->size())) {
        desktop_.formerSizes.reset();
        return;
    }
    if (HasGivenSize())
        return;
    const QSize given = *asked_.size;
    window_->resize(given);
    CentreOverOwner();
}

// The desktop reports a dialog centred as it showed in the screen's corner,
// away from where the program centred it, before the user has clicked or
// typed in it. A desktop places a new window there while it maps it, and on a
// busy machine that report can come last, after the dialog stood centred:
// the dialog goes back over its owner. (A few times at most: a desktop that
// keeps it in the corner has it there.)
void WindowPlacement::ReturnFromCorner()
{
    if (desktop_.awaitingPlace || user_.workedIn || !asked_.centred || IsMaximised(window_) ||
        !InAreaCorner(window_))
        return;
    if (!asked_.centredAt || desktop_.cornerReturns >= 3)
        return;
    const QPoint corner = AvailableArea(window_).topLeft();
    const QPoint away = *asked_.centredAt - corner;
    if (std::abs(away.x()) <= 20 && std::abs(away.y()) <= 20)
        return;
    ++desktop_.cornerReturns;
    CentreAgain();
}

// Looks a moment later at where the desktop put a window, and brings a frame
// it left past the screen's edge back inside. While it maps a window a
// desktop may report passing places before the one it gives (the window at
// the screen's corner, its frame past it), and its frame only after them:
// until the frame is known the window is looked at again, a few times.
void WindowPlacement::LookSoon(int tries, int unshown)
{
    QTimer::singleShot(250, window_, [this, tries, unshown] {
        QWidget* target = window_;
        if (!target->isVisible() || IsMaximised(target))
            return;
        if (!FrameKnown(target) || !SettleCentred()) {
            // The looks count from when the desktop shows the window (on a
            // busy machine that may take a while).
            const bool shown = target->windowHandle() && target->windowHandle()->isExposed();
            if (!shown && unshown > 1)
                LookSoon(tries, unshown - 1);
            else if (tries > 1)
                LookSoon(tries - 1, unshown);
            else {
                if (shown && desktop_.awaitingPlace) {
                    // The desktop showed the dialog without a frame the toolkit
                    // learnt of: it is settled where the program centred it, so
                    // that the user's first drag stays where the user leaves it.
                    desktop_.awaitingPlace = false;
                    CentreAgain();
                }
                desktop_.frameLooked = true;
            }
            return;
        }
        RefitToKnownFrame();
        if (OnlyFrameOffScreen(target))
            KeepFrameOnScreen();
        (void)FillAreaUnmaximised();
        desktop_.frameLooked = true;
    });
}

// A window the user restored, at the size and place the desktop gave it
// (see LookAtRestoredSoon). A desktop that draws no sides around a
// maximised window may tell the restored window's frame only after its new
// size: the window is looked at again once, when that frame arrives.
void WindowPlacement::LookAtRestored()
{
    QWidget* window = window_;
    desktop_.restoreFrame.reset();
    if (!window->isVisible() || IsMaximised(window) || (window->windowState() & Qt::WindowMinimized))
        return;
    const QSize room = AvailableFor(window);
    const QRect normal = asked_.restoredGeometry;
    if (normal.isValid() && (window->width() > room.width() || window->height() > room.height()))
        window->setGeometry(normal);
    // A window still at the size the program gave it was fitted to a frame
    // guessed before the desktop had drawn one (on a busy desktop, from a
    // frame reported in passing): it takes the room the frame the desktop
    // draws leaves for its content.
    if (HasGivenSize() && FrameKnown(window))
        Fit(true);
    KeepFrameOnScreen();
    desktop_.restoreFrame = FrameMargins(window);
}

// A restored window the program has looked at is looked at again when the
// desktop reports another frame around it than the one it was looked at with.
void WindowPlacement::LookAgainAtRestoredFrame()
{
    if (desktop_.restoreFrame && FrameMargins(window_) != *desktop_.restoreFrame)
        LookAtRestored();
}

// A desktop restoring a window may take the program's request for a size
// while it still holds the window maximised, then give it the size it
// restores to, and tell the toolkit nothing of it: the window would keep
// a size the program no longer knows of (on a busy machine, its frame past
// the screen). Where the X server holds another size than the window has,
// the window's size is asked for again; true where it was.
bool WindowPlacement::AskAgainForHeldSize()
{
    QWidget* window = window_;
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
void WindowPlacement::LookAtRestoredSoon(QSize maximised, int tries)
{
    desktop_.restoreLooked = false;
    if (!maximised.isValid())
        maximised = window_->size();
    QTimer::singleShot(250, window_, [this, maximised, tries] {
        // A desktop may tell the window's new state before its new size (on
        // a busy machine a good while before): it is looked at once resized.
        if (window_->size() == maximised && tries > 1 && window_->isVisible() && !IsMaximised(window_)) {
            LookAtRestoredSoon(maximised, tries - 1);
            return;
        }
        if (AskAgainForHeldSize() && tries > 1) {
            LookAtRestoredSoon(maximised, tries - 1);
            return;
        }
        desktop_.restoreLooked = true;
        LookAtRestored();
    });
}

void WindowPlacement::CentreOverOwner()
{
    QWidget* dialog = window_;
    const QWidget* owner = OwnerOf(dialog);
    asked_.centred = true;
    // A dialog holding a size the desktop reported in passing (the size its
    // window was made at, before its content was fitted) may take back the
    // size its layout holds as it moves: it is centred again at that size
    // (a few times at most), not left standing as centred at the other.
    for (int round = 0; round < 3; ++round) {
        const QSize size = dialog->size();
        // (The toolkit places a window by its frame's corner once it knows
        // the frame, by its content's before.)
        const QPoint toolkitFrame = dialog->geometry().topLeft() - dialog->pos();
        // (Kept inside the area in the same request: a centred place whose
        // frame reaches past the area, asked for first and corrected after,
        // may be the one a busy desktop answers last.)
        MoveTo(CentredPlace(size) - toolkitFrame);
        if (dialog->size() == size)
            break;
    }
    KeepFrameOnScreen();
    asked_.centredAt = dialog->geometry().topLeft();
    // A dialog that opens as its owner first shows (the start-up window)
    // finds the owner where the program made it, not yet where the desktop
    // puts it: it is centred again once the owner stands there.
    const bool ownerUnplaced = owner && !Headless() && !FrameKnown(owner) &&
                               !(owner->windowFlags() & Qt::FramelessWindowHint);
    asked_.centredBeforeOwnerPlaced =
        ownerUnplaced ? std::optional<QPoint>(dialog->geometry().topLeft()) : std::nullopt;
}

// The desktop has framed `owner` and, when it `moved` it, placed it: the
// dialogs centred over it before are centred over it where it stands,
// unless the user has moved them since. (A desktop may size a window as it
// frames it, and move it to its place after.)
void WindowPlacement::CentreDialogsOverPlacedOwner(const QWidget* owner, bool moved)
{
    for (QWidget* dialog : QApplication::topLevelWidgets()) {
        WindowPlacement* placement = Find(dialog);
        if (!placement || !placement->asked_.centredBeforeOwnerPlaced || !dialog->isVisible() ||
            OwnerOf(dialog) != owner)
            continue;
        const QPoint centredAt = *placement->asked_.centredBeforeOwnerPlaced;
        placement->asked_.centredBeforeOwnerPlaced.reset();
        if (IsMaximised(dialog) || (dialog->geometry().topLeft() - centredAt).manhattanLength() > 2)
            continue;
        placement->CentreOverOwner();
        if (!moved)
            placement->asked_.centredBeforeOwnerPlaced = dialog->geometry().topLeft();
    }
}

// The program moved or sized `owner` (kept its frame on the screen, fitted
// it to the frame the desktop told late, grew it to its content): the dialogs
// centred over it that still stand where the program centred them follow it
// (the start window, centred over the main window as it opened, would stand
// off its middle by what the main window moved). One the user moved stays.
// (Only a dialog the owner holds: one without an owner of its own stands over
// the active window, which may be a dialog it opened itself.)
void WindowPlacement::CentreDialogsOverMovedOwner(const QWidget* owner)
{
    for (QWidget* dialog : QApplication::topLevelWidgets()) {
        WindowPlacement* placement = Find(dialog);
        if (placement && dialog != owner && dialog->isVisible() && dialog->parentWidget() &&
            dialog->parentWidget()->window() == owner && placement->StandsCentred())
            placement->CentreAgain();
    }
}

// At a desktop scaled by a fraction the toolkit gives a window a size step
// of a point (2 pixels at 175 %) and, for a window whose base size was
// never set, a base size of -1 point (-2 pixels). A window manager that
// sizes a window as the base size plus whole steps (fluxbox) then gives it
// -2 pixels each way, which the X server reads as 65534: the window would
// ask for a buffer of 16 GB. The window's sizes count from nothing.
void WindowPlacement::CountSizeStepsFromNothing()
{
    QWindow* handle = window_->windowHandle();
    if (handle && handle->baseSize() != QSize(0, 0))
        handle->setBaseSize(QSize(0, 0));
}

void WindowPlacement::Showing()
{
    QWidget* w = window_;
    CountSizeStepsFromNothing();
    // A dialog opens over its owner, centred at the size it is
    // fitted to. (The toolkit would centre it only after this, and
    // not at all once the fitting has kept it on the screen.)
    const bool keepPlace = std::exchange(asked_.keepPlace, false);
    if (keepPlace)
        asked_.centred = false;
    const bool centre =
        !keepPlace && qobject_cast<QDialog*>(w) && (!w->testAttribute(Qt::WA_Moved) || asked_.centred);
    // A window that opens maximised is fitted and placed first as
    // the window the user gets by restoring it: its content's
    // size inside the room, its frame inside the area. The
    // desktop learns them before it maximises the window; one
    // that restores it at the maximised size all the same is
    // answered as the user restores it (LookAtRestoredSoon).
    const Qt::WindowStates maximised = w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    const bool opensMaximised = maximised && !asked_.fitted;
    asked_.maximised = bool(maximised);
    if (opensMaximised) {
        w->setWindowState(w->windowState() & ~maximised);
        w->resize(w->size().expandedTo(w->sizeHint()));
    } else if (maximised && !Headless() && !DesktopMaximises()) {
        // (Shown again maximised where the desktop never maximises: it fills
        // the area once framed, as below.)
        asked_.restoredGeometry = w->geometry();
        w->setWindowState(w->windowState() & ~maximised);
    }
    // A dialog centred as it shows remembers where it stood
    // before (where it was made, or where it showed last), and is
    // centred before it is fitted as well: the fitting keeps its
    // frame on the screen from where it stands, and a dialog
    // never placed stands at the screen's corner, a place the
    // desktop would be asked for first.
    desktop_.formerPlaces.reset();
    desktop_.formerSizes.reset();
    user_.workedIn = false;
    desktop_.cornerReturns = 0;
    desktop_.frameLooked = false;
    if (centre && !Headless()) {
        QList<QPoint> former{w->geometry().topLeft()};
        if (w->windowHandle() && w->windowHandle()->position() != w->geometry().topLeft())
            former.append(w->windowHandle()->position());
        desktop_.formerPlaces = former;
        QList<QSize> formerSizes{w->size()};
        // (Its window may have been made at a size the dialog had before it
        // was fitted: the desktop's report of it, coming late, is passing.)
        if (w->windowHandle() && w->windowHandle()->size() != w->size())
            formerSizes.append(w->windowHandle()->size());
        desktop_.formerSizes = formerSizes;
    }
    if (centre)
        CentreOverOwner();
    Fit(HasGivenSize());
    if (centre) {
        CentreOverOwner();
        desktop_.awaitingPlace = !Headless();
    }
    if (opensMaximised) {
        asked_.restoredGeometry = w->geometry();
        // Without a desktop it takes the screen's available area at once.
        if (Headless())
            w->resize(AvailableFor(w));
        // A desktop that never maximises (i3) would leave the window marked
        // maximised at its restored size: it fills the area itself once the
        // desktop has framed it (FillAreaUnmaximised).
        if (Headless() || DesktopMaximises())
            w->setWindowState(w->windowState() | maximised);
    }
    if (!Headless())
        LookSoon();
}

void WindowPlacement::Moved(bool byDesktop)
{
    QWidget* w = window_;
    LookAgainAtRestoredFrame();
    // The desktop has framed the shown dialog: it no longer maps it.
    if (desktop_.awaitingPlace)
        SettleCentred();
    if (byDesktop) {
        // A place the desktop reports for a dialog centred as it showed: an
        // old one passing, or the user's.
        if (desktop_.formerPlaces)
            TakeReportedPlace();
        ReturnFromCorner();
    } else {
        // Every place the program gives a window keeps its frame inside the
        // screen's available area: a desktop that leaves windows where the
        // program puts them would show it cut.
        KeepFrameOnScreen();
        CentreDialogsOverMovedOwner(w);
    }
    // A desktop that answers another program's request to move a window
    // may keep only the window inside the available area, its frame a
    // border past the edge: the frame goes inside too. (A window the
    // user drags partly off the screen takes its content along, and
    // stays where the user leaves it.) The place is looked at again a
    // moment later: while it maps a window, a desktop may report passing
    // places before the one it gives (the window at the screen's corner,
    // its frame past it).
    if (byDesktop && !IsMaximised(w) && (!FrameKnown(w) || OnlyFrameOffScreen(w)))
        LookSoon();
    // The desktop has framed or placed a window: dialogs centred over it
    // before it stood there follow it.
    if (byDesktop && FrameKnown(w))
        CentreDialogsOverPlacedOwner(w, true);
    // The desktop has framed a window fitted with another frame, as it
    // places it: the window takes the room the other frame kept from it.
    RefitToKnownFrame();
}

void WindowPlacement::Resized(bool byDesktop, QSize oldSize)
{
    QWidget* w = window_;
    LookAgainAtRestoredFrame();
    // The desktop has framed the shown dialog: it no longer maps it.
    if (desktop_.awaitingPlace)
        SettleCentred();
    // The program's own resizing comes as it asks; the desktop's, when the
    // user drags the window's frame, comes from outside.
    if (!byDesktop) {
        asked_.size = w->size();
        // (A dialog centred as it shows notes the size it leaves among its former ones.)
        if (desktop_.formerSizes && oldSize.isValid() && !desktop_.formerSizes->contains(oldSize))
            desktop_.formerSizes->append(oldSize);
    }
    // A size the desktop reports for a dialog centred as it showed: an
    // old one passing, or the desktop's or the user's.
    if (byDesktop && desktop_.formerSizes)
        TakeReportedSize();
    if (!byDesktop) {
        // A dialog that sizes itself as it shows, after it was centred (a
        // message box fits its text to its width then), is centred again at
        // the size it shows at, before the desktop maps it.
        if (asked_.centred && w->isVisible() && w->windowHandle() && !w->windowHandle()->isVisible())
            CentreOverOwner();
        // One that grows after the desktop placed it (an open dialogue
        // widened for its longest names) stays centred over its owner,
        // where it still stands where the program centred it: grown from
        // its corner, it would reach out to one side only.
        else if (StandsCentred() && oldSize.isValid() && oldSize != w->size())
            CentreAgain();
        // Every size the program gives a window (a window widened for its
        // pictures after it showed) keeps its frame inside the screen's
        // available area.
        KeepFrameOnScreen();
        CentreDialogsOverMovedOwner(w);
    }
    // The desktop has framed a window: dialogs centred over it before it
    // stood there follow it.
    if (byDesktop && FrameKnown(w))
        CentreDialogsOverPlacedOwner(w, false);
    // The desktop has framed a window fitted with another frame: the window
    // takes the room the other frame kept from it.
    RefitToKnownFrame();
}

void WindowPlacement::StateChanged(bool restored)
{
    desktop_.restoreFrame.reset();
    if (!restored) {
        MaximisedWhileShown();
        return;
    }
    // A desktop that offers no maximise for the window (jwm, for a dialog)
    // takes it out of the maximised state the program asked for as it maps it.
    if (FillAreaUnmaximised())
        return;
    // The user restored a maximised window (by the desktop's button or by a
    // double click on its title): it is looked at once the desktop has given
    // it its restored size.
    LookAtRestoredSoon();
}

// A window maximised while it is shown, on a desktop that never maximises a
// window (i3): the desktop leaves it at its size, marked maximised all the
// same, and nothing would fill the area. It is taken out of the maximised
// state and fills the area itself, as a window that opens maximised there.
void WindowPlacement::MaximisedWhileShown()
{
    QWidget* w = window_;
    if (!IsMaximised(w) || !w->isVisible() || !asked_.fitted || Headless() || DesktopMaximises())
        return;
    asked_.maximised = true;
    asked_.restoredGeometry = w->geometry();
    // (After the state change has been delivered: the toolkit is still telling it.)
    QTimer::singleShot(0, w, [this] {
        QWidget* window = window_;
        const Qt::WindowStates maximised = window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
        if (!maximised || !window->isVisible())
            return;
        window->setWindowState(window->windowState() & ~maximised);
        if (!FillAreaUnmaximised())
            LookSoon();
    });
}

// A window the program asked to show maximised that the desktop shows
// otherwise, offering no maximise for it (jwm, for a dialog), fills the
// screen's available area itself, its frame as large as the area: the image
// editor's and the mock-up's pictures take the whole screen as where the
// desktop maximises them. False where the window is not such a one, or the
// desktop has yet to frame it.
bool WindowPlacement::FillAreaUnmaximised()
{
    QWidget* window = window_;
    if (!asked_.maximised || IsMaximised(window) || Headless() || !window->isVisible() || !FrameKnown(window) ||
        OffersMaximise(window))
        return false;
    window->resize(AvailableFor(window).expandedTo(window->minimumSize()));
    const QMargins frame = FrameMargins(window);
    const QPoint toolkitFrame = window->geometry().topLeft() - window->pos();
    MoveTo(AvailableArea(window).topLeft() + QPoint(frame.left(), frame.top()) - toolkitFrame);
    KeepFrameOnScreen();
    return true;
}

// A window of fixed size tells the desktop a least and a largest size alike,
// in steps of the toolkit's point (2 pixels at 150 % and at 200 %). jwm takes
// a window of fixed size whose size counted in those steps covers the screen
// for one asking to be full screen: it shows it so, without its frame, over
// the task bar and the window beneath, and it cannot be moved (Save PDF File
// and Print Chart Document at 200 %, or at 150 % at 12 pt). Until the desktop
// has shown such a window it is told a largest size a point higher.
void WindowPlacement::Mapping()
{
    QWindow* handle = window_->windowHandle();
    const qreal ratio = window_->devicePixelRatioF();
    const int step = std::max(qRound(ratio), 1);
    const QScreen* screen = window_->screen();
    if (!handle || Headless() || step == 1 || !screen || window_->minimumSize() != window_->maximumSize())
        return;
    const QSize pixels = window_->size() * ratio;
    const QSize root = screen->virtualGeometry().size() * ratio;
    if (pixels.width() * step < root.width() || pixels.height() * step < root.height())
        return;
    asked_.hintsLoosened = true;
    handle->setMaximumSize(window_->maximumSize() + QSize(0, 1));
}

void WindowPlacement::Exposed()
{
    // The desktop has shown the window: a window of fixed size tells its
    // size hints as they are (Mapping).
    if (asked_.hintsLoosened) {
        asked_.hintsLoosened = false;
        if (QWindow* handle = window_->windowHandle())
            handle->setMaximumSize(window_->maximumSize());
    }
    // The desktop shows a window it has framed and placed: a dialog
    // centred as it showed is looked at where it stands.
    if (desktop_.awaitingPlace)
        SettleCentred();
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
void WindowPlacement::PropertyNoticed()
{
    if (desktop_.restoreFrame)
        QTimer::singleShot(0, window_, [this] { LookAgainAtRestoredFrame(); });
    // A window the room held back with a guessed frame takes the room
    // the frame told now leaves, though no move or resize follows it.
    if (asked_.frameThatHeldBack)
        QTimer::singleShot(0, window_, [this] { RefitToKnownFrame(); });
}

// The desktop answers each request for a size with the size it gives. One
// that keeps the size the window had (fluxbox now and then, while it maps a
// window on a busy machine; a desktop that read the window's size hints as
// they stood a moment before) answers with that size, and the toolkit tells
// the window of a size only where it differs from the last the desktop
// reported: the window takes itself for the size the program gave it while
// it shows smaller, its last controls cut off (the conversion dialog's OK
// and Cancel 22 px below its bottom edge under fluxbox at 175 %).
bool WindowPlacement::KeptOtherSize() const
{
    const QWidget* w = window_;
    if (Headless() || !w->isVisible() || !w->windowHandle() || IsMaximised(w) ||
        (w->windowState() & Qt::WindowMinimized))
        return false;
    // (The window's handle holds the size the desktop last told, until the
    // program asks for another.)
    const QSize told = w->windowHandle()->geometry().size();
    // (A desktop scaled by a fraction may give a pixel less than asked for.)
    const qreal ratio = w->devicePixelRatioF();
    const int rounding = ratio == std::floor(ratio) ? 0 : 1;
    return std::abs(told.width() - w->width()) > rounding || std::abs(told.height() - w->height()) > rounding;
}

// A moment after the desktop's answer, a window the desktop still keeps at
// another size asks for its size again, a few times at most: a desktop that
// refused it in passing gives it now. (An answer to an older request that
// comes late is followed by the answer to the last.)
void WindowPlacement::LookAtKeptSize()
{
    desktop_.keptSizeLookDue = false;
    if (!KeptOtherSize()) {
        desktop_.sizeAskedAgain = 0;
        return;
    }
    if (desktop_.sizeAskedAgain >= 3)
        return;
    ++desktop_.sizeAskedAgain;
    window_->windowHandle()->resize(window_->size());
}

void WindowPlacement::ConfigureNoticed()
{
    // (Looked at once the toolkit has taken the notice in.)
    QTimer::singleShot(0, window_, [this] {
        if (!KeptOtherSize()) {
            desktop_.sizeAskedAgain = 0;
            return;
        }
        if (desktop_.keptSizeLookDue)
            return;
        desktop_.keptSizeLookDue = true;
        QTimer::singleShot(250, window_, [this] { LookAtKeptSize(); });
    });
}

void WindowPlacement::UserWorkedIn()
{
    if (asked_.centred)
        user_.workedIn = true;
}

void KeepFrameOnScreen(QWidget* window)
{
    if (window->isWindow())
        WindowPlacement::Of(window).KeepFrameOnScreen();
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

bool GrowsToContent(const QWidget* window)
{
    const WindowPlacement* placement = WindowPlacement::Find(window);
    return placement && placement->Fitted() && placement->HasGivenSize() &&
           !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

GivenPlace WindowPlacement::Given() const
{
    GivenPlace place;
    place.geometry = window_->geometry();
    place.given = GrowsToContent(window_);
    place.frameThatHeldBack = asked_.frameThatHeldBack;
    place.neededWhenHeldBack = asked_.neededWhenHeldBack;
    return place;
}

void WindowPlacement::GiveBack(const GivenPlace& place)
{
    if (!place.given || !GrowsToContent(window_))
        return;
    // (Nor does a frame the desktop tells later grow it again for the room
    // the chart's content lacked.)
    asked_.frameThatHeldBack = place.frameThatHeldBack;
    asked_.neededWhenHeldBack = place.neededWhenHeldBack;
    if (window_->geometry() == place.geometry)
        return;
    window_->setGeometry(place.geometry);
    KeepFrameOnScreen();
    asked_.size = window_->size();
}

GivenPlace PlaceGiven(const QWidget* window)
{
    const WindowPlacement* placement = WindowPlacement::Find(window);
    return placement ? placement->Given() : GivenPlace();
}

void GiveBackPlace(QWidget* window, const GivenPlace& place)
{
    if (WindowPlacement* placement = WindowPlacement::Find(window))
        placement->GiveBack(place);
}

void GrowWindowToContent(QWidget* window)
{
    if (GrowsToContent(window))
        WindowPlacement::Of(window).Fit(true);
}

bool AwaitsDesktopPlace(const QWidget* window)
{
    const WindowPlacement* placement = WindowPlacement::Find(window);
    return placement && placement->AwaitingPlace();
}

bool FrameLookedAt(const QWidget* window)
{
    const WindowPlacement* placement = WindowPlacement::Find(window);
    return placement && placement->FrameLooked();
}

bool RestoreLookedAt(const QWidget* window)
{
    const WindowPlacement* placement = WindowPlacement::Find(window);
    return placement && placement->RestoreLooked();
}

} // namespace platform
