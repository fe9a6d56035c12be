#pragma once
#include <linux/serial.h>

#include <functional>
#include <optional>

#include "platform/comm/PortResolver.h"

// A USB serial adapter's driver holds received bytes back for up to its latency
// timer (often 16 ms) unless the port asks for low latency, which drivers that
// honour it answer with a timer of 1 ms. Most other drivers and pseudo-terminals
// refuse the request; that changes nothing and is no error.

// The two driver requests, replaceable so that a test can watch them.
struct TSerialRequests {
    std::function<bool(int fd, serial_struct& info)> get;
    std::function<bool(int fd, const serial_struct& info)> set;
    static TSerialRequests System();
};

class TLowLatency {
  public:
    // Asks for low latency on fd when its device is a USB serial adapter.
    static TLowLatency Request(int fd, const TDeviceTree& tree, TSerialRequests requests);
    TLowLatency() = default;
    // Puts back the flags found, when they were changed; fd must still be open.
    void Restore(int fd);

  private:
    TSerialRequests requests_;
    std::optional<serial_struct> saved_;
};
