#pragma once
// Input as the user gives it: mouse presses and releases on list rows, keys
// typed into boxes, Enter, the mouse resting on a control for its tip.
#include <QPoint>
#include <QString>

class QAction;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QWidget;

// Shows a window as the user sees it (the scripted responder never runs a
// modal form) and waits until it is on the screen.
void ShowForInput(QWidget* window);
// The centre of the row of that text, scrolled into view; fails the test when there is none.
QPoint RowCentre(QListWidget* list, const QString& text);
// The mouse pressed and released over the row of that text.
void ClickRow(QListWidget* list, const QString& text);
// Replaces what the box holds by typing, key by key.
void TypeInto(QLineEdit* box, const QString& text);
// Puts the text on the clipboard and pastes it with Ctrl+V where the box's cursor stands.
void PasteInto(QLineEdit* box, const QString& text);
// The text committed into the box by an input method, as one piece.
void CommitInto(QLineEdit* box, const QString& text);
void PressEnter(QWidget* widget);
// The tip the widget shows while the mouse rests on it, greyed or not; empty when none shows.
QString HoverTip(QWidget* widget);
// The tip window on the screen (a tool tip or a control's own tip), or null.
QWidget* ShownTip();
// Its text; empty when none shows.
QString ShownTipText();
// Turns the mouse wheel `notches` notches (< 0: towards the user) over the
// middle of `over`, as `window` gets the turns once the control under the
// pointer has left them (a list or a column of controls at its end).
void WheelPassedOn(QWidget& window, const QWidget* over, int notches);
// Turns the wheel one notch (`delta` 120 away from the user, -120 towards)
// at `at` in `window`, as the desktop's wheel arrives: to the control under
// the pointer, then its parents while they leave it, giving the focus on the
// way as the controls' focus rules say.
void WheelFromTheDesktop(QWidget& window, QPoint at, int delta);
// The menu command at a path of captions such as "File|Save Project File",
// each menu opened on the way so that it sets its items' states as it does
// for the user; null when a caption is missing.
QAction* MenuCommand(QMainWindow& window, const QString& path);
