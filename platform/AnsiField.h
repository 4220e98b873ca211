#pragma once
// A text box for a text the program keeps in a field of fixed length: it
// takes no more of the text than the field holds, and says why it refuses a key.
#include <QString>
#include <QValidator>
#include <cstddef>
#include <functional>

class QLineEdit;

namespace platform {

// Refuses a line break, a tab or any other control character, which would
// break the line of the file that keeps the text, and text longer than a
// field of `room` bytes holds as StoredText
// stores it, each character counted as the field stores it: a text of
// Windows-1252 characters keeps `room` of them (a byte each); any other text
// is stored as UTF-8 after its mark, so each character takes the bytes UTF-8
// gives it, a plain ASCII one no more than one. A text the box was given
// longer than that, from a text project, is taken up to `kept` characters.
// What is typed, pasted or dropped into a box that cannot keep all of it
// goes in as far as the field has room, as into a box of a fixed number of
// characters, cut between the characters as they are drawn; the text beside
// it stays. Only what has no room at all is refused.
class StoredTextValidator : public QValidator {
public:
    StoredTextValidator(std::size_t room, qsizetype kept, QObject* parent)
        : QValidator(parent), room_(room), kept_(kept)
    {
    }
    // A box whose text has no field of fixed length.
    static constexpr std::size_t NoRoomLimit = std::size_t(-1);
    State validate(QString& input, int& pos) const override;
    // Why the last text refused or cut was, as the box shows it.
    QString Refusal() const { return refusal_; }
    // The text the box holds, which a change is read against.
    void Holds(const QString& text) { held_ = text; }
    // Called as what came in is cut to the room left.
    std::function<void()> OnCut;

private:
    bool Fits(const QString& text) const;
    std::size_t room_;
    qsizetype kept_;
    QString held_;
    mutable QString refusal_;
};

// The box takes text in any script, as much of it as `room` bytes hold
// (StoredTextValidator), or up to `kept` characters; a key it refuses, or
// text it takes only in part, shows why in a tip beside the box, wrapped to the window's width or a third of
// the screen, on the screen and where it covers the fewest of the window's
// controls (none wherever the screen has room), until the user clicks,
// leaves the box or moves its window.
void LimitToStoredField(QLineEdit* box, std::size_t room, qsizetype kept = 0);

// The box refuses a line break, a tab or any other control character, typed,
// pasted or committed by an input method, and shows why as
// LimitToStoredField does; a box limited to a stored field already does.
void RefuseControlCharacters(QLineEdit* box);

// Asks for a text as Dialogs().InputQuery does, and again, saying why, while
// the answer has more than `length` characters or one outside Windows-1252.
bool InputAnsiText(const QString& caption, const QString& prompt, QString& value, int length);

} // namespace platform
