#include "platform/ScrollingMenus.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>

namespace platform {

namespace {

// The desktop's style, but for menus, which scroll where they are taller
// than the screen.
class ScrollingMenuStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_Menu_Scrollable)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// A menu's captions may change as it shows (its items' Alt letters are
// given then): the toolkit then sizes it to all its items again, past the
// screen's end, and its scrolling no longer follows the arrow keys. A menu
// taller than the screen is laid out again where it stands, as it would have
// been had its captions read so from the start.
class TallMenusLaidOutAgain : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Up in a menu where no item is lit yet lights its last item, which
        // the toolkit leaves out of sight where the menu scrolls: the menu
        // scrolls to it.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Up &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier)
            if (auto* menu = qobject_cast<QMenu*>(watched);
                menu && !menu->activeAction() && menu->sizeHint().height() > menu->height()) {
                const QList<QAction*> items = menu->actions();
                for (auto it = items.crbegin(); it != items.crend(); ++it)
                    if (!(*it)->isSeparator() && (*it)->isVisible() && (*it)->isEnabled()) {
                        menu->setActiveAction(*it);
                        return true;
                    }
            }
        // (After the other rules have seen the menu show: its captions are final.)
        if (event->type() == QEvent::Show && !layingOut_)
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->screen() &&
                                                          menu->sizeHint().height() > menu->screen()->availableGeometry().height()) {
                layingOut_ = true;
                menu->popup(menu->pos());
                layingOut_ = false;
            }
        return false;
    }

private:
    bool layingOut_ = false;
};

}   // namespace

void ScrollMenusTallerThanTheScreen()
{
    // A style of the same kind as the one in force (the desktop's, or the
    // one the user asked for), made anew: the application deletes its old one.
    QApplication::setStyle(new ScrollingMenuStyle(QApplication::style()->name()));
    static TallMenusLaidOutAgain* rule = nullptr;
    if (!rule) {
        rule = new TallMenusLaidOutAgain(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(rule);
    }
}

}   // namespace platform
