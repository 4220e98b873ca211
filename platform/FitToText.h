#pragma once
// Growing the controls of a window so that every caption shows whole in the desktop's
// font.
#include <QSize>

class QWidget;

namespace platform {

// Forms place their controls at fixed positions designed for one small font.
// On a desktop whose font is larger, every caption must still show whole, the
// way the class library's auto-sized labels did: each text-bearing control
// grows to what its text needs in its own font, the controls to its right or
// below move along when it would now cover them, panels and group boxes grow
// to hold their controls, and the window grows to hold its content, never
// beyond the screen's available area, frame included. Positions are otherwise
// kept. A maximised window keeps the size the desktop gives it.
void FitFormToText(QWidget* window);

// The size a control needs to show its text whole in its own font (its own
// size where it needs no more, or where it holds no text).
QSize TextNeeds(const QWidget* control);

// The gap a caption keeps from the value or field on its right: a space of
// its font (nearer, the two read as one phrase), and 4 pixels at the least.
int CaptionGap(const QWidget* caption);

// The largest size the window may take on its screen: the available area
// less the frame the desktop puts around it (known once a window has shown;
// before, another window's frame stands for it). A form that asks it to size
// itself before it shows finds its controls polished, in the fonts a style
// sheet gives them.
QSize RoomForWindow(const QWidget* window);

// A page for the controls of a hand-placed window, of the window's size as
// designed, that scrolls inside the window only where the screen is too small
// to show the window whole (a small screen, a large font, a scaled desktop):
// elsewhere the window opens as large as the whole page.
QWidget* ScrollingPage(QWidget* window);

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

// Watches every window of the application: fits it just before it shows,
// and again, inside the size it has, when one of its captions changes, a
// hidden control appears or the form's own code places a control anew. A
// window is never resized by these refits. A window that opens maximised
// gets, before the desktop maximises it, the size and place the user gets by
// restoring it (its content's size inside the room); a window the user
// restores comes back to them wherever the desktop left it too large or its
// frame past the screen's edge.
void FitWindowsToTextWhenShown();

} // namespace platform
