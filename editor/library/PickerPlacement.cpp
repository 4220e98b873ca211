#include "editor/library/PickerPlacement.h"
#include "platform/ScreenRoom.h"
#include <QWidget>

QPoint PickerPosition(const QRect& buttonOnScreen, const QSize& picker, int areaBottom)
{
    const int left = buttonOnScreen.left() + buttonOnScreen.width() + 5;
    int top = buttonOnScreen.top() - picker.height() / 2;
    if (top + picker.height() > areaBottom)
        top = areaBottom - picker.height() - 10;
    return {left, top};
}

void PlacePickerBeside(QWidget& picker, const QWidget& button)
{
    const QRect onScreen(button.mapToGlobal(QPoint(0, 0)), button.size());
    // The picker stays above the bottom of the screen's available area (a
    // task bar along the bottom stays clear), its frame counted as the
    // button's window has one: the picker has none yet.
    const QRect area = platform::placement::AvailableArea(button.window());
    const QMargins frame = platform::placement::FrameMargins(button.window());
    const int bottom = area.isEmpty() ? onScreen.bottom() + picker.height() : area.bottom() + 1 - frame.top() - frame.bottom();
    picker.move(PickerPosition(onScreen, picker.size(), bottom));
}
