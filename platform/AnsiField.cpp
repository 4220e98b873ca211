#include "platform/AnsiField.h"
#include "platform/Ansi.h"
#include "platform/Dialogs.h"
#include "platform/PathText.h"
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

QValidator::State StoredTextValidator::validate(QString& input, int&) const
{
    return StoredText(input).size() <= room_ ? Acceptable : Invalid;
}

void LimitToStoredField(QLineEdit* box, std::size_t room)
{
    // The box owns the validator it had: it is replaced, not kept beside.
    const QValidator* held = box->validator();
    box->setValidator(new StoredTextValidator(room, box));
    delete held;
}

bool InputAnsiText(const QString& caption, const QString& prompt, QString& value, int length)
{
    QString typed = value;
    while (Dialogs().InputQuery(caption, prompt, typed)) {
        if (typed.size() <= length && FromAnsi(ToAnsi(typed)) == typed) {
            value = typed;
            return true;
        }
        MessageBox(QString("Please enter at most %1 characters, all of the Western (Windows-1252) character set.")
                       .arg(length),
                   caption, MB_OK | MB_ICONWARNING);
    }
    return false;
}

} // namespace platform
