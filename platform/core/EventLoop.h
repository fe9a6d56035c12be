#pragma once
#include <QString>
#include <exception>
#include <functional>

// The parts of the event loop that programs with and without a window share.

// Keeps the program's events flowing inside a wait.
void ProcessMessages();

// The text of an exception for the user: the program's own message, or what().
QString MessageOf(const std::exception& error);

// Where an exception that reaches an event handler is reported. A program with
// a window shows it in its error box; without a report set, it goes to
// standard error as one line. The program goes on either way.
using TExceptionReport = std::function<void(const QString& message)>;
void SetExceptionReport(TExceptionReport report);
void HandleException(const std::exception& error);
// The same report for a text of the caller's.
void ReportError(const QString& message);

// The message followed by what the system said, where it said anything:
// "message (reason)".
QString MessageWithReason(const std::exception& error);

// Runs a handler, sending any exception it raises to HandleException.
template <class F>
void RunGuarded(F&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        HandleException(error);
    }
}
