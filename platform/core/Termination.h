#pragma once
#include <QString>
#include <cstdio>
#include <functional>

// Requests to end the program, for programs with and without a window: SIGINT
// (Ctrl-C), SIGTERM and SIGHUP (the terminal or session went away), taken on
// the main thread, also inside a wait. The termination handler runs first;
// unless it takes the request (returns true, for example to end a command as
// Abort once the command has let go of the port), the program's own ending
// runs: by default the event loop ends.
using TTerminationHandler = std::function<bool()>;
void SetTerminationHandler(TTerminationHandler handler);
// Whether a termination request has come; tests clear it.
bool TerminationRequested();
void ClearTerminationRequest();
// Takes a termination request now (on the main thread), as a signal does.
// Once the program's own ending has run, further requests do nothing.
void RequestTermination();

// While the program ends on a termination request nobody may be there to answer
// a box: what a box would have said goes to standard error instead, as one line.
void WriteEndingLine(const QString& text);

// What a request that the handler does not take does; by default the event
// loop ends.
void SetTerminationEnding(std::function<void()> ending);

// Makes the three signals termination requests. Needs a QCoreApplication; may
// be called again.
void TakeTerminationSignals();

// One line of input from `in` (its answer itself is dropped), waiting also for
// a termination request: what ended the wait.
enum class TInputWait { Line, End, Terminated };
TInputWait WaitForInputLine(std::FILE* in);
