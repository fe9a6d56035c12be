#include "link/LinkOutcome.h"

#include "platform/comm/PortApi.h"

TLinkOutcome FailedReceiveOutcome(TLinkOutcome otherwise) {
    // Both port layers report an unplugged device (EIO, ENODEV, a hang-up; on
    // Windows ERROR_BAD_COMMAND, ERROR_NOT_READY) as ERROR_DEVICE_REMOVED.
    return LastCommError() == ERROR_DEVICE_REMOVED ? TLinkOutcome::PortRemoved : otherwise;
}
