#include "platform/core/Termination.h"

#include <QCoreApplication>

namespace {

bool g_terminationRequested = false;

TerminationHandler& Handler() {
    static TerminationHandler handler;
    return handler;
}

std::function<void()>& Ending() {
    static std::function<void()> ending = [] { QCoreApplication::quit(); };
    return ending;
}

}  // namespace

void SetTerminationHandler(TerminationHandler handler) {
    Handler() = std::move(handler);
}

bool TerminationRequested() {
    return g_terminationRequested;
}

void ClearTerminationRequest() {
    g_terminationRequested = false;
}

void RequestTermination() {
    g_terminationRequested = true;
    if (Handler() && Handler()())
        return;
    if (Ending())
        Ending()();
}

void SetTerminationEnding(std::function<void()> ending) {
    Ending() = std::move(ending);
}
