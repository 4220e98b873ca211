#pragma once
// A box for a whole number within a range. A number typed past either end
// shows as that end at once, and the user is told why, rather than the key
// being dropped: a width of 2500 typed into a box that goes to 2000 would
// otherwise stay as 250, and the dialog would use that.
#include <QSpinBox>

namespace platform {

class NumberBox : public QSpinBox {
    Q_OBJECT
public:
    // `what` names the number in the message: "width", "height".
    NumberBox(const QString& what, QWidget* parent = nullptr);

    // What the user is told of a number typed past the range, which the box
    // shows as `shown`.
    QString RangeText(int shown) const;

protected:
    QValidator::State validate(QString& text, int& pos) const override;

private:
    QString what_;
    mutable bool telling_ = false;
};

}   // namespace platform
