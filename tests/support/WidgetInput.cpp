/*
 * Feeds widgets the input a user would give by mouse, keys, clipboard, input method and wheel, and
 * finds the tips and menu commands they offer. Most helpers send their events straight to a
 * widget, so its handlers have run when the helper returns. WheelFromTheDesktop instead goes
 * through Qt's window system queue and then empties it.
 */
#include "tests/support/WidgetInput.h"
#include "tests/support/HangGuard.h"
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWheelEvent>
#include <QEventLoop>
#include <QWindow>
#include <QToolTip>
#include <gtest/gtest.h>
#include <cstdlib>

void ShowForInput(QWidget* window)
{
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window, HangGuardMs));
}

QPoint RowCentre(QListWidget* list, const QString& text)
{
    // The text must match exactly one row; otherwise the test is marked failed and the caller goes
    // on with the point (0, 0).
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.size() != 1) {
        ADD_FAILURE() << "no single row " << text.toStdString();
        return {};
    }
    // Scrolling comes first because the item's rectangle is relative to the viewport and moves
    // with it.
    list->scrollToItem(found[0]);
    return list->visualItemRect(found[0]).center();
}

void ClickRow(QListWidget* list, const QString& text)
{
    const QPoint at = RowCentre(list, text);
    // Sent to the viewport, whose coordinates RowCentre returns.
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void TypeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    // Selecting all and deleting empties the box by keys, so an empty text just clears it.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    // A character beyond ASCII has no key of its own: it comes as the text
    // of a key press, as an input method gives it.
    // A character beyond the 16-bit range (an emoji) comes whole, both its halves in one press.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() < 0x80)
            QTest::keyClick(box, char(text[i].unicode()));
        else if (text[i].isHighSurrogate() && i + 1 < text.size()) {
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text.mid(i, 2), Qt::NoModifier);
            // Skips the low half already sent: "a" and an emoji are three units but two presses.
            ++i;
        } else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(text[i]), Qt::NoModifier);
}

void PasteInto(QLineEdit* box, const QString& text)
{
    // Replaces what the clipboard held, and the text stays there afterwards.
    QApplication::clipboard()->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

void CommitInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    // The text arrives in one piece without any key press, so key handlers do not see it.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(box, &commit);
}

void PressEnter(QWidget* widget)
{
    QTest::keyClick(widget, Qt::Key_Return);
}

QString HoverTip(QWidget* widget)
{
    // Hides a tip left from before, which could otherwise be taken for this widget's.
    QToolTip::hideText();
    const QPoint centre = widget->rect().center();
    QHelpEvent hover(QEvent::ToolTip, centre, widget->mapToGlobal(centre));
    QApplication::sendEvent(widget, &hover);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return shown;
}

QWidget* ShownTip()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() == Qt::ToolTip)
            return window;
    return nullptr;
}

QString ShownTipText()
{
    // The cast gives null both without a tip and for a tip that is no QLabel; either way the text
    // is empty.
    const auto* label = qobject_cast<QLabel*>(ShownTip());
    return label ? label->text() : QString();
}

QAction* MenuCommand(QMainWindow& window, const QString& path)
{
    // A caption's "&&" is a shown "&"; a single "&" marks the mnemonic.
    const auto plain = [](QString caption) {
        // The null character keeps "&&" apart while single "&" are removed: "Cut && &Paste"
        // becomes "Cut & Paste".
        return caption.replace("&&", QChar(0)).remove('&').replace(QChar(0), '&');
    };
    QList<QAction*> actions = window.menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& step : path.split('|')) {
        // Cleared at each step, so a missing caption gives null and not the action of the step
        // before. Among equal captions the last wins.
        found = nullptr;
        for (QAction* a : actions)
            if (plain(a->text()) == step)
                found = a;
        if (!found)
            return nullptr;
        if (QMenu* menu = found->menu()) {
            // Lets a menu that fills or updates itself on opening do so before its actions are
            // read, without showing it.
            emit menu->aboutToShow();
            actions = menu->actions();
        }
    }
    return found;
}

// Qt's own way in for the desktop's input, which its tests of mouse and keys
// use as well; its header is not installed, its functions are exported.
class QWindowSystemInterface {
public:
    // The signatures must match Qt's own exactly, as the linker finds the exported functions by
    // them.
    static bool handleWheelEvent(QWindow* window, const QPointF& local, const QPointF& global, QPoint pixelDelta,
                                 QPoint angleDelta, Qt::KeyboardModifiers mods, Qt::ScrollPhase phase,
                                 Qt::MouseEventSource source);
    static bool flushWindowSystemEvents(QEventLoop::ProcessEventsFlags flags);
};

void WheelFromTheDesktop(QWidget& window, QPoint at, int delta)
{
    // Asking for the id creates the native window, without which windowHandle() can be null.
    window.winId();
    QWindowSystemInterface::handleWheelEvent(window.windowHandle(), QPointF(at), QPointF(window.mapToGlobal(at)),
                                             QPoint(), QPoint(0, delta), Qt::NoModifier, Qt::NoScrollPhase,
                                             Qt::MouseEventNotSynthesized);
    // Delivers the queued wheel event; processEvents then handles what its handlers posted.
    QWindowSystemInterface::flushWindowSystemEvents(QEventLoop::AllEvents);
    QCoreApplication::processEvents();
}

void WheelPassedOn(QWidget& window, const QWidget* over, int notches)
{
    // The position is the centre of `over` in the window's coordinates, but the event goes to the
    // window itself.
    const QPointF at = QPointF(over->mapTo(&window, over->rect().center()));
    for (int i = 0; i < std::abs(notches); ++i) {
        // One event a notch, 120 being Qt's usual step: -3 sends three events of -120, and 0 sends
        // none.
        QWheelEvent wheel(at, window.mapToGlobal(at), QPoint(), QPoint(0, notches < 0 ? -120 : 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&window, &wheel);
    }
}
