#include "editor/library/PickerPlacement.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QPoint PickerPosition(const QRect& buttonOnScreen, const QSize& picker, int screenHeight)
{
    const int left = buttonOnScreen.left() + buttonOnScreen.width() + 5;
    int top = buttonOnScreen.top() - picker.height() / 2;
    if (top + picker.height() > screenHeight)
        top = screenHeight - picker.height() - 10;
    return {left, top};
}

void PlacePickerBeside(QWidget& picker, const QWidget& button)
{
    const QRect onScreen(button.mapToGlobal(QPoint(0, 0)), button.size());
    const QScreen* screen = button.screen() ? button.screen() : QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().bottom() + 1 : onScreen.bottom() + picker.height();
    picker.move(PickerPosition(onScreen, picker.size(), screenHeight));
}
