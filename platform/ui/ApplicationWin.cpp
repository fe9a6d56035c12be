// The Windows form of the termination requests.
#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <atomic>

#include "platform/ui/Application.h"

namespace {

HANDLE g_closed = nullptr;  // set once the windows are closed and the settings written
std::atomic<bool> g_closing = false;

void CloseAndQuit() {
    QApplication::closeAllWindows();
    QCoreApplication::quit();
    SetEvent(g_closed);
}

BOOL WINAPI OnConsoleEvent(DWORD type) {
    switch (type) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            break;
        default:
            return FALSE;
    }
    if (!g_closing.exchange(true))
        QMetaObject::invokeMethod(qApp, CloseAndQuit, Qt::QueuedConnection);
    // After these three the system ends the process as soon as the handler
    // returns: wait (within the system's grace time) for the settings.
    if (type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT)
        WaitForSingleObject(g_closed, 4000);
    return TRUE;
}

// The session ends: the windows close as when the user closes them, before
// the system ends the process.
class TSessionEndFilter : public QAbstractNativeEventFilter {
  public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_ENDSESSION && msg->wParam && !g_closing.exchange(true))
            CloseAndQuit();
        return false;
    }
};

}  // namespace

void QuitOnTerminationSignals() {
    if (g_closed)
        return;
    g_closed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    qApp->installNativeEventFilter(new TSessionEndFilter);
}
