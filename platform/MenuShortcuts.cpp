#include "platform/MenuShortcuts.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {

// The window whose command a menu's items are: menus of a menu bar and
// context menus belong to the window they were made for.
const QWidget* OwnerOf(const QMenu* menu)
{
    const QWidget* w = menu->parentWidget();
    while (w && (qobject_cast<const QMenu*>(w) || qobject_cast<const QMenuBar*>(w)))
        w = w->parentWidget();
    return w ? w->window() : nullptr;
}

bool Holds(const QMenu* menu, const QKeySequence& keys)
{
    const QList<QAction*> items = menu->actions();
    return std::any_of(items.begin(), items.end(), [&keys](const QAction* a) {
        return !a->menu() && a->shortcuts().contains(keys);
    });
}

class ShortcutWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        // The override reaches the focused control first, then its parents up
        // to the window, unless a control takes the key for itself: the
        // window's menus are worked out once, as it reaches the window.
        if (!w->isWindow())
            return false;
        QWidget* window = w;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == 0 || key->key() == Qt::Key_unknown)
            return false;
        const QKeySequence keys(key->keyCombination());
        for (QMenu* menu : window->findChildren<QMenu*>())
            if (OwnerOf(menu) == window && Holds(menu, keys))
                emit menu->aboutToShow();
        return false;
    }
};

} // namespace

void WorkOutMenusAtShortcuts()
{
    static ShortcutWatcher* watcher = nullptr;
    if (watcher || !QCoreApplication::instance())
        return;
    watcher = new ShortcutWatcher(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}

} // namespace platform
