#include "link/ServoLink.h"

#include <QByteArray>

#include "link/LinkCodes.h"
#include "link/LinkTexts.h"
#include "serial/CommX.h"

namespace {

constexpr int kReadReplySize = kProgramRequestSize;         // echo, block, checksum
constexpr int kProgramReplySize = kProgramRequestSize + 1;  // echo, acknowledge

QByteArray ProgramRequest(const TSettingsBlock& block) {
    QByteArray request;
    request.reserve(kProgramRequestSize);
    request.append(char(kProgramRequest));
    request.append(reinterpret_cast<const char*>(block.data()), kBlockSize);
    request.append(char(SettingsChecksum(block) & 0xFF));
    return request;
}

// Sends a program request and tells the outcome by the count of the reply.
TLinkOutcome SendProgramRequest(TCustomCommX& comm, TExServo& servo, const TSettingsBlock& block) {
    comm.PurgeReceive();
    comm.SendText(ProgramRequest(block));
    unsigned char reply[kProgramReplySize] = {};
    const int n = comm.Receive(reply, kProgramReplySize);
    if (n == 0 || n == kProgramRequestSize) {
        servo.StatusText = LinkText(kTextCheckServo);  // nothing, or only the echo
        return FailedReceiveOutcome(TLinkOutcome::NoAnswer);
    }
    if (n != kProgramReplySize) {
        servo.StatusText = LinkText(kTextFailed);
        return FailedReceiveOutcome(TLinkOutcome::BadReply);
    }
    if (reply[kProgramReplySize - 1] != kAcknowledge) {
        servo.StatusText = LinkText(kTextFailed);
        return TLinkOutcome::BadReply;
    }
    return TLinkOutcome::Done;
}

}  // namespace

TLinkOutcome ReadFromServo(TCustomCommX& comm, TExServo& servo, ISettingsSetters& setters) {
    comm.PurgeReceive();
    comm.SendText(QByteArray(1, char(kReadRequest)));
    unsigned char reply[kReadReplySize] = {};
    const int n = comm.Receive(reply, kReadReplySize);
    servo.StatusText = ReadReplyText(n, kReadReplySize, kTextCheckServo);
    if (n != kReadReplySize)
        return FailedReceiveOutcome(ReadReplyOutcome(n));
    const unsigned char* block = reply + 1;
    if ((SettingsChecksum(block) & 0xFF) != reply[kReadReplySize - 1]) {
        servo.StatusText = LinkText(kTextFailed);
        return TLinkOutcome::BadReply;
    }
    TakeSettingsBlock(block, setters);
    return TLinkOutcome::Done;
}

TLinkOutcome ProgramServo(TCustomCommX& comm, TExServo& servo) {
    const TLinkOutcome outcome = SendProgramRequest(comm, servo, BuildSettingsBlock(servo));
    if (outcome == TLinkOutcome::Done)
        servo.StatusText = LinkText(kTextWriteComplete);
    return outcome;
}

TLinkOutcome ResetServo(TCustomCommX& comm, TExServo& servo, ISettingsSetters& setters) {
    const TLinkOutcome outcome = SendProgramRequest(comm, servo, kFactoryBlock);
    if (outcome != TLinkOutcome::Done)
        return outcome;
    ApplyFactoryValues(setters);
    servo.StatusText = LinkText(kTextResetComplete);
    return outcome;
}
