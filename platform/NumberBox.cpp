#include "platform/NumberBox.h"
#include "platform/Dialogs.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace platform {

namespace {

// Takes the one mouse press on its way to a control, and leaves: the press
// that moved the focus out of a box whose number was then set to an end of
// its range clicks nothing, so that OK pressed over a number typed too large
// leaves the dialog open on the number taken for the user to see.
class PressTaker : public QObject {
public:
    // Gone with the next pass of the event loop, whether it took a press or not.
    PressTaker()
    {
        qApp->installEventFilter(this);
        deleteLater();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // (A press reaches its window before the control under it: the
        // control's is the one that clicks.)
        if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
            return false;
        qApp->removeEventFilter(this);
        return true;
    }
};

// Whether the control taking the focus is a dialog's Cancel button.
bool LeadsToCancel(const QWidget* control)
{
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    if (!button)
        return false;
    if (const auto* box = qobject_cast<const QDialogButtonBox*>(button->parentWidget()))
        return box->buttonRole(const_cast<QAbstractButton*>(button)) == QDialogButtonBox::RejectRole;
    return QString(button->text()).remove('&') == QLatin1String("Cancel");
}

// Runs its edit's `take` on Enter, ahead of the edit and the dialog, and,
// when `onLeaving`, as the focus leaves the edit for another control of its
// window.
class CompleteNumberTaker : public QObject {
public:
    CompleteNumberTaker(QLineEdit* edit, std::function<bool()> take, bool onLeaving)
        : QObject(edit), take_(std::move(take)), onLeaving_(onLeaving)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && onLeaving_)
            return Leaving(watched, static_cast<QFocusEvent*>(event));
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return (key == Qt::Key_Return || key == Qt::Key_Enter) && take_();
    }

private:
    bool Leaving(QObject* edit, QFocusEvent* event)
    {
        // The window losing the focus (to a message, another program or a
        // menu) leaves the number as it is: the user has not moved on from it.
        const Qt::FocusReason reason = event->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::NoFocusReason)
            return false;
        // Nor does moving on to Cancel: the number is left behind with the
        // dialog, unchecked (were the dialog kept, OK or Enter checks it).
        if (LeadsToCancel(QApplication::focusWidget()))
            return false;
        // The edit lets the focus go first; the user is then told, and the
        // edit takes the focus back with the number taken in it.
        edit->event(event);
        // The press that took the focus away reaches the control under it next.
        if (take_() && reason == Qt::MouseFocusReason)
            new PressTaker;
        return true;
    }

    std::function<bool()> take_;
    bool onLeaving_;
};

}   // namespace

void TakeNumberOnEnter(QLineEdit* edit, std::function<bool()> take)
{
    new CompleteNumberTaker(edit, std::move(take), false);
}

void TakeNumberWhenComplete(QLineEdit* edit, std::function<bool()> take)
{
    new CompleteNumberTaker(edit, std::move(take), true);
}

void TellNumberTaken(QLineEdit* edit, const QString& what, bool whole, const QString& low, const QString& high,
                     const QString& taken)
{
    edit->setText(taken);
    MessageBox(QStringLiteral("The %1 is a %2 from %3 to %4: it is set to %5.")
                   .arg(what, whole ? "whole number" : "number", low, high, taken),
               "Warning", MB_OK | MB_ICONWARNING);
    edit->setFocus();
    edit->selectAll();
}

NumberBox::NumberBox(const QString& what, QWidget* parent) : QSpinBox(parent), what_(what)
{
    // The box reads a complete number on Enter and as the focus leaves it;
    // the user is told then, after the box shows the number taken.
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        if (!leavingUntold_)
            TellRangeTaken();
    });
}

QString NumberBox::RangeText(int shown) const
{
    return QStringLiteral("The %1 is a whole number from %2 to %3: it is set to %4.")
        .arg(what_)
        .arg(minimum())
        .arg(maximum())
        .arg(shown);
}

std::optional<int> NumberBox::EndPassed(const QString& text) const
{
    QString number = text;
    if (number.startsWith(prefix()))
        number.remove(0, prefix().size());
    if (number.endsWith(suffix()))
        number.chop(suffix().size());
    number = number.trimmed();
    const bool negative = number.startsWith('-');
    const QString digits = number.startsWith('-') || number.startsWith('+') ? number.mid(1) : number;
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    // Only digits: a number too long for any integer lies past the end of its sign.
    bool read = false;
    const qlonglong typed = number.toLongLong(&read);
    if (read && typed >= minimum() && typed <= maximum())
        return std::nullopt;
    const bool pastLargest = read ? typed > maximum() : !negative;
    return pastLargest ? maximum() : minimum();
}

QValidator::State NumberBox::validate(QString& text, int& pos) const
{
    const QValidator::State state = QSpinBox::validate(text, pos);
    if (state != QValidator::Invalid || isReadOnly() || !EndPassed(text))
        return state;
    // Digits past the range are a number still being typed: kept as they are.
    return QValidator::Intermediate;
}

void NumberBox::fixup(QString& text) const
{
    // The number is complete: digits past the range become the end they went past.
    if (const std::optional<int> end = EndPassed(text)) {
        text = prefix() + QString::number(*end) + suffix();
        taken_ = end;
        return;
    }
    // An emptied box keeps the number it had.
    QString number = text;
    if (number.startsWith(prefix()))
        number.remove(0, prefix().size());
    if (number.endsWith(suffix()))
        number.chop(suffix().size());
    if (!isReadOnly() && number.trimmed().isEmpty()) {
        text = prefix() + QString::number(value()) + suffix();
        taken_ = value();
        return;
    }
    QSpinBox::fixup(text);
}

void NumberBox::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const int tellings = tellings_;
    QSpinBox::keyPressEvent(event);
    // The spin box passes Enter on to the dialog's default button; after a
    // warning the user has not yet seen the number taken.
    if (enter && tellings_ != tellings)
        event->accept();
}

void NumberBox::focusOutEvent(QFocusEvent* event)
{
    // Moving on to Cancel, or the dialog closing (Esc, its window's close),
    // leaves the number behind with the dialog, untold (were the dialog kept,
    // OK tells of it).
    leavingUntold_ = LeadsToCancel(QApplication::focusWidget()) || window()->isHidden();
    const int tellings = tellings_;
    QSpinBox::focusOutEvent(event);
    leavingUntold_ = false;
    // The press that took the focus away reaches the control under it next.
    if (tellings_ != tellings && event->reason() == Qt::MouseFocusReason)
        new PressTaker;
}

bool NumberBox::TakeTyped()
{
    interpretText();
    return TellRangeTaken();
}

bool NumberBox::TellRangeTaken()
{
    if (!taken_)
        return false;
    const int shown = *taken_;
    taken_.reset();
    ++tellings_;
    MessageBox(RangeText(shown), "Warning", MB_OK | MB_ICONWARNING);
    return true;
}

}   // namespace platform
