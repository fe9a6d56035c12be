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
bool SendProgramRequest(TCustomCommX& comm, TExServo& servo, const TSettingsBlock& block) {
    comm.PurgeReceive();
    comm.SendText(ProgramRequest(block));
    unsigned char reply[kProgramReplySize] = {};
    const int n = comm.Receive(reply, kProgramReplySize);
    if (n == 0 || n == kProgramRequestSize) {
        servo.StatusText = LinkText(kTextCheckServo);  // nothing, or only the echo
        return false;
    }
    if (n != kProgramReplySize || reply[kProgramReplySize - 1] != kAcknowledge) {
        servo.StatusText = LinkText(kTextFailed);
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
    servo.StatusText = ReadReplyText(n, kReadReplySize, kTextCheckServo);
    if (n != kReadReplySize)
        return false;
    const unsigned char* block = reply + 1;
    if ((SettingsChecksum(block) & 0xFF) != reply[kReadReplySize - 1]) {
        servo.StatusText = LinkText(kTextFailed);
        return false;
    }
    TakeSettingsBlock(block, setters);
    return true;
}

bool ProgramServo(TCustomCommX& comm, TExServo& servo) {
    if (!SendProgramRequest(comm, servo, BuildSettingsBlock(servo)))
        return false;
    servo.StatusText = LinkText(kTextWriteComplete);
    return true;
}

bool ResetServo(TCustomCommX& comm, TExServo& servo, ISettingsSetters& setters) {
    if (!SendProgramRequest(comm, servo, kFactoryBlock))
        return false;
    ApplyFactoryValues(setters);
    servo.StatusText = LinkText(kTextResetComplete);
    return true;
}
