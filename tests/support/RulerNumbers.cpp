/*
 * Measures ruler digits in two ways: as painted, by scanning a grab of the widget column by column
 * for the shortest number, and as the widget's font would draw them.
 */
#include "tests/support/RulerNumbers.h"
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <climits>

double SmallestTopRulerNumberHeight(QWidget* ruler)
{
    const QImage shown = ruler->grab().toImage();
    const double ratio = shown.devicePixelRatio();
    // Leaves out the lowest 10 logical pixels; the grab is in device pixels, so height 40 at ratio
    // 2 gives 60 rows.
    const int above = std::min(int((ruler->height() - 10) * ratio), shown.height());
    // Digits of one number stand closer than this; numbers stand further apart.
    const int gap = int(4 * ratio);
    int smallest = INT_MAX;
    int top = INT_MAX, bottom = -1, blank = 0;
    const auto endNumber = [&] {
        if (bottom >= top)
            smallest = std::min(smallest, bottom - top + 1);
        top = INT_MAX;
        bottom = -1;
    };
    for (int x = 0; x < shown.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < above; ++y)
            if (qGray(shown.pixel(x, y)) < 128) {
                // Here blank still counts the empty columns just before this one: at ratio 2 the
                // gap is 8, so nine of them part two numbers.
                if (!ink && blank > gap)
                    endNumber();
                ink = true;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        blank = ink ? 0 : blank + 1;
    }
    endNumber();
    // Back to logical pixels, or 0 when nothing dark was found.
    return smallest == INT_MAX ? 0.0 : smallest / ratio;
}

int DesktopDigitHeight(const QWidget* ruler)
{
    return QFontMetrics(ruler->font()).tightBoundingRect("0123456789").height();
}
