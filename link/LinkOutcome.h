#pragma once
#include <cstdint>

// What one exchange with a servo or the adapter came to. The result text in the
// record says it to the user; this says it to the code, so that nothing has to
// compare texts to choose what to do next.
enum class TLinkOutcome : std::uint8_t {
    Done,         // the exchange succeeded
    NoAnswer,     // nothing, or only the echo, within the time-out: cable or power
    BadReply,     // a reply of the wrong length, checksum, header or first byte; a refusal
    PortRemoved,  // the device went away during the exchange (unplugged); no retry helps
};

// The outcome of a reply of n bytes that was not what the exchange waited for:
// a failed read whose last error says the device has gone is PortRemoved.
TLinkOutcome FailedReceiveOutcome(TLinkOutcome otherwise);
