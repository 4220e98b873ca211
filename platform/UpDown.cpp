/*
 * A spin box cut down to its arrows, whose position shows in a separate line edit. Its own steps
 * and the arrow keys of the watched edit both go through Click, which steps and then tells
 * OnClick.
 */
#include "platform/UpDown.h"
#include <QKeyEvent>
#include <QLineEdit>

UpDown::UpDown(int minimum, int maximum, int position, QWidget* parent) : QSpinBox(parent)
{
    // The range comes first, since setValue clamps to the range in force.
    setRange(minimum, maximum);
    setValue(position);
    // Only the arrows: the number is the associated edit's to show.
    lineEdit()->hide();
    setFixedWidth(18);
}

void UpDown::SetPosition(int value, bool limit)
{
    // With a range of 1 to 10, 15 becomes 10 when limited; otherwise outside_ holds 15 and the
    // spin box keeps its former value.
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
    TakeArrowKeysOf(edit);
}

void UpDown::TakeArrowKeysOf(QLineEdit* edit)
{
    if (keysFrom_)
        keysFrom_->removeEventFilter(this);
    keysFrom_ = edit;
    if (edit)
        edit->installEventFilter(this);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != keysFrom_ || event->type() != QEvent::KeyPress || !isEnabled())
        return QSpinBox::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Arrows from the keypad carry KeypadModifier and still count; with Shift or Ctrl they stay
    // with the edit.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down)
        return false;
    Click(key->key() == Qt::Key_Up ? 1 : -1);
    return true;
}

void UpDown::ShowInAssociate()
{
    if (!associate_)
        return;
    // Equal text is left alone, because setText would move the cursor and drop the selection.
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
