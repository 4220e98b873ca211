#include "platform/NumberBox.h"
#include "platform/Dialogs.h"

namespace platform {

NumberBox::NumberBox(const QString& what, QWidget* parent) : QSpinBox(parent), what_(what) {}

QString NumberBox::RangeText(int shown) const
{
    return QStringLiteral("The %1 is a whole number from %2 to %3: it is set to %4.")
        .arg(what_)
        .arg(minimum())
        .arg(maximum())
        .arg(shown);
}

QValidator::State NumberBox::validate(QString& text, int& pos) const
{
    const QValidator::State state = QSpinBox::validate(text, pos);
    if (state != QValidator::Invalid || telling_ || isReadOnly())
        return state;
    QString number = text;
    if (number.startsWith(prefix()))
        number.remove(0, prefix().size());
    if (number.endsWith(suffix()))
        number.chop(suffix().size());
    number = number.trimmed();
    const bool negative = number.startsWith('-');
    const QString digits = number.startsWith('-') || number.startsWith('+') ? number.mid(1) : number;
    if (digits.isEmpty())
        return state;
    for (const QChar c : digits)
        if (c < '0' || c > '9')
            return state;
    // Only digits, so the number lies past one end of the range (a number too
    // long for any integer included): the box shows that end, never the digits
    // typed before the one that went past, and the dialog uses what it shows.
    bool read = false;
    const qlonglong typed = number.toLongLong(&read);
    if (read && typed >= minimum() && typed <= maximum())
        return state;
    const bool pastLargest = read ? typed > maximum() : !negative;
    const int shown = pastLargest ? maximum() : minimum();
    text = prefix() + QString::number(shown) + suffix();
    pos = int(text.size() - suffix().size());
    telling_ = true;
    MessageBox(RangeText(shown), "Warning", MB_OK | MB_ICONWARNING);
    telling_ = false;
    return QValidator::Acceptable;
}

}   // namespace platform
