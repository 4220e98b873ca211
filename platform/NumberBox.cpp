#include "platform/NumberBox.h"
#include "platform/Dialogs.h"

namespace platform {

NumberBox::NumberBox(const QString& what, QWidget* parent) : QSpinBox(parent), what_(what)
{
    // The box reads a complete number on Enter and as the focus leaves it;
    // the user is told then, after the box shows the number taken.
    connect(this, &QAbstractSpinBox::editingFinished, this, &NumberBox::TellRangeTaken);
}

QString NumberBox::RangeText(int shown) const
{
    return QStringLiteral("The %1 is a whole number from %2 to %3: it is set to %4.")
        .arg(what_)
        .arg(minimum())
        .arg(maximum())
        .arg(shown);
}

std::optional<int> NumberBox::EndPassed(const QString& text) const
{
    QString number = text;
    if (number.startsWith(prefix()))
        number.remove(0, prefix().size());
    if (number.endsWith(suffix()))
        number.chop(suffix().size());
    number = number.trimmed();
    const bool negative = number.startsWith('-');
    const QString digits = number.startsWith('-') || number.startsWith('+') ? number.mid(1) : number;
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    // Only digits: a number too long for any integer lies past the end of its sign.
    bool read = false;
    const qlonglong typed = number.toLongLong(&read);
    if (read && typed >= minimum() && typed <= maximum())
        return std::nullopt;
    const bool pastLargest = read ? typed > maximum() : !negative;
    return pastLargest ? maximum() : minimum();
}

QValidator::State NumberBox::validate(QString& text, int& pos) const
{
    const QValidator::State state = QSpinBox::validate(text, pos);
    if (state != QValidator::Invalid || isReadOnly() || !EndPassed(text))
        return state;
    // Digits past the range are a number still being typed: kept as they are.
    return QValidator::Intermediate;
}

void NumberBox::fixup(QString& text) const
{
    // The number is complete: digits past the range become the end they went past.
    if (const std::optional<int> end = EndPassed(text)) {
        text = prefix() + QString::number(*end) + suffix();
        taken_ = end;
        return;
    }
    QSpinBox::fixup(text);
}

void NumberBox::TakeTyped()
{
    interpretText();
    TellRangeTaken();
}

void NumberBox::TellRangeTaken()
{
    if (!taken_)
        return;
    const int shown = *taken_;
    taken_.reset();
    MessageBox(RangeText(shown), "Warning", MB_OK | MB_ICONWARNING);
}

}   // namespace platform
