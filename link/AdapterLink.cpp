#include "link/AdapterLink.h"

#include <QByteArray>

#include "link/LinkCodes.h"
#include "link/LinkTexts.h"
#include "serial/CommX.h"

namespace {

constexpr int kFrameSize = kProgramRequestSize;  // first byte, block, checksum
constexpr int kReplySize = kSettingsReplySize;   // block, checksum

}  // namespace

TLinkOutcome ReadFromAdapter(TCustomCommX& comm, TExServo& servo, ISettingsSetters& setters) {
    comm.PurgeReceive();
    unsigned char frame[kFrameSize] = {};
    const int n = comm.Receive(frame, kFrameSize);
    servo.StatusText = ReadReplyText(n, kFrameSize, kTextCheckAdapter);
    if (n != kFrameSize)
        return FailedReceiveOutcome(ReadReplyOutcome(n));
    const unsigned char* block = frame + 1;  // the first byte is never examined
    if ((SettingsChecksum(block) & 0xFF) != frame[kFrameSize - 1] || block[kOffHeader] == 0) {
        servo.StatusText = LinkText(kTextFailed);
        return TLinkOutcome::BadReply;
    }
    // The adapter hears of the success before the values are applied.
    comm.PurgeTransmit();
    comm.SendByte(kAcknowledge);
    TakeSettingsBlock(block, setters);
    return TLinkOutcome::Done;
}

TLinkOutcome ProgramAdapter(TCustomCommX& comm, TExServo& servo) {
    const TSettingsBlock block = BuildSettingsBlock(servo);
    QByteArray reply(reinterpret_cast<const char*>(block.data()), kBlockSize);
    reply.append(char(SettingsChecksum(block) & 0xFF));
    Q_ASSERT(reply.size() == kReplySize);

    comm.PurgeReceive();
    servo.StatusText = LinkText(kTextWriteComplete);
    unsigned char request = 0;
    const int n = comm.Receive(&request, 1);
    if (n != 1) {
        servo.StatusText = LinkText(kTextCheckServo);
        return FailedReceiveOutcome(TLinkOutcome::NoAnswer);
    }
    if (request != kReadRequest) {
        servo.StatusText = LinkText(kTextFailed);
        return TLinkOutcome::BadReply;
    }
    comm.SendText(reply);
    return TLinkOutcome::Done;
}
