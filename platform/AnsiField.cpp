#include "platform/AnsiField.h"
#include "platform/Ansi.h"
#include "platform/Dialogs.h"
#include "platform/PathText.h"
#include <QLineEdit>
#include <QToolTip>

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
    if (StoredText(input).size() <= room_ || input.toUcs4().size() <= kept_)
        return Acceptable;
    refusal_ = QString("A project file keeps at most %1 characters of this text when all are of the Western "
                       "(Windows-1252) character set. With any other character among them, %2 places are kept: "
                       "one for each plain ASCII character, two for an accented Latin, Greek, Cyrillic, Hebrew or "
                       "Arabic letter, three or four for most others.")
                   .arg(room_)
                   .arg(room_ > 3 ? room_ - 3 : 0);
    return Invalid;
}

void LimitToStoredField(QLineEdit* box, std::size_t room, qsizetype kept)
{
    // The box owns the validator it had: it is replaced, not kept beside.
    const QValidator* held = box->validator();
    auto* validator = new StoredTextValidator(room, kept, box);
    box->setValidator(validator);
    delete held;
    // A refused key would otherwise leave the user guessing why typing stopped.
    QObject::connect(box, &QLineEdit::inputRejected, validator, [box, validator] {
        QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), validator->Refusal(), box);
    });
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
