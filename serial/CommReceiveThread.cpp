#include "serial/CommReceiveThread.h"

#include <stdexcept>

#include "serial/CommX.h"

TCommReceiveThread::TCommReceiveThread(IPortApi& api, ICommPort& port, TMessageWindow& notifyWindow)
    : port_(port), NotifyWindow(notifyWindow) {
    // Made here rather than when the loop begins: a thread without it could not be
    // woken by Close.
    WakeEvent = api.CreateEvent();
    if (!WakeEvent)
        throw std::runtime_error("no wake event for the receive thread");
}

void TCommReceiveThread::Execute() {
    for (;;) {
        std::uint32_t mask = 0;
        // Pending until an event comes or Close wakes it; a failed wait (the device
        // has gone) waits for Close.
        if (!port_.WaitCommEvent(mask, *WakeEvent))
            WakeEvent->Wait();
        if (Terminated())
            break;
        ReportLineErrors(port_, NotifyWindow);
        if (mask & EV_BREAK)
            NotifyWindow.SendMessage(WM_COMM_BREAK, 0, static_cast<std::intptr_t>(mask));
        if (mask & EV_RXCHAR)
            NotifyWindow.SendMessage(WM_COMM_RECEIVE, 0, 0);
    }
    port_.SetCommMask(0);
}
