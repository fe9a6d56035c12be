#pragma once
#include <functional>

class QObject;

// An event handler that receives the control that raised the event.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// An unset handler is skipped.
inline void RaiseEvent(const TNotifyEvent& handler, QObject* sender) {
    if (handler)
        handler(sender);
}
