#pragma once
// A text box for a text the program keeps as 8-bit Windows-1252 in a field of
// fixed length: it takes no character the code page lacks (which would be
// kept as '?') and no more characters than the field holds.
#include <QValidator>
#include <cstddef>

class QLineEdit;

namespace platform {

// Refuses text with a character outside Windows-1252.
class AnsiValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// The box takes Windows-1252 characters only, at most `length` of them.
void LimitToAnsiField(QLineEdit* box, int length);

// Refuses text longer than a field of `room` bytes holds as StoredText
// stores it: any script, a Windows-1252 text a byte a character.
class StoredTextValidator : public QValidator {
public:
    StoredTextValidator(std::size_t room, QObject* parent) : QValidator(parent), room_(room) {}
    State validate(QString& input, int& pos) const override;

private:
    std::size_t room_;
};

// The box takes text in any script, as much of it as `room` bytes hold.
void LimitToStoredField(QLineEdit* box, std::size_t room);

// Asks for a text as Dialogs().InputQuery does, and again, saying why, while
// the answer has more than `length` characters or one outside Windows-1252.
bool InputAnsiText(const QString& caption, const QString& prompt, QString& value, int length);

} // namespace platform
