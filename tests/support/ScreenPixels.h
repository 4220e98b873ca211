#pragma once
// Where a window stands in the screen's own pixels, as the window manager
// framed it: at a desktop scale of a fraction, the window's place and the
// screen's room as the toolkit gives them are rounded to whole points and
// may hide a frame reaching a pixel past the room.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <optional>

class QWidget;

struct ScreenPixels {
    QRect Window;   // the window's own content
    QRect Frame;    // the window with the frame the window manager draws around it
    QRect Area;     // the screen's room for windows (without panels and task bars)
};

// The frame and the room in the screen's pixels; empty rectangles where the
// windows are not on an X server.
ScreenPixels InScreenPixels(const QWidget& window);

// The screen's room for windows in the toolkit's points: the room the X
// server tells (a desktop's work area, or what its docks' struts leave where
// it tells none, as i3 does), its edges rounded inward; the toolkit's
// available area where the windows are not on an X server.
QRect RoomInPoints(const QWidget& window);

// Asks the window manager to move the window's content to `topLeft` in the
// screen's pixels, as another program (a window tool, a script) asks it.
void AskToMove(const QWidget& window, QPoint topLeft);

// Asks the window manager to place the window's content at `topLeft` with
// `size` in the screen's pixels, as the user does dragging its frame.
void AskToPlace(const QWidget& window, QPoint topLeft, QSize size);

// Tells the program, as a window manager does while it maps a window, that
// the window's content stands at `topLeft` in the screen's pixels, at its
// size (or at `size`), without moving or sizing it: a place reported in passing.
void ReportPassingPlace(const QWidget& window, QPoint topLeft, QSize size = QSize());

// Holds the window manager back, or lets it go on: while it is held the X
// server serves this program alone, and the manager's answers to the
// program's requests wait (as on a busy machine).
void HoldWindowManager(bool held);

// Tells the window manager, as the window's own size hints, that the
// window's content may be at most `size` in the screen's pixels, until the
// program gives its hints again (the toolkit does so with every place and
// size it asks for): a window manager that reads them then keeps the window
// at most that size, whatever size the program asks for meanwhile.
void LimitSizeHints(const QWidget& window, QSize size);

// Asks the window manager to maximise the window or to take it out of its
// maximised state, as the buttons of its title bar do.
void AskToMaximise(const QWidget& window, bool maximised);
void AskToRestore(const QWidget& window);

// Whether the window manager offers to maximise the window and to restore it
// (a button of its title bar, a double click on its title); true where the
// windows are not on an X server.
bool OffersMaximise(const QWidget& window);
// The actions the window manager lists for the window ("_NET_WM_ACTION_CLOSE",
// …); none where the windows are not on an X server or it lists none.
std::optional<QStringList> AllowedActions(const QWidget& window);
// Asks the window manager to close the window, as a pager's close does and
// as its title bar's close button does.
void AskToClose(const QWidget& window);

// Whether the X server shows `upper`'s frame over `lower`'s (as the window
// manager stacked them); none where the windows are not on an X server.
std::optional<bool> StackedOver(const QWidget& upper, const QWidget& lower);
