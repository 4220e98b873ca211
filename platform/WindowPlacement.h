#pragma once
// Where each window of the application stands and what size it has.
//
// The rule: a window opens as large as its content where the screen has
// room, a dialog centred over the window it belongs to; every place and size
// the program gives a window keeps its frame inside the screen's available
// area; a window keeps the size it has while the user works in it, and a
// place or size the user gives it is the user's. The desktop's window
// manager answers the program's requests in its own time and its own way:
// each window has one WindowPlacement that holds what the program asked for,
// what the desktop last reported and what the user did, and whose methods
// are the rule's steps. Each event of the window (WindowWatcher hands them
// over) comes to one method, where each desktop's way of answering is a case
// of its own.
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace platform {

// Moves a window the program placed whose frame (as the desktop puts it
// around the window) reaches past the screen's available area back inside it.
// Every place and size the program gives a window passes it, as the window
// shows and later (FitWindowsToTextWhenShown watches for them): no desktop
// need pull a window back onto the screen.
void KeepFrameOnScreen(QWidget* window);

// Whether the desktop has told the frame it put around the window (a frame
// it is still drawing, measured with sides of less than nothing, is none yet).
bool FrameKnown(const QWidget* window);

// The window a dialog about to open belongs to: the modal dialog in use (a
// box it asks for opens over it), else the active window, else, in the moment
// after a modal dialog closed and before the desktop activates the window
// beneath, the main window (another window that shows where there is none).
// Null only when no window shows.
QWidget* OwnerOfNewDialog();

// A chart arrived in the window: where the window still has the size the
// program gave it (the user has not resized or maximised it), it grows to
// show every control and picture, as at its first showing, where the screen
// has room.
void GrowWindowToContent(QWidget* window);
// Whether GrowWindowToContent grows the window: it has shown, and it has the
// size the program gave it, neither maximised nor sized by the user.
bool GrowsToContent(const QWidget* window);

// The place and size the program gave a window, taken before a command that
// may grow it for the chart it brings (GrowWindowToContent).
struct GivenPlace {
    QRect geometry;
    // The window had the size the program gave it (neither maximised nor
    // sized by the user): only such a window is given its place back.
    bool given = false;
    // The room that held it back then (WindowPlacement::Fit).
    std::optional<QMargins> frameThatHeldBack;
    QSize neededWhenHeldBack;
};
GivenPlace PlaceGiven(const QWidget* window);
// A command given up (its chart not kept) gives the window back the place
// and size it had before it, where it still has the size the program gave
// it: the window does not stay grown for a chart it no longer shows.
void GiveBackPlace(QWidget* window, const GivenPlace& place);

// What the program has made of the desktop's reports so far (a test waits on
// them before it looks at where the window stands):
// a dialog centred as it shows still awaits the desktop's frame and place;
bool AwaitsDesktopPlace(const QWidget* window);
// the program has looked at the frame the desktop gave the window since it showed;
bool FrameLookedAt(const QWidget* window);
// the program has looked at the size and place the desktop restored the window to.
bool RestoreLookedAt(const QWidget* window);

class WindowPlacement {
public:
    // The placement of a top-level window, made as the program first looks at it.
    static WindowPlacement& Of(QWidget* window);
    // The placement of a window, or null where the program has yet to look at it.
    static WindowPlacement* Find(const QWidget* window);

    // The steps of the rule.

    // The window shows (Show event): it is fitted to its content, a dialog
    // centred over its owner, and one that opens maximised first gets the
    // size and place the user gets by restoring it.
    void Showing();
    // The window shows next where it stands, not centred over its owner
    // (a window handed from one owner to another keeps its place).
    void KeepPlaceAtNextShowing() { asked_.keepPlace = true; }
    // Fits the window's controls; with `showAll` the window grows to its
    // content where the screen has room, otherwise it keeps its size.
    void Fit(bool showAll);
    // Keeps the frame of a window the program placed inside the available area.
    void KeepFrameOnScreen();
    // Centres a dialog over the window it belongs to (the screen without one),
    // frames side by side, and keeps its frame on the screen.
    void CentreOverOwner();
    // Whether the window still has the size the program gave it.
    bool HasGivenSize() const;
    // Whether it has been fitted for its first showing.
    bool Fitted() const { return asked_.fitted; }

    // What the program and the desktop report of the window (its events).

    // A Move event: by the program's request, or `byDesktop` (the desktop's
    // answer, or the user's dragging).
    void Moved(bool byDesktop);
    // A Resize event from `oldSize`, as for Moved.
    void Resized(bool byDesktop, QSize oldSize);
    // The desktop changed the window's state; `restored` where it (for the
    // user) took a maximised window out of that state.
    void StateChanged(bool restored);
    // The toolkit is about to tell the desktop the window's size hints and
    // show it (the Show event of its QWindow, after the widget's own).
    void Mapping();
    // The desktop shows the window (Expose event).
    void Exposed();
    // The desktop changed a property of the window: maybe the frame it draws.
    void PropertyNoticed();
    // The desktop answered a request for the window's place or size (or
    // placed it of its own accord), whether or not the toolkit turns its
    // notice into an event.
    void ConfigureNoticed();
    // The user clicked or typed in the window.
    void UserWorkedIn();

    // The dialogs centred over `owner` before the desktop placed it follow it
    // where the desktop framed and (where it `moved` it) placed it.
    static void CentreDialogsOverPlacedOwner(const QWidget* owner, bool moved);
    // The program moved or sized `owner`: the dialogs centred over it that
    // stand where the program centred them follow it.
    static void CentreDialogsOverMovedOwner(const QWidget* owner);

    // What the program gave the window, and giving it back (GiveBackPlace).
    GivenPlace Given() const;
    void GiveBack(const GivenPlace& place);

    bool AwaitingPlace() const { return desktop_.awaitingPlace; }
    bool FrameLooked() const { return desktop_.frameLooked; }
    bool RestoreLooked() const { return desktop_.restoreLooked; }

    explicit WindowPlacement(QWidget* window) : window_(window) {}

private:
    void MoveTo(QPoint to);
    bool Placed() const;
    QPoint InsideArea(QPoint at, QSize size) const;
    void ResizeInside(QSize size);
    bool StandsCentred() const;
    QPoint CentredPlace(QSize size) const;
    void NoteFrameThatHeldBack();
    void RefitToKnownFrame();
    void CentreAgain();
    bool SettleCentred();
    void TakeReportedPlace();
    void TakeReportedSize();
    void ReturnFromCorner();
    void LookSoon(int tries = 8, int unshown = 240);
    void LookAtRestored();
    void LookAgainAtRestoredFrame();
    bool AskAgainForHeldSize();
    void LookAtRestoredSoon(QSize maximised = {}, int tries = 8);
    void CountSizeStepsFromNothing();
    bool KeptOtherSize() const;
    void LookAtKeptSize();
    bool FillAreaUnmaximised();
    void MaximisedWhileShown();

    QWidget* window_;

    // What the program asked for.
    struct Asked {
        // Fitted for its first showing.
        bool fitted = false;
        // The size the program last gave the window; another size is the user's.
        std::optional<QSize> size;
        // A dialog the program centres over its owner each time it shows.
        bool centred = false;
        // Shows next where it stands.
        bool keepPlace = false;
        // Where the program last centred the dialog.
        std::optional<QPoint> centredAt;
        // Where the dialog was centred over an owner that the desktop had yet to place.
        std::optional<QPoint> centredBeforeOwnerPlaced;
        // The frame the window was last grown to its content with where the
        // screen's room, counted with that frame, kept it smaller.
        std::optional<QMargins> frameThatHeldBack;
        // What the window's content needed then, before the room kept it
        // smaller (a window may narrow its content to the room it gets).
        QSize neededWhenHeldBack;
        // The place and size a window opened maximised takes when the user restores it.
        QRect restoredGeometry;
        // The window showed last maximised by the program's request.
        bool maximised = false;
        // The size hints the desktop was told as it mapped the window allow
        // it a point more height than its fixed size, until it shows it (Mapping).
        bool hintsLoosened = false;
    } asked_;

    // What the desktop last reported, and what the program made of it.
    struct Reported {
        // A dialog centred as it shows, until the desktop has framed and placed
        // it: the places the desktop reports meanwhile are passing ones, not the user's.
        bool awaitingPlace = false;
        // The places a dialog centred as it shows stood at before it stood
        // centred (where it was made, where it showed last, where the program
        // put it on its way), until the user moves it: a place the desktop
        // reports among them is an old one passing, not the user's.
        std::optional<QList<QPoint>> formerPlaces;
        // The sizes a dialog centred as it shows had before the program gave
        // it the size it has (the size it was made at, or showed at last, and
        // the sizes the program gave it on its way), until the user resizes
        // it: a size the desktop reports among them is the answer to an old
        // request, passing.
        std::optional<QList<QSize>> formerSizes;
        // The program has looked, after the window showed, at the frame the
        // desktop gave it (and fitted the window to it): the window's size and
        // place are the program's last word from then on, until it shows again.
        bool frameLooked = false;
        // The program has looked at the size and place the desktop restored
        // the window to (false from the user's restoring until then).
        bool restoreLooked = false;
        // The frame a restored window had as the program looked at it.
        std::optional<QMargins> restoreFrame;
        // How often a dialog centred as it shows went back over its owner
        // from the screen's corner since it showed.
        int cornerReturns = 0;
        // A look at a size the desktop kept against the program's request is due.
        bool keptSizeLookDue = false;
        // How often the window asked again for its size since the desktop
        // last held the size the program gave it.
        int sizeAskedAgain = 0;
    } desktop_;

    // What the user did.
    struct User {
        // The user clicked or typed in the dialog since it showed: where it
        // stands from now on is the user's.
        bool workedIn = false;
    } user_;
};

} // namespace platform
