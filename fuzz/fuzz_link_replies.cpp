// The exchanges with a servo and with the adapter box, on any replies. The
// first byte picks the exchange; then each read takes a length byte and that
// many bytes (a length byte of 0xFF reads as a failed read).
#include <QByteArray>
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "link/AdapterLink.h"
#include "link/LinkTexts.h"
#include "link/ServoLink.h"
#include "serial/CommX.h"

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

class TReplayCommX : public TCustomCommX {
  public:
    TReplayCommX(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Send(const void*, int count) override {
        ++sends;
        return count >= 0;
    }
    int Receive(void* buffer, int count) override {
        Check(count > 0);
        if (size_ == 0)
            return 0;
        const std::uint8_t length = Next();
        if (length == 0xFF)
            return -1;
        const std::size_t n = std::min<std::size_t>({length, std::size_t(count), size_});
        std::memcpy(buffer, data_, n);
        data_ += n;
        size_ -= n;
        return int(n);
    }
    int sends = 0;

  private:
    std::uint8_t Next() {
        --size_;
        return *data_++;
    }
    const std::uint8_t* data_;
    std::size_t size_;
};

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    TReplayCommX comm(data + 1, size - 1);
    TExServo servo;
    TRecordSetters setters(servo);
    ApplyFactoryValues(setters);
    TLinkOutcome outcome;
    TLinkCommand command = TLinkCommand::Read;
    TLinkPeer peer = TLinkPeer::Servo;
    switch (data[0] % 5) {
        case 0:
            outcome = ReadFromServo(comm, servo, setters);
            break;
        case 1:
            outcome = ProgramServo(comm, servo);
            command = TLinkCommand::Program;
            break;
        case 2:
            outcome = ResetServo(comm, servo, setters);
            command = TLinkCommand::Reset;
            break;
        case 3:
            outcome = ReadFromAdapter(comm, servo, setters);
            peer = TLinkPeer::Adapter;
            break;
        default:
            outcome = ProgramAdapter(comm, servo);
            command = TLinkCommand::Program;
            peer = TLinkPeer::Adapter;
            break;
    }
    // The outcome names the exchange that ran, and the record shows its text.
    Check(outcome.command == command && outcome.peer == peer);
    Check(!(outcome.Succeeded() && outcome.removed));
    Check(servo.StatusText == ResultText(outcome));
    // Whatever came, the record keeps to its rules and one exchange sends at
    // most its request and one answer.
    Check(InRange(servo.Stretch, 1, 3) && InRange(servo.Speed, 1, 3));
    Check(InRange(servo.Punch, 1, 10) && InRange(servo.DeadBand, 1, 5));
    Check(InRange(servo.Damping, 1, 2) && InRange(servo.ProtectionTimer, 1, 10));
    Check(InRange(servo.LimitHigh, 1700, 2200) && servo.LimitHigh + servo.LimitLow == 3000);
    Check(!servo.StatusText.isEmpty());
    Check(comm.sends <= 2);
    return 0;
}
