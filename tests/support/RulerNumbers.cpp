#include "tests/support/RulerNumbers.h"
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <algorithm>

double TopRulerNumberHeight(QWidget* ruler)
{
    const QImage shown = ruler->grab().toImage();
    const double ratio = shown.devicePixelRatio();
    const int above = int((ruler->height() - 10) * ratio);
    int top = above, bottom = -1;
    for (int y = 0; y < above && y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qGray(shown.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return bottom < top ? 0.0 : (bottom - top + 1) / ratio;
}

int DesktopDigitHeight(const QWidget* ruler)
{
    return QFontMetrics(ruler->font()).tightBoundingRect("0123456789").height();
}
