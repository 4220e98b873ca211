#pragma once
// Hands the events of the objects it watches to a function, so a form can
// react to its child controls' mouse, key and context-menu events without
// widget classes of their own. The function returns true to stop an event.
//
// A hook is a child of its form and its function works on the form, so the
// form's destructor must call ReleaseAll(this) first: the form's own parts
// are gone before its widgets (which still send events while they close).
#include <QObject>
#include <functional>

class EventHook : public QObject {
public:
    using Handler = std::function<bool(QObject* watched, QEvent* event)>;
    EventHook(QObject* parent, Handler handler);
    void Watch(QObject* object);

    // Every hook that is a child of `owner` passes events on from now on.
    static void ReleaseAll(QObject* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler handler_;
};
