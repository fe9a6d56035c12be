// The Windows form of the termination requests: the console's control events
// (Ctrl+C, Ctrl+Break, closing the console, log-off, shut-down) and the end of
// the session, taken on the main thread; and an input wait that a request ends.
#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>

#include "platform/core/Termination.h"

namespace {

// How long the system lets a console handler or a session's end wait at most.
constexpr int kGraceMs = 4000;
constexpr DWORD kInputStepMs = 20;

HANDLE g_quitting = nullptr;  // set when the event loop is about to end
std::atomic<bool> g_requested = false;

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
    // Runs on a thread of the system's: the request is taken on the main one.
    if (!g_requested.exchange(true))
        QMetaObject::invokeMethod(
            qApp, [] { RequestTermination(); }, Qt::QueuedConnection);
    // After these the system ends the process as soon as the handler returns:
    // wait, within its grace time, for the settings to be written.
    if (type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT)
        WaitForSingleObject(g_quitting, kGraceMs);
    return TRUE;
}

// The session ends: the program ends as on a signal, before the system ends it.
class TSessionEndFilter : public QAbstractNativeEventFilter {
  public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message != WM_ENDSESSION || !msg->wParam || g_requested.exchange(true))
            return false;
        RequestTermination();
        // A command may still be letting go of the port.
        QElapsedTimer waited;
        waited.start();
        while (WaitForSingleObject(g_quitting, 0) != WAIT_OBJECT_0 && waited.elapsed() < kGraceMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return false;
    }
};

}  // namespace

void TakeTerminationSignals() {
    if (g_quitting)
        return;
    g_quitting = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { SetEvent(g_quitting); });
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    qApp->installNativeEventFilter(new TSessionEndFilter);
}

TInputWait WaitForInputLine(std::FILE* in) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const DWORD type = in == stdin && input && input != INVALID_HANDLE_VALUE ? GetFileType(input)
                                                                             : FILE_TYPE_UNKNOWN;
    if (type != FILE_TYPE_PIPE && type != FILE_TYPE_CHAR) {
        for (int c; (c = std::fgetc(in)) != EOF;)
            if (c == '\n')
                return TInputWait::Line;
        return TInputWait::End;
    }
    // A pipe or a console is read only when it has something, so that a
    // termination request (taken in between) can end the wait.
    for (;;) {
        QCoreApplication::processEvents();
        if (TerminationRequested())
            return TInputWait::Terminated;
        bool ready = false;
        if (type == FILE_TYPE_PIPE) {
            DWORD available = 0;
            if (!PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr))
                return TInputWait::End;  // the writer has gone
            ready = available > 0;
            if (!ready)
                Sleep(kInputStepMs);
        } else {
            ready = WaitForSingleObject(input, kInputStepMs) == WAIT_OBJECT_0;
        }
        if (!ready)
            continue;
        char c = 0;
        DWORD n = 0;
        if (!ReadFile(input, &c, 1, &n, nullptr) || n == 0)
            return TInputWait::End;
        if (c == '\n')
            return TInputWait::Line;
    }
}
