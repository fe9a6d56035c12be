/*
 * Keeps the last error code and its system error separately for each thread.
 */
#include "platform/comm/PortApi.h"

namespace {
thread_local std::uint32_t lastCommError = ERROR_SUCCESS;
thread_local TSystemError lastSystemError;
}  // namespace

std::uint32_t LastCommError() {
    return lastCommError;
}

void SetLastCommError(std::uint32_t error) {
    lastCommError = error;
    // Otherwise an earlier failure's system error would stay beside the new code.
    if (lastSystemError.Reported())
        lastSystemError = TSystemError{};
}

void SetLastCommError(std::uint32_t error, const TSystemError& system) {
    lastCommError = error;
    lastSystemError = system;
}

// The reference sees this thread's later errors; copy it to keep one.
const TSystemError& LastCommSystemError() {
    return lastSystemError;
}
