#pragma once
#include <QString>
#include <cstdint>

#include "link/LinkOutcome.h"
#include "serial/OpenFailure.h"

// What a run of kestrune-cli came to. The exit code and the JSON error code both
// come from this one value, never from the texts shown to the user.
enum class TOutcome : std::uint8_t {
    Done,
    Different,           // diff: the files differ
    Usage,               // the command line, or a value on it
    PortMissing,         // no such port or device
    PortBusy,            // another program holds the port
    PortDenied,          // the user may not open the port
    PortFailed,          // the port opened but could not be set up
    PortRemoved,         // the port went away during the command
    NoAnswer,            // nothing or only the echo: cable or power
    BadReply,            // bad checksum, refusal, short reply
    VerifyMismatch,      // --verify read back other settings
    WrittenNotVerified,  // the write was acknowledged; the check could not be read
    OutOfRange,          // the servo holds settings outside the ranges
    File,                // a file could not be read or written, or was refused
    OutputFailed,        // standard output or standard error could not be written
    Stopped,             // Ctrl-C, SIGTERM or SIGHUP
};

int ExitCodeOf(TOutcome outcome);
// The stable kebab-case code of JSON errors ("port-removed"); empty for Done and Different.
QString ErrorCodeOf(TOutcome outcome);
// Whether the command did its job (a diff that finds differences did).
bool IsSuccess(TOutcome outcome);
TOutcome OutcomeOf(const TLinkOutcome& outcome);
// What a port that could not be opened comes to.
TOutcome OutcomeOf(TOpenFailure cause);
