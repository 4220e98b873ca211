#include "platform/AnsiField.h"
#include "platform/Ansi.h"
#include <QLineEdit>

namespace platform {

QValidator::State AnsiValidator::validate(QString& input, int&) const
{
    return FromAnsi(ToAnsi(input)) == input ? Acceptable : Invalid;
}

void LimitToAnsiField(QLineEdit* box, int length)
{
    box->setValidator(new AnsiValidator(box));
    box->setMaxLength(length);
}

} // namespace platform
