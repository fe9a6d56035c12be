#pragma once
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/comm/CustomBaud.h"

// Terminal calls that the suites' emulator, qemu-user, does not pass on to the
// kernel: it answers them with ENOTTY even on a terminal, where the kernel would
// carry them out. A test of such a call is skipped there, naming it.

inline constexpr const char* kNoExclusiveQuery =
    "TIOCGEXCL is not carried out here (qemu-user lacks it): the exclusive flag cannot be read";
inline constexpr const char* kNoTermiosTwo =
    "TCGETS2/TCSETS2 are not carried out here (qemu-user lacks termios2): no rate outside the "
    "table can be set";

inline bool ExclusiveQueryMissing(int terminal) {
    int exclusive = 0;
    return ::isatty(terminal) && ::ioctl(terminal, TIOCGEXCL, &exclusive) < 0 && errno == ENOTTY;
}

inline bool TermiosTwoMissing(int terminal) {
    return ::isatty(terminal) && !CurrentBaud(terminal);
}
