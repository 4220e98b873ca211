#pragma once
// Small helpers of the thread dialogs, which place their controls at fixed
// positions as they were designed.
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

namespace forms {

inline QLabel* Caption(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

inline QLineEdit* Edit(QWidget* parent, int x, int y, int width, const QString& text = QString())
{
    auto* edit = new QLineEdit(text, parent);
    edit->setGeometry(x, y, width, 22);
    return edit;
}

} // namespace forms
