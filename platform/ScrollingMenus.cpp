#include "platform/ScrollingMenus.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionSlider>

namespace platform {

namespace {

// The desktop's style, but for menus, which scroll where they are taller
// than the screen, and for the handles of scroll bars in Qt's own style.
class ScrollingMenuStyle : public QProxyStyle {
public:
    explicit ScrollingMenuStyle(const QString& key) : QProxyStyle(key), fusion_(key.compare("fusion", Qt::CaseInsensitive) == 0) {}
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        // Qt's own style draws a handle in the light shades of the window
        // and the track beside it darker: where the page is only a little
        // taller than its view, the handle fills nearly all the bar and the
        // short dark track below it reads as the handle, at the end. The
        // track is drawn light, the handle darker, as most desktops draw them.
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!fusion_ || control != CC_ScrollBar || !bar || bar->minimum == bar->maximum)
            return;
        const QRect sub = subControlRect(control, option, SC_ScrollBarSubPage, widget);
        const QRect add = subControlRect(control, option, SC_ScrollBarAddPage, widget);
        const QRect handle = subControlRect(control, option, SC_ScrollBarSlider, widget);
        const bool vertical = bar->orientation == Qt::Vertical;
        const QColor track = option->palette.color(QPalette::Base);
        QColor face = option->palette.color(QPalette::Mid);
        if (bar->activeSubControls & SC_ScrollBarSlider && bar->state & (State_MouseOver | State_Sunken))
            face = face.darker(bar->state & State_Sunken ? 125 : 110);
        painter->save();
        for (const QRect& page : {sub, add})
            if (page.isValid())
                painter->fillRect(vertical ? page.adjusted(1, 0, -1, 0) : page.adjusted(0, 1, 0, -1), track);
        if (handle.isValid()) {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(face.darker(130));
            painter->setBrush(face);
            painter->drawRoundedRect(QRectF(vertical ? handle.adjusted(2, 1, -2, -1) : handle.adjusted(1, 2, -1, -2))
                                         .adjusted(0.5, 0.5, -0.5, -0.5),
                                     2, 2);
        }
        painter->restore();
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_Menu_Scrollable)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

private:
    bool fusion_;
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
