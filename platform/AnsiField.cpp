#include "platform/AnsiField.h"
#include "platform/Ansi.h"
#include "platform/Dialogs.h"
#include "platform/PathText.h"
#include <QLineEdit>
#include <QToolTip>
#include <algorithm>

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

qsizetype StoredTextValidator::Letters(const QString& text) const
{
    const std::string stored = StoredText(text);
    if (stored.compare(0, 3, "\xEF\xBB\xBF") != 0)
        return qsizetype(room_);
    qsizetype widest = 1;
    for (char32_t c : text.toUcs4())
        widest = std::max<qsizetype>(widest, c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4);
    return room_ > 3 ? qsizetype(room_ - 3) / widest : 0;
}

QValidator::State StoredTextValidator::validate(QString& input, int&) const
{
    const qsizetype letters = input.toUcs4().size();
    const qsizetype most = Letters(input);
    if (letters <= most || letters <= kept_)
        return Acceptable;
    refusal_ = most == qsizetype(room_)
                   ? QString("A project file keeps at most %1 characters of this text.").arg(most)
                   : QString("A project file keeps at most %1 characters of this text: %2 of the Western "
                             "(Windows-1252) character set, fewer of other scripts.")
                         .arg(most)
                         .arg(room_);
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
