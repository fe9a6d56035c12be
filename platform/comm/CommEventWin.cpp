// The Windows form of the worker threads' events: the system's own.
#include <windows.h>

#include "platform/comm/CommEvent.h"

std::unique_ptr<TCommEvent> TCommEvent::Create() {
    // The two FALSE arguments make the event auto-reset and initially unset.
    const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!event)
        return nullptr;
    return std::unique_ptr<TCommEvent>(new TCommEvent(event));
}

TCommEvent::~TCommEvent() {
    CloseHandle(static_cast<HANDLE>(handle_));
}

void TCommEvent::Set() {
    SetEvent(static_cast<HANDLE>(handle_));
}

void TCommEvent::Reset() {
    ResetEvent(static_cast<HANDLE>(handle_));
}

void TCommEvent::Wait() {
    // The system resets an auto-reset event as it lets a waiter through, so no Reset follows here;
    // one Set releases one waiter.
    WaitForSingleObject(static_cast<HANDLE>(handle_), INFINITE);
}
