#pragma once
// A pair of arrows that steps a position within a range. Its click handler
// runs only when an arrow is stepped (mouse, arrow keys, wheel), never when
// the position is set from code. The number itself is shown by an associated
// edit, when one is given, not by the control.
#include <QSpinBox>
#include <functional>
#include <optional>

class QLineEdit;

class UpDown : public QSpinBox {
    Q_OBJECT
public:
    UpDown(int minimum, int maximum, int position, QWidget* parent = nullptr);

    int Position() const { return outside_ ? *outside_ : value(); }
    // Sets the position, limited to the range unless `limit` is false (a
    // value handed in stays as it is until the next step).
    void SetPosition(int value, bool limit = true);
    // Moves the position by `delta`, limited to the range.
    void Step(int delta) { SetPosition(Position() + delta); }
    int Minimum() const { return minimum(); }
    int Maximum() const { return maximum(); }
    // The edit that shows the position; its Up and Down keys step the arrows.
    void SetAssociate(QLineEdit* edit);
    // Up and Down pressed in `edit` click the arrows, as in an edit bound to
    // its arrows on the desktop, whether or not the edit shows the position.
    void TakeArrowKeysOf(QLineEdit* edit);

    // An arrow click: +1 for up, -1 for down.
    void Click(int direction);
    std::function<void(int direction)> OnClick;

protected:
    void stepBy(int steps) override;
    // Both arrows always answer, as the handler runs on every click even at
    // an end of the range.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowInAssociate();

    std::optional<int> outside_;
    QLineEdit* associate_ = nullptr;
    QLineEdit* keysFrom_ = nullptr;
};
