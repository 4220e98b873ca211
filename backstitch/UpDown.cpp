/*
 * Lays out two arrow buttons that step an integer position, and keeps an optional line edit in
 * step with it. An arrow goes through Click, which moves the position first and then calls
 * OnClick, so the handler already sees the new value. Setting the position from code updates the
 * edit but does not reach OnClick.
 */
#include "UpDown.h"
#include <QBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

UpDown::UpDown(Qt::Orientation orientation, int minimum, int maximum, int position, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), position_(position)
{
    auto* layout = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom,
                                  this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setArrowType(orientation == Qt::Horizontal ? Qt::RightArrow : Qt::UpArrow);
    down_->setArrowType(orientation == Qt::Horizontal ? Qt::LeftArrow : Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFixedSize(16, 16);
    }
    // Up (or right) is the second button across, the first one down.
    if (orientation == Qt::Horizontal) {
        layout->addWidget(down_);
        layout->addWidget(up_);
    } else {
        layout->addWidget(up_);
        layout->addWidget(down_);
    }
    connect(up_, &QToolButton::clicked, this, [this] { Click(1); });
    connect(down_, &QToolButton::clicked, this, [this] { Click(-1); });
}

void UpDown::SetPosition(int value, bool limit)
{
    // The minimum must not exceed the maximum, as std::clamp requires. In a range of 0 to 10, an
    // unlimited 25 stays until a step down makes it 24, which is limited to 10.
    position_ = limit ? std::clamp(value, minimum_, maximum_) : value;
    if (associate_) {
        const QString text = QString::number(position_);
        if (associate_->text() != text)
            associate_->setText(text);
    }
}

void UpDown::SetAssociate(QLineEdit* edit)
{
    // The edit's text is not touched until the next SetPosition.
    associate_ = edit;
}

void UpDown::Click(int direction)
{
    Step(direction);
    if (OnClick)
        OnClick(direction);
}
