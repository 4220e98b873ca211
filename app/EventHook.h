#pragma once
// Hands the events of the objects it watches to a function, so a form can
// react to its child controls' mouse, key and context-menu events without
// widget classes of their own. The function returns true to stop an event.
#include <QObject>
#include <functional>

class EventHook : public QObject {
public:
    using Handler = std::function<bool(QObject* watched, QEvent* event)>;
    EventHook(QObject* parent, Handler handler);
    void Watch(QObject* object);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler handler_;
};
