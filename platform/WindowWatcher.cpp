// Watches every window of the application and hands its events to its
// placement (WindowPlacement), and a form's captions that change while it
// shows to the text fitting.
#include "platform/FitToText.h"
#include "platform/ScreenRoom.h"
#include "platform/WindowPlacement.h"

#include <QAbstractNativeEventFilter>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <xcb/xcb.h>

namespace platform {

namespace {

// An X11 desktop tells the frame it draws around a window, among other
// things, by a property of the window, and answers each request for a
// window's place and size by a notice: the window's placement hears of both
// (WindowPlacement::PropertyNoticed, ConfigureNoticed).
class PropertyNoticeWatcher : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
            const xcb_window_t configured = reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->internalWinId() == WId(configured))
                    if (WindowPlacement* placement = WindowPlacement::Find(w))
                        placement->ConfigureNoticed();
            return false;
        }
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notice = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        const xcb_window_t changed = notice->window;
        placement::NotePropertyChange(changed, notice->atom, notice->state == XCB_PROPERTY_DELETE);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->internalWinId() == WId(changed))
                if (WindowPlacement* placement = WindowPlacement::Find(w))
                    placement->PropertyNoticed();
        return false;
    }
};

class WindowWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress) {
            if (auto* widget = qobject_cast<QWidget*>(watched))
                if (WindowPlacement* placement = WindowPlacement::Find(widget->window()))
                    placement->UserWorkedIn();
            return false;
        }
        // The toolkit is about to show a window on the desktop (after the
        // widget's own Show event and its form's showEvent).
        if (type == QEvent::Show) {
            if (auto* handle = qobject_cast<QWindow*>(watched)) {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->windowHandle() == handle)
                        if (WindowPlacement* placement = WindowPlacement::Find(w))
                            placement->Mapping();
                return false;
            }
        }
        if (type == QEvent::Expose) {
            if (auto* shown = qobject_cast<QWindow*>(watched); shown && shown->isExposed())
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->windowHandle() == shown)
                        if (WindowPlacement* placement = WindowPlacement::Find(w))
                            placement->Exposed();
            return false;
        }
        if (type != QEvent::Show && type != QEvent::LayoutRequest && type != QEvent::ShowToParent &&
            type != QEvent::Resize && type != QEvent::Move && type != QEvent::WindowStateChange)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        // Forms, dialogs and the program's own pop-up panels are kept on the
        // screen; menus, tool tips and drop-down lists place and size
        // themselves (a menu taller than the screen, fitted below a frame it
        // does not have, would no longer scroll to its end).
        const Qt::WindowType kind = w->windowType();
        const bool selfPlaced = qobject_cast<QMenu*>(w) || kind == Qt::ToolTip ||
                                qobject_cast<QComboBox*>(w->parentWidget());
        const bool placed = w->isWindow() && !selfPlaced;
        if (type == QEvent::WindowStateChange) {
            if (placed) {
                const auto* change = static_cast<QWindowStateChangeEvent*>(event);
                const bool maximised = w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
                const bool restored = event->spontaneous() &&
                                      (change->oldState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
                                      !maximised && !(w->windowState() & Qt::WindowMinimized);
                WindowPlacement::Of(w).StateChanged(restored);
            }
            return false;
        }
        if (type == QEvent::Show) {
            // Forms and dialogs, each time they show (a hidden form's captions may
            // have changed).
            if (placed && (kind == Qt::Window || kind == Qt::Dialog || kind == Qt::Tool))
                WindowPlacement::Of(w).Showing();
            return false;
        }
        if (type == QEvent::Move && placed)
            WindowPlacement::Of(w).Moved(event->spontaneous());
        if (type == QEvent::Resize && placed)
            WindowPlacement::Of(w).Resized(event->spontaneous(), static_cast<QResizeEvent*>(event)->oldSize());
        // A caption changed in a hand-placed form (the window itself asks for
        // a new layout when a control placed directly on it changes its text),
        // a hidden control appeared, or the form's own code placed or sized a
        // panel anew.
        if (type != QEvent::LayoutRequest && w->isWindow())
            return false;
        QWidget* container = (type == QEvent::ShowToParent || type == QEvent::Move) ? w->parentWidget() : w;
        if (type == QEvent::Resize && !w->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            return false;
        if (!container || container->layout())
            return false;
        // Scrolling moves the content of a scroll area's viewport: nothing to fit.
        if (qobject_cast<QAbstractScrollArea*>(container->parentWidget()))
            return false;
        QWidget* window = container->window();
        if (const WindowPlacement* placement = WindowPlacement::Find(window);
            placement && placement->Fitted() && window->isVisible())
            Refit(window);
        return false;
    }

private:
    void Refit(QWidget* window)
    {
        if (pending_.contains(window))
            return;
        pending_.append(window);
        QTimer::singleShot(0, this, [this, target = QPointer<QWidget>(window)] {
            pending_.removeAll(target);
            pending_.removeAll(nullptr);
            if (!target)
                return;
            // The window keeps its size: it changes only by the user, or as a
            // chart arrives (GrowWindowToContent).
            WindowPlacement::Of(target).Fit(false);
        });
    }

    QList<QPointer<QWidget>> pending_;
};

} // namespace

void FitWindowsToTextWhenShown()
{
    static WindowWatcher* watcher = nullptr;
    if (watcher || !QCoreApplication::instance())
        return;
    watcher = new WindowWatcher(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
    static PropertyNoticeWatcher propertyNotices;
    QCoreApplication::instance()->installNativeEventFilter(&propertyNotices);
}

} // namespace platform
