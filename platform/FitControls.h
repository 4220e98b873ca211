#pragma once
// The text-fitting half of a window's fitting, as the window placement
// (WindowPlacement) uses it: the controls grow to their texts inside the
// window, and the placement sizes the window from what they need.
#include <QSize>

class QScrollArea;
class QWidget;

namespace platform {

// What a window's controls need once fitted to their texts.
struct FittedControls {
    QSize needs;     // the room the window's own hand-placed controls take
    QSize lacking;   // what views and panels placed by layouts lack, which only a larger window gives
};

// Fits the window's controls to their texts, moving and growing them;
// with `showAll` a scrolled content counts what it would need to show whole.
FittedControls FitControls(QWidget* window, bool showAll);

// The room a scroll area's view has beside and below what the window shows
// whole of its content where the screen has room (less than nothing where the
// content reaches past the view).
QSize RoomToSpare(const QScrollArea* scroll);

// Folds the controls of a hand-placed window whose content (`content`) is
// wider than `width`: a row's wide gap closes up, or what stands right of a
// gap between columns goes below what stands left of it. Returns the size
// the folded controls need.
QSize FoldIntoWidth(QWidget* window, int width, QSize content);

// A hand-placed window that folds its own columns into the screen's room as
// it shows (its controls stacked in an order of its own): while it says so,
// the fitting leaves its columns where they stand and puts them on the
// scrolling page as they are; once it has folded them it lets the fitting
// fold what is still too wide.
void SetFoldsItself(QWidget* window, bool folds);
bool FoldsItself(const QWidget* window);

// Moves the controls of a hand-placed window onto a scrolling page of the
// size they need (`content`), where each keeps its place; false where the
// window holds no control.
bool MoveOntoScrollingPage(QWidget* window, QSize content);

} // namespace platform
