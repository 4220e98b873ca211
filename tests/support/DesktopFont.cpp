/*
 * Switches the font size of the whole application around a callback, undoing both ways of setting
 * it after each call; sizes 8 and 12 give four calls, the font before the style sheet each time.
 */
#include "tests/support/DesktopFont.h"
#include <QApplication>
#include <QFont>
#include <QString>

void SetDesktopFont(const QFont& base, int points, bool styleSheet)
{
    if (styleSheet) {
        qApp->setStyleSheet(QString("QWidget { font-size: %1pt; }").arg(points));
    } else {
        QFont desktop = base;
        desktop.setPointSize(points);
        QApplication::setFont(desktop);
    }
}

void ForEachDesktopFont(std::initializer_list<int> points, const std::function<void(int points, bool styleSheet)>& check)
{
    // Taken before the first change, so every round starts from the same font.
    const QFont font = QApplication::font();
    for (int size : points)
        for (bool styleSheet : {false, true}) {
            SetDesktopFont(font, size, styleSheet);
            check(size, styleSheet);
            qApp->setStyleSheet(QString());
            QApplication::setFont(font);
        }
}
