#pragma once
#include <memory>

#include "platform/comm/LowLatency.h"
#include "platform/comm/PortApi.h"

// The termios port layer with these driver requests (SystemPortApi has the real ones).
std::shared_ptr<IPortApi> TermiosPortApi(TSerialRequests requests);
