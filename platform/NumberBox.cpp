#include "platform/NumberBox.h"
#include "platform/Dialogs.h"

namespace platform {

NumberBox::NumberBox(const QString& what, QWidget* parent) : QSpinBox(parent), what_(what) {}

QString NumberBox::RangeText() const
{
    return QStringLiteral("The %1 is a whole number from %2 to %3.").arg(what_).arg(minimum()).arg(maximum());
}

QValidator::State NumberBox::validate(QString& text, int& pos) const
{
    const QValidator::State state = QSpinBox::validate(text, pos);
    if (state != QValidator::Invalid || telling_ || isReadOnly())
        return state;
    // Digits the box refuses make a number past its range: the key is
    // refused, and the user told why.
    QString number = text;
    if (number.startsWith(prefix()))
        number.remove(0, prefix().size());
    if (number.endsWith(suffix()))
        number.chop(suffix().size());
    number = number.trimmed();
    bool digits = !number.isEmpty();
    for (qsizetype i = 0; i < number.size(); ++i)
        digits = digits &&
                 (number[i].isDigit() || (i == 0 && number.size() > 1 && (number[i] == '-' || number[i] == '+')));
    if (digits) {
        telling_ = true;
        MessageBox(RangeText(), "Warning", MB_OK | MB_ICONWARNING);
        telling_ = false;
    }
    return state;
}

}   // namespace platform
