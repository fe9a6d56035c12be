/*
 * Plays the servo's side of exchanges that the adapter box begins: one waits for a settings frame,
 * the other for a read request. Both clear old input, wait, check what came and only then send.
 * The outcome passes through Reported, which writes the status text.
 */
#include "link/AdapterLink.h"

#include <QByteArray>

#include "link/LinkCodes.h"
#include "link/LinkOutcome.h"
#include "serial/CommX.h"

namespace {

constexpr int kFrameSize = kProgramRequestSize;  // first byte, block, checksum
constexpr int kReplySize = kSettingsReplySize;   // block, checksum

TLinkOutcome ReadAdapter(TCustomCommX& comm, ISettingsSetters& setters) {
    TLinkOutcome outcome{TLinkCommand::Read, TLinkPeer::Adapter, TLinkResult::Done};
    comm.PurgeReceive();
    unsigned char frame[kFrameSize] = {};
    const int n = comm.Receive(frame, kFrameSize);
    // A count of 0 or 1 becomes NoAnswer; 2 to 13, or the negative count of a failed read, becomes
    // BadReply.
    if (n != kFrameSize) {
        outcome.result = ReadReplyResult(n);
        return FailedReceiveOutcome(comm, outcome);
    }
    const unsigned char* block = frame + 1;  // the first byte is never examined
    // Only the low byte of the sum is compared: a sum of 0x1A3 matches 0xA3. A rejected frame is
    // not acknowledged and no setter runs.
    if ((SettingsChecksum(block) & 0xFF) != frame[kFrameSize - 1] || block[kOffHeader] == 0) {
        outcome.result = TLinkResult::BadReply;
        return outcome;
    }
    // The adapter hears of the success before the values are applied.
    comm.PurgeTransmit();
    comm.SendByte(kAcknowledge);
    TakeSettingsBlock(block, setters);
    return outcome;
}

TLinkOutcome AnswerAdapter(TCustomCommX& comm, const TExServo& servo) {
    TLinkOutcome outcome{TLinkCommand::Program, TLinkPeer::Adapter, TLinkResult::Done};
    // With the reply built before the wait, only the check and the send lie between request and
    // answer.
    const TSettingsBlock block = BuildSettingsBlock(servo);
    QByteArray reply(reinterpret_cast<const char*>(block.data()), kBlockSize);
    reply.append(char(SettingsChecksum(block) & 0xFF));
    Q_ASSERT(reply.size() == kReplySize);

    comm.PurgeReceive();
    unsigned char request = 0;
    const int n = comm.Receive(&request, 1);
    if (n != 1) {
        outcome.result = TLinkResult::NoAnswer;
        return FailedReceiveOutcome(comm, outcome);
    }
    if (request != kReadRequest) {
        outcome.result = TLinkResult::BadReply;
        return outcome;
    }
    comm.SendText(reply);
    return outcome;
}

}  // namespace

TLinkOutcome ReadFromAdapter(TCustomCommX& comm, TExServo& servo, ISettingsSetters& setters) {
    return Reported(servo, ReadAdapter(comm, setters));
}

TLinkOutcome ProgramAdapter(TCustomCommX& comm, TExServo& servo) {
    return Reported(servo, AnswerAdapter(comm, servo));
}
