/*
 * Sets a font on a control twice, as its font and as a style sheet of its own built from the same
 * values.
 */
#include "platform/OwnFont.h"

#include <QFont>
#include <QString>
#include <QWidget>

namespace platform {

void SetOwnFont(QWidget* control, const QFont& font)
{
    control->setFont(font);
    // A font sized in points reports -1 as its pixel size, so the unit it was set in is the one
    // written.
    const QString size = font.pixelSize() > 0 ? QString::number(font.pixelSize()) + "px"
                                              : QString::number(font.pointSizeF()) + "pt";
    control->setStyleSheet(QString("* { font-family: \"%1\"; font-size: %2; font-weight: %3; font-style: %4; }")
                               .arg(font.family(), size, font.bold() ? "bold" : "normal",
                                    font.italic() ? "italic" : "normal"));
}

} // namespace platform
