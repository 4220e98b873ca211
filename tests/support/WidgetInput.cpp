#include "tests/support/WidgetInput.h"
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

void ShowForInput(QWidget* window)
{
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
}

QPoint RowCentre(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.size() != 1) {
        ADD_FAILURE() << "no single row " << text.toStdString();
        return {};
    }
    list->scrollToItem(found[0]);
    return list->visualItemRect(found[0]).center();
}

void ClickRow(QListWidget* list, const QString& text)
{
    const QPoint at = RowCentre(list, text);
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void TypeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

void PressEnter(QWidget* widget)
{
    QTest::keyClick(widget, Qt::Key_Return);
}
