/*
 * Runs the exchanges in which the PC speaks first to a servo. Reading sends one byte and takes the
 * settings from the reply; programming and resetting share SendProgramRequest and differ in the
 * block they send and in what follows. A reply is judged by its length first, then by its content,
 * and the outcome ends in Reported.
 */
#include "link/ServoLink.h"

#include <QByteArray>

#include "link/LinkCodes.h"
#include "link/LinkOutcome.h"
#include "serial/CommX.h"

namespace {

constexpr int kReadReplySize = kProgramRequestSize;         // echo, block, checksum
// The whole 14-byte request comes back ahead of the acknowledgement: 14 + 1 = 15.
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
TLinkOutcome SendProgramRequest(TCustomCommX& comm, const TSettingsBlock& block,
                                TLinkCommand command) {
    TLinkOutcome outcome{command, TLinkPeer::Servo, TLinkResult::Done};
    comm.PurgeReceive();
    comm.SendText(ProgramRequest(block));
    unsigned char reply[kProgramReplySize] = {};
    const int n = comm.Receive(reply, kProgramReplySize);
    if (n == 0 || n == kProgramRequestSize) {  // nothing, or only the echo
        outcome.result = TLinkResult::NoAnswer;
        return FailedReceiveOutcome(comm, outcome);
    }
    // What is left here is a partial echo of 1 to 13 bytes or the negative count of a failed read.
    if (n != kProgramReplySize) {
        outcome.result = TLinkResult::BadReply;
        return FailedReceiveOutcome(comm, outcome);
    }
    // A reply of full length can still be a refusal, so its last byte decides.
    if (reply[kProgramReplySize - 1] != kAcknowledge)
        outcome.result = TLinkResult::BadReply;
    return outcome;
}

TLinkOutcome ReadServo(TCustomCommX& comm, ISettingsSetters& setters) {
    TLinkOutcome outcome{TLinkCommand::Read, TLinkPeer::Servo, TLinkResult::Done};
    // Must come before the send: a later purge could drop the start of the echo and leave the
    // count short.
    comm.PurgeReceive();
    comm.SendText(QByteArray(1, char(kReadRequest)));
    unsigned char reply[kReadReplySize] = {};
    const int n = comm.Receive(reply, kReadReplySize);
    if (n != kReadReplySize) {
        outcome.result = ReadReplyResult(n);
        return FailedReceiveOutcome(comm, outcome);
    }
    const unsigned char* block = reply + 1;
    if ((SettingsChecksum(block) & 0xFF) != reply[kReadReplySize - 1]) {
        outcome.result = TLinkResult::BadReply;
        return outcome;
    }
    TakeSettingsBlock(block, setters);
    return outcome;
}

}  // namespace

TLinkOutcome ReadFromServo(TCustomCommX& comm, TExServo& servo, ISettingsSetters& setters) {
    return Reported(servo, ReadServo(comm, setters));
}

TLinkOutcome ProgramServo(TCustomCommX& comm, TExServo& servo) {
    return Reported(servo,
                    SendProgramRequest(comm, BuildSettingsBlock(servo), TLinkCommand::Program));
}

TLinkOutcome ResetServo(TCustomCommX& comm, TExServo& servo, ISettingsSetters& setters) {
    const TLinkOutcome outcome = SendProgramRequest(comm, kFactoryBlock, TLinkCommand::Reset);
    // The setters run only once the servo has acknowledged the block; after a failure the record
    // keeps its settings and only StatusText changes.
    if (outcome.Succeeded())
        ApplyFactoryValues(setters);
    return Reported(servo, outcome);
}
