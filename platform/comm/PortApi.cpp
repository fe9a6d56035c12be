#include "platform/comm/PortApi.h"

namespace {
thread_local std::uint32_t lastCommError = ERROR_SUCCESS;
}

std::uint32_t LastCommError() {
    return lastCommError;
}

void SetLastCommError(std::uint32_t error) {
    lastCommError = error;
}
