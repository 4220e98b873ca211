#include "platform/UpDown.h"
#include <QLineEdit>

UpDown::UpDown(int minimum, int maximum, int position, QWidget* parent) : QSpinBox(parent)
{
    setRange(minimum, maximum);
    setValue(position);
    // Only the arrows: the number is the associated edit's to show.
    lineEdit()->hide();
    setFixedWidth(18);
}

void UpDown::SetPosition(int value, bool limit)
{
    outside_.reset();
    if (!limit && (value < minimum() || value > maximum()))
        outside_ = value;
    else
        setValue(value);
    ShowInAssociate();
}

void UpDown::SetAssociate(QLineEdit* edit)
{
    associate_ = edit;
}

void UpDown::ShowInAssociate()
{
    if (!associate_)
        return;
    const QString text = QString::number(Position());
    if (associate_->text() != text)
        associate_->setText(text);
}

void UpDown::Click(int direction)
{
    Step(direction);
    if (OnClick)
        OnClick(direction);
}

void UpDown::stepBy(int steps)
{
    Click(steps);
}
