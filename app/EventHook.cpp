#include "EventHook.h"

EventHook::EventHook(QObject* parent, Handler handler) : QObject(parent), handler_(std::move(handler)) {}

void EventHook::Watch(QObject* object)
{
    object->installEventFilter(this);
}

bool EventHook::eventFilter(QObject* watched, QEvent* event)
{
    return handler_(watched, event);
}
