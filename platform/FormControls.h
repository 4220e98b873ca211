#pragma once
// Small helpers of the dialogs that place their controls at fixed positions,
// as they were designed, and of the menus built item by item.
#include <QPointF>
#include <QString>
#include <initializer_list>

class QAction;
class QComboBox;
class QIcon;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace forms {

// A label at (x, y): as wide as its text, or `width` wide when one is given.
QLabel* Caption(QWidget* parent, const QString& text, int x, int y, int width = -1);

QLineEdit* Edit(QWidget* parent, int x, int y, int width, const QString& text = QString());

QPushButton* Button(QWidget* parent, const QString& text, int x, int y, int width, int height = 25);

// A menu item; its data is the help context shown for it.
QAction* Item(QMenu* menu, const QString& caption, int helpContext, const QString& hint = QString());

// A menu item with an optional shortcut ("Ctrl+Z").
QAction* Item(QMenu* menu, const QString& caption, const char* shortcut = nullptr);

// Shows `text` in a box that takes at most its maxLength() characters: a
// longer text shows as much of it as leaves room for "…" (whole letters,
// with their marks), and the whole text as the box's tip; one that fits shows
// whole, with `tip`. What the box shows.
QString ShowInBox(QLineEdit* box, const QString& text, const QString& tip = QString());

// Whether the point `at` of `window` lies over one of `areas` (a column of
// controls, a list) or a control inside one: a mouse wheel turned there
// scrolls it, and one it leaves at its end is no turn for the window.
bool PointerOver(const QWidget* window, QPointF at, std::initializer_list<const QWidget*> areas);

// The picture beside every "What's This?" item: a question mark in a blue disc.
QIcon WhatsThisPicture();

// Selects the list's entry `index`; no entry when the index is outside the list.
void SelectIndex(QComboBox* list, int index);

} // namespace forms
