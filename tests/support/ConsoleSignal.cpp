#include "support/ConsoleSignal.h"

#ifdef _WIN32
#include <QCoreApplication>
#include <QMetaObject>

#include "platform/core/Termination.h"

// Wine without a console delivers no console control event, so the request
// goes the way the console handler sends it: queued to the window's thread.
void RaiseTerminationSignal(int) {
    QMetaObject::invokeMethod(
        qApp, [] { RequestTermination(); }, Qt::QueuedConnection);
}
#else
#include <signal.h>
#include <unistd.h>

void RaiseTerminationSignal(int signal) {
    ::kill(::getpid(), signal);
}
#endif
