#include "link/AdapterLink.h"

#include <QByteArray>

#include "link/LinkTexts.h"
#include "serial/CommX.h"

namespace {

constexpr int kFrameSize = 1 + kBlockSize + 1;  // first byte, block, checksum
constexpr int kReplySize = kBlockSize + 1;      // block, checksum

QString Text(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

bool ReadFromAdapter(TCustomCommX& comm, TExServo& servo, ISettingsSetters& setters) {
    comm.PurgeReceive();
    unsigned char frame[kFrameSize] = {};
    const int n = comm.Receive(frame, kFrameSize);
    if (n == 0 || n == 1)
        servo.StatusText = Text(kTextCheckAdapter);
    else if (n == kFrameSize)
        servo.StatusText = Text(kTextReadComplete);
    else
        servo.StatusText = Text(kTextFailed);
    if (n != kFrameSize)
        return false;
    const unsigned char* block = frame + 1;  // the first byte is never examined
    if ((SettingsChecksum(block) & 0xFF) != frame[kFrameSize - 1] || block[kOffHeader] == 0) {
        servo.StatusText = Text(kTextFailed);
        return false;
    }
    // The adapter hears of the success before the values are applied.
    comm.PurgeTransmit();
    comm.SendByte(kAcknowledge);
    TakeSettingsBlock(block, setters);
    return true;
}

bool ProgramAdapter(TCustomCommX& comm, TExServo& servo) {
    const TSettingsBlock block = BuildSettingsBlock(servo);
    QByteArray reply(reinterpret_cast<const char*>(block.data()), kBlockSize);
    reply.append(char(SettingsChecksum(block) & 0xFF));
    Q_ASSERT(reply.size() == kReplySize);

    comm.PurgeReceive();
    servo.StatusText = Text(kTextWriteComplete);
    unsigned char request = 0;
    const int n = comm.Receive(&request, 1);
    if (n != 1) {
        servo.StatusText = Text(kTextCheckServo);
        return false;
    }
    if (request != kReadRequest) {
        servo.StatusText = Text(kTextFailed);
        return false;
    }
    comm.SendText(reply);
    return true;
}
