#pragma once
// Rules that make every window's mouse and keyboard input do what the user
// meant and only that, kept once for the whole application rather than window
// by window. Each installs itself once; the application object installs them
// all as it starts.
#include <QString>

class QMouseEvent;

namespace platform {

// A combo box, spin box or slider takes the wheel only when it has the focus
// (a click or Tab gives it); otherwise the wheel passes on to the page or list
// that holds it, so scrolling a page past a box never changes its value. The
// wheel itself no longer gives such a box the focus.
void WheelOnlyToFocusedBoxes();

// A drag lasts while the left button that began it is held: when a menu opens
// over it, or its window loses the mouse and the keyboard to another, the view
// of the program's own that the button was pressed on is told the button was
// released (and not told again when the user lets go), so that no view goes
// on panning or drawing with no button held. The views themselves drag with
// the left button only.
void EndDragsWithTheGrab();
// Whether a release is the one the rule above sends to end a drag: the end of
// the drag, never a click (the user's button may still be down, or was let
// go elsewhere).
bool EndsADrag(const QMouseEvent& release);

// The Menu key and Shift+F10 open the pop-up menu a right click opens: the
// one of the control with the focus (or of its first parent with one), at
// its text cursor or current item; else the one of the window's view (a
// picture, a page) under the pointer, else of its largest view, where the
// pointer stands over it or amid the part of it in sight.
void OpenPopupMenusByKey();

// Every menu of every window, and every item in it, has an Alt letter of its
// own: an item made without one gets the first letter of its caption that no
// other item of its menu (or menu bar) uses yet, as it is shown. In a menu
// whose captions hold fewer letters than it has items, the items left over
// share the letter of their caption fewest items hold (pressed, it goes from
// one to the next, and Enter chooses).
void GiveMenusAltLetters();

// A caption without the mark of its Alt letter ("&&", a shown "&", stays).
QString WithoutAltLetter(const QString& caption);

} // namespace platform
