#pragma once
// A box for a whole number within a range that says why it refuses a number
// typed past either end, rather than dropping the key without a word: a
// height of 9700 typed into a box that goes to 2000 would show as 970.
#include <QSpinBox>

namespace platform {

class NumberBox : public QSpinBox {
    Q_OBJECT
public:
    // `what` names the number in the message: "width", "height".
    NumberBox(const QString& what, QWidget* parent = nullptr);

    // What the user is told of a number past the range.
    QString RangeText() const;

protected:
    QValidator::State validate(QString& text, int& pos) const override;

private:
    QString what_;
    mutable bool telling_ = false;
};

}   // namespace platform
