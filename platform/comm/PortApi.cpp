#include "platform/comm/PortApi.h"

#include "platform/comm/TermiosPortApi.h"

namespace {
thread_local std::uint32_t lastCommError = ERROR_SUCCESS;
}

std::uint32_t LastCommError() {
    return lastCommError;
}

void SetLastCommError(std::uint32_t error) {
    lastCommError = error;
}

std::shared_ptr<IPortApi> SystemPortApi() {
    static const std::shared_ptr<IPortApi> api = std::make_shared<TTermiosPortApi>();
    return api;
}
