#pragma once
// A box for a whole number within a range. A number typed past either end
// stays as typed while the user types it: every keystroke is kept and
// nothing interrupts the typing. Once the number is complete (Enter, the
// focus leaving the box, or the dialog reading it) it becomes the end it went
// past, and the user is told why: a width of 2500 typed into a box that goes
// to 2000 never stays as 250, and the dialog uses the number the box shows.
// An emptied box keeps the number it had, and the user is told so.
// Enter, or a click on OK, that brought such a warning goes no further: the
// dialog stays open on the number taken, for the user to see before pressing
// OK again.
#include <QSpinBox>
#include <functional>
#include <optional>

class QLineEdit;

namespace platform {

class NumberBox : public QSpinBox {
    Q_OBJECT
public:
    // `what` names the number in the message: "width", "height".
    NumberBox(const QString& what, QWidget* parent = nullptr);

    // What the user is told of a number typed past the range, which the box
    // shows as `shown`.
    QString RangeText(int shown) const;
    // Reads the number typed as complete (as OK does), telling the user of
    // one past the range. True when the user was told: the box then shows
    // a number other than the one typed.
    bool TakeTyped();

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The end of the range that digits typed in `text` went past, if they did.
    std::optional<int> EndPassed(const QString& text) const;
    // True when there was a number past the range to tell of.
    bool TellRangeTaken();

    QString what_;
    // The end a complete number was set to, until the user is told.
    mutable std::optional<int> taken_;
    // How often the user was told of a number taken. A key or a focus change
    // that told compares it before and after: the warning's own window takes
    // the focus from the box and gives it back while the key is handled.
    int tellings_ = 0;
    // The focus is leaving for Cancel or with the closing dialog.
    bool leavingUntold_ = false;
};

// The same for a number typed into a line edit: the edit keeps what is
// typed, and its dialog reads the number as complete with `take`, on Enter in
// the edit and before OK. `take` returns true when it told the user of a
// number taken (with TellNumberTaken): Enter then goes no further.
void TakeNumberOnEnter(QLineEdit* edit, std::function<bool()> take);
// The same, and as the focus leaves the edit for another control (Tab, a
// click): the number is complete once the user moves on from it. A click
// that brought a warning clicks nothing, as with NumberBox.
void TakeNumberWhenComplete(QLineEdit* edit, std::function<bool()> take);
// Shows `taken` in `edit` in place of a number typed that was not one from
// `low` to `high` (or no number), tells the user so, and gives the edit the
// focus.
// A whole number when `whole`.
void TellNumberTaken(QLineEdit* edit, const QString& what, bool whole, const QString& low, const QString& high,
                     const QString& taken);

}   // namespace platform
