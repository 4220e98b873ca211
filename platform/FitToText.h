#pragma once
// Growing the controls of a window so that every caption shows whole in the desktop's
// font. (Where windows stand and what size they take: WindowPlacement.)
#include "platform/WindowPlacement.h"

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
