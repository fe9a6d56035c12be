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

QString ResultText(const TLinkOutcome& outcome) {
    switch (outcome.result) {
        case TLinkResult::Done:
            switch (outcome.command) {
                case TLinkCommand::Read:
                    return LinkText(kTextReadComplete);
                case TLinkCommand::Program:
                    return LinkText(kTextWriteComplete);
                case TLinkCommand::Reset:
                    return LinkText(kTextResetComplete);
            }
            break;
        case TLinkResult::NoAnswer:
            // A missing settings frame asks after the adapter; a program through
            // the adapter that hears no request has always asked after the servo.
            return LinkText(outcome.peer == TLinkPeer::Adapter &&
                                    outcome.command == TLinkCommand::Read
                                ? kTextCheckAdapter
                                : kTextCheckServo);
        case TLinkResult::BadReply:
            break;
    }
    return LinkText(kTextFailed);
}
