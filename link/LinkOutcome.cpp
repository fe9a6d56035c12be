#include "link/LinkOutcome.h"

#include "link/LinkTexts.h"
#include "serial/CommX.h"
#include "settings/ExServo.h"

TLinkOutcome FailedReceiveOutcome(const TCustomCommX& comm, TLinkOutcome outcome) {
    // Both port layers tell an unplugged device (EIO, ENODEV, a hang-up; on
    // Windows ERROR_BAD_COMMAND, ERROR_NOT_READY) apart from a failed read.
    outcome.removed = comm.DeviceRemoved();
    return outcome;
}

TLinkOutcome Reported(TExServo& servo, TLinkOutcome outcome) {
    servo.StatusText = ResultText(outcome);
    return outcome;
}
