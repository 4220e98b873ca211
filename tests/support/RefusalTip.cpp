/*
 * Gives a line edit input it should refuse and checks the explanation shown. Both checks show and
 * activate the box's window first, then send the input, then look for the tip. The first measures
 * the tip in global coordinates against the window's controls; the second compares the texts of
 * tip and box.
 */
#include "tests/support/RefusalTip.h"
#include "tests/support/WidgetInput.h"
#include "platform/FileNameRules.h"
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include "tests/support/HangGuard.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace {

QRect OnScreen(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

bool IsControl(const QWidget* widget)
{
    // A widget that takes no focus, such as a plain label, does not count, but a button does even
    // with Qt::NoFocus.
    return !widget->isWindow() && widget->isVisible() &&
           (widget->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton*>(widget));
}

} // namespace

void ExpectRefusalTipClearOfControls(QLineEdit* box, const QString& typed)
{
    QWidget* window = box->window();
    ShowForInput(window);
    window->activateWindow();
    // A tooltip left from earlier must not pass for the answer to this typing.
    QToolTip::hideText();
    TypeInto(box, typed);
    const QWidget* tip = ShownTip();
    ASSERT_NE(tip, nullptr) << "no reason shown";
    EXPECT_TRUE(ShownTipText().contains("at most")) << ShownTipText().toStdString();

    const QRect screen = box->screen()->availableGeometry(), shown = OnScreen(tip);
    EXPECT_TRUE(screen.contains(shown)) << "tip at " << shown.x() << "," << shown.y() << " " << shown.width() << " x "
                                        << shown.height();
    // A window 400 pixels wide on a 1920 pixel screen allows max(400, 640) = 640 pixels.
    EXPECT_LE(shown.width(), std::max(window->width(), screen.width() / 3)) << "a line too long to read";
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        // (The view of a page the window scrolls holds the box: the page's
        // controls are looked at one by one.)
        if (IsControl(control) && !control->isAncestorOf(box)) {
            EXPECT_FALSE(OnScreen(control).intersects(shown))
                << "covers the " << control->metaObject()->className() << " \""
                << control->objectName().toStdString() << "\" at " << control->x() << "," << control->y();
        }
    }

    // A click meant for the next box reaches it.
    QWidget* next = box->nextInFocusChain();
    // The focus chain is a ring, so a window with no other enabled control leads back to the box
    // and fails the assertion below.
    while (next != box && !(IsControl(next) && next->window() == window && next->isEnabled()))
        next = next->nextInFocusChain();
    ASSERT_NE(next, box);
    const QPoint centre = OnScreen(next).center();
    QWidget* clicked = QApplication::widgetAt(centre);
    // widgetAt gives the innermost widget, so a child of the control counts as a hit too.
    EXPECT_TRUE(clicked == next || (clicked && next->isAncestorOf(clicked)))
        << "a click on the " << next->metaObject()->className() << " reaches "
        << (clicked ? clicked->metaObject()->className() : "nothing");
}

void ExpectControlCharactersRefused(QLineEdit* box, const QString& pasted)
{
    QWidget* window = box->window();
    ShowForInput(window);
    window->activateWindow();
    // The window takes its place and size as it shows: a tip shown before
    // that would go with the move.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window, HangGuardMs));
    QCoreApplication::processEvents();
    const QString held = box->text();
    for (const bool paste : {true, false}) {
        SCOPED_TRACE(paste ? "pasted" : "committed by an input method");
        // The box's own tip, beside it.
        auto* tip = box->findChild<QLabel*>("refusalTip", Qt::FindDirectChildrenOnly);
        // Hidden so that the second round needs a tip of its own; there may be none before the
        // first refusal.
        if (tip)
            tip->hide();
        // This also drops a selection, which the input would otherwise replace.
        box->setCursorPosition(int(box->text().size()));
        if (paste)
            PasteInto(box, pasted);
        else
            CommitInto(box, pasted);
        EXPECT_EQ(box->text().toStdString(), held.toStdString());
        // Looked up again, as the label may have been created by this refusal.
        tip = box->findChild<QLabel*>("refusalTip", Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(tip && tip->isVisible()) << "no reason shown";
        EXPECT_EQ(tip->text().toStdString(), platform::ControlCharacterRefusal().toStdString());
    }
}
