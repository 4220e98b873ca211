#pragma once
// Where the library pickers open: beside the tool panel button that opens
// them, 5 pixels to its right, their middle level with the button's top,
// moved up when they would pass the bottom of the screen's available area.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

QPoint PickerPosition(const QRect& buttonOnScreen, const QSize& picker, int areaBottom);
// Moves `picker` beside `button` on the screen that shows the button.
void PlacePickerBeside(QWidget& picker, const QWidget& button);
