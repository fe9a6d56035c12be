#include "link/ServoLink.h"

#include <QByteArray>

#include "link/LinkTexts.h"
#include "serial/CommX.h"

namespace {

constexpr int kReadReplySize = 1 + kBlockSize + 1;       // echo, block, checksum
constexpr int kProgramRequestSize = 1 + kBlockSize + 1;  // 0xD5, block, checksum
constexpr int kProgramReplySize = kProgramRequestSize + 1;

QString Text(const char* text) {
    return QString::fromUtf8(text);
}

QByteArray ProgramRequest(const TSettingsBlock& block) {
    QByteArray request;
    request.reserve(kProgramRequestSize);
    request.append(char(kProgramRequest));
    request.append(reinterpret_cast<const char*>(block.data()), kBlockSize);
    request.append(char(SettingsChecksum(block) & 0xFF));
    return request;
}

// Sends a program request and tells the outcome by the count of the reply.
bool SendProgramRequest(TCustomCommX& comm, TExServo& servo, const TSettingsBlock& block) {
    comm.PurgeReceive();
    comm.SendText(ProgramRequest(block));
    unsigned char reply[kProgramReplySize] = {};
    const int n = comm.Receive(reply, kProgramReplySize);
    if (n == 0 || n == kProgramRequestSize) {
        servo.StatusText = Text(kTextCheckServo);  // nothing, or only the echo
        return false;
    }
    if (n != kProgramReplySize || reply[kProgramReplySize - 1] != kAcknowledge) {
        servo.StatusText = Text(kTextFailed);
        return false;
    }
    return true;
}

}  // namespace

bool ReadFromServo(TCustomCommX& comm, TExServo& servo, ISettingsSetters& setters) {
    comm.PurgeReceive();
    comm.SendText(QByteArray(1, char(kReadRequest)));
    unsigned char reply[kReadReplySize] = {};
    const int n = comm.Receive(reply, kReadReplySize);
    if (n == 0 || n == 1)
        servo.StatusText = Text(kTextCheckServo);
    else if (n == kReadReplySize)
        servo.StatusText = Text(kTextReadComplete);
    else
        servo.StatusText = Text(kTextFailed);
    if (n != kReadReplySize)
        return false;
    const unsigned char* block = reply + 1;
    if ((SettingsChecksum(block) & 0xFF) != reply[kReadReplySize - 1]) {
        servo.StatusText = Text(kTextFailed);
        return false;
    }
    TakeSettingsBlock(block, setters);
    return true;
}

bool ProgramServo(TCustomCommX& comm, TExServo& servo) {
    if (!SendProgramRequest(comm, servo, BuildSettingsBlock(servo)))
        return false;
    servo.StatusText = Text(kTextWriteComplete);
    return true;
}

bool ResetServo(TCustomCommX& comm, TExServo& servo, ISettingsSetters& setters) {
    if (!SendProgramRequest(comm, servo, kFactoryBlock))
        return false;
    ApplyFactoryValues(setters);
    servo.StatusText = Text(kTextResetComplete);
    return true;
}
