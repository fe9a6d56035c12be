#include "link/LinkTexts.h"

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
