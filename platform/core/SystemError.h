#pragma once
#include <QString>
#include <cstdint>

// What the system itself said about a failed call: its error number (errno on
// Linux, GetLastError on Windows) and its own text for it, in the language the
// system speaks to this user. Kept beside a component's message, never in its place.
struct TSystemError {
    std::int64_t code = 0;  // 0: the system reported nothing
    QString text;

    bool Reported() const { return code != 0; }
};

// The system's text for one of its error numbers (strerror_r, FormatMessageW); a
// number it has no text for is shown as the number. 0 gives nothing.
TSystemError SystemErrorOf(std::int64_t code);

// Whether the system said that nothing is there by that name (no such file,
// path or device).
bool IsNotFound(const TSystemError& error);
