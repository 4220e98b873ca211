#pragma once
// A pair of arrow buttons that steps a position within a range. Its click
// handler runs only when an arrow is clicked, never when the position is set
// from code. An associated edit, when given, shows the position.
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(Qt::Orientation orientation, int minimum, int maximum, int position, QWidget* parent = nullptr);

    int Position() const { return position_; }
    // Sets the position, limited to the range unless `limit` is false (a
    // value handed in stays as it is until the next step).
    void SetPosition(int value, bool limit = true);
    // Moves the position by `delta`, limited to the range.
    void Step(int delta) { SetPosition(position_ + delta); }
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    void SetAssociate(QLineEdit* edit);

    // An arrow click: +1 for up (right), -1 for down (left).
    void Click(int direction);
    std::function<void(int direction)> OnClick;

private:
    int minimum_, maximum_, position_;
    QLineEdit* associate_ = nullptr;
    QToolButton *up_, *down_;
};
