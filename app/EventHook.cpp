/*
 * Routes watched objects' events through one stored function; emptying it makes the hook inert.
 */
#include "app/EventHook.h"

EventHook::EventHook(QObject* parent, Handler handler) : QObject(parent), handler_(std::move(handler)) {}

void EventHook::Watch(QObject* object)
{
    object->installEventFilter(this);
}

void EventHook::ReleaseAll(QObject* owner)
{
    // Looks at direct children only; deeper hooks keep their function.
    for (QObject* child : owner->children())
        if (auto* hook = dynamic_cast<EventHook*>(child))
            hook->handler_ = nullptr;
}

bool EventHook::eventFilter(QObject* watched, QEvent* event)
{
    return handler_ && handler_(watched, event);
}
