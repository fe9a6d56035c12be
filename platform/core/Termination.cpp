/*
 * Passes a termination request to a replaceable handler and, if that declines, runs a replaceable
 * ending. One flag records the request, another that the ending has begun. Both stay set until
 * ClearTerminationRequest.
 */
#include "platform/core/Termination.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

bool g_terminationRequested = false;
bool g_endingStarted = false;

TTerminationHandler& Handler() {
    static TTerminationHandler handler;
    return handler;
}

std::function<void()>& Ending() {
    static std::function<void()> ending = [] { QCoreApplication::quit(); };
    return ending;
}

}  // namespace

void SetTerminationHandler(TTerminationHandler handler) {
    Handler() = std::move(handler);
}

bool TerminationRequested() {
    return g_terminationRequested;
}

void ClearTerminationRequest() {
    g_terminationRequested = false;
    g_endingStarted = false;
}

void RequestTermination() {
    g_terminationRequested = true;
    if (g_endingStarted)
        return;
    if (Handler() && Handler()())
        return;
    // Set before the call, so that a request raised from within the ending returns early instead
    // of running it a second time.
    g_endingStarted = true;
    if (Ending())
        Ending()();
}

void WriteEndingLine(const QString& text) {
    QString line = text.simplified();
    line.append(QLatin1Char('\n'));
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

void SetTerminationEnding(std::function<void()> ending) {
    Ending() = std::move(ending);
}
