// Every exchange against replies cut or spoilt byte by byte: what it comes to
// and the result text it leaves. The port is a fake, so each count is exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "link/AdapterLink.h"
#include "link/LinkCodes.h"
#include "link/LinkTexts.h"
#include "link/ServoLink.h"
#include "serial/CommX.h"
#include "support/QtPrinters.h"

using Bytes = std::vector<std::uint8_t>;

// Found by argument lookup, so it stays outside the unnamed namespace.
void PrintTo(const TLinkOutcome& o, std::ostream* os) {
    *os << "{command " << int(o.command) << ", peer " << int(o.peer) << ", result " << int(o.result)
        << (o.removed ? ", removed}" : "}");
}

namespace {

// Hands the one reply to the exchange's one Receive: its first n bytes, or a
// failed read for n = -1; removed makes it look as if the device went away.
class TReplyCommX : public TCustomCommX {
  public:
    TReplyCommX(Bytes reply, int n, bool removed)
        : reply_(std::move(reply)), n_(n), removed_(removed) {}
    // Accepts the request and drops it; the bytes sent are the subject of the tests against the
    // simulated device.
    bool Send(const void*, int count) override { return count >= 0; }
    bool DeviceRemoved() const override { return removed_; }
    // Gives the smallest of the row's count, the room in the buffer and the length of the reply,
    // so a row cannot read past either. Nothing is consumed: a second call would return the same
    // bytes from the start, which suits exchanges that receive once.
    int Receive(void* buffer, int count) override {
        if (n_ < 0)
            return -1;
        const int n = std::min({n_, count, int(reply_.size())});
        std::memcpy(buffer, reply_.data(), std::size_t(n));
        return n;
    }

  private:
    Bytes reply_;
    // Minus one stands for a failed read, which differs from 0, a read that timed out with
    // nothing.
    int n_;
    bool removed_;
};

// The exchanges under test. A new one needs a branch in WholeReply, CommandOf, PeerOf and the
// switch of the test.
enum class Exchange { ReadServo, ProgramServo, ResetServo, ReadAdapter, ProgramAdapter };
// What spoils a whole reply.
enum class Spoil { None, Checksum, Acknowledge, Header, Request };

// Thirteen bytes: the twelve of the factory block and its checksum. The header is cleared before
// the checksum is computed, so the checksum still fits and the header is the one thing wrong with
// the reply. In the other order the row would fail on the checksum and say nothing about the
// header.
Bytes Block(bool headerZero) {
    TSettingsBlock block = kFactoryBlock;
    if (headerZero)
        block[kOffHeader] = 0;
    Bytes bytes(block.begin(), block.end());
    bytes.push_back(std::uint8_t(SettingsChecksum(block)));
    return bytes;
}

// Builds the complete reply, which the port then cuts to the row's count. The lengths are what the
// counts in the table refer to: 14 bytes for a read, 15 for programming or a reset, 1 for the
// adapter's request.
Bytes WholeReply(Exchange exchange, Spoil spoil) {
    Bytes reply;
    switch (exchange) {
        case Exchange::ReadServo:
        case Exchange::ReadAdapter:
            // For the servo this byte is the echo of the request, for the adapter it is the first
            // byte of its frame. The same 14 bytes serve both, and the two exchanges differ in how
            // they judge a cleared header.
            reply = {kReadRequest};
            for (std::uint8_t b : Block(spoil == Spoil::Header)) reply.push_back(b);
            // Flipping one bit of the last byte is certain to give a checksum that does not match.
            if (spoil == Spoil::Checksum)
                reply.back() ^= 0x01;
            break;
        case Exchange::ProgramServo:
        case Exchange::ResetServo:
            // With kProgramRequestSize zeros in front, the acknowledgement is the fifteenth byte.
            // A count of 14 is therefore the echo alone and gives NoAnswer, while 13 is a broken
            // echo and gives BadReply.
            reply.assign(kProgramRequestSize, 0x00);  // the echo, never examined
            reply.push_back(spoil == Spoil::Acknowledge ? 0x15 : kAcknowledge);
            break;
        case Exchange::ProgramAdapter:
            // A valid request byte of the other kind, so the exchange has to compare the value and
            // not merely notice that a byte came.
            reply = {spoil == Spoil::Request ? kProgramRequest : kReadRequest};
            break;
    }
    return reply;
}

// The part of the outcome that depends on the reply; command and peer follow from the exchange and
// are worked out by CommandOf and PeerOf.
struct Expected {
    TLinkResult result;
    bool removed;
};

// One reply and what it has to lead to. For a servo read, 0 or 1 byte is no answer, 2 to 13 are a
// bad reply, and 14 are judged by their content. A failed read is a bad reply too, except in
// ProgramAdapter, where it counts as no answer.
struct Row {
    const char* name;
    Exchange exchange;
    int n;  // bytes of the reply that come; -1 a failed read
    Spoil spoil;
    bool removed;  // the port's last error says the device has gone
    Expected expected;
    const char* text;
};

// Reset leaves the switch and shares the final return, so the function has a value on every path.
// Without a default label a compiler can warn about an exchange that was added but not handled.
TLinkCommand CommandOf(Exchange exchange) {
    switch (exchange) {
        case Exchange::ReadServo:
        case Exchange::ReadAdapter:
            return TLinkCommand::Read;
        case Exchange::ProgramServo:
        case Exchange::ProgramAdapter:
            return TLinkCommand::Program;
        case Exchange::ResetServo:
            break;
    }
    return TLinkCommand::Reset;
}

TLinkPeer PeerOf(Exchange exchange) {
    return exchange == Exchange::ReadAdapter || exchange == Exchange::ProgramAdapter
               ? TLinkPeer::Adapter
               : TLinkPeer::Servo;
}

// Lets gtest name the row in a failure instead of dumping the bytes of the struct.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// The removed flag stays false on success even when the port reports a removal, as
// readServoWholeStaleError shows; the same holds for a full count with a wrong checksum.
constexpr Expected kDone{TLinkResult::Done, false};
constexpr Expected kNo{TLinkResult::NoAnswer, false};
constexpr Expected kBad{TLinkResult::BadReply, false};
constexpr Expected kNoGone{TLinkResult::NoAnswer, true};
constexpr Expected kBadGone{TLinkResult::BadReply, true};
constexpr auto S = Spoil::None;

// clang-format off
const Row kRows[] = {
    {"readServoWhole", Exchange::ReadServo, 14, S, false, kDone, kTextReadComplete},
    {"readServoNothing", Exchange::ReadServo, 0, S, false, kNo, kTextCheckServo},
    {"readServoEchoOnly", Exchange::ReadServo, 1, S, false, kNo, kTextCheckServo},
    {"readServoTwo", Exchange::ReadServo, 2, S, false, kBad, kTextFailed},
    {"readServoOneShort", Exchange::ReadServo, 13, S, false, kBad, kTextFailed},
    {"readServoFailedRead", Exchange::ReadServo, -1, S, false, kBad, kTextFailed},
    {"readServoChecksum", Exchange::ReadServo, 14, Spoil::Checksum, false, kBad, kTextFailed},
    // Only a failed count asks whether the device has gone.
    {"readServoWholeStaleError", Exchange::ReadServo, 14, S, true, kDone, kTextReadComplete},
    {"readServoChecksumStaleError", Exchange::ReadServo, 14, Spoil::Checksum, true, kBad, kTextFailed},
    {"readServoHeaderZero", Exchange::ReadServo, 14, Spoil::Header, false, kDone, kTextReadComplete},
    {"readServoGoneSilent", Exchange::ReadServo, 0, S, true, kNoGone, kTextCheckServo},
    {"readServoGoneAfterEcho", Exchange::ReadServo, 1, S, true, kNoGone, kTextCheckServo},
    {"readServoGoneMidway", Exchange::ReadServo, 7, S, true, kBadGone, kTextFailed},
    {"readServoGoneFailedRead", Exchange::ReadServo, -1, S, true, kBadGone, kTextFailed},

    {"programServoAcknowledged", Exchange::ProgramServo, 15, S, false, kDone, kTextWriteComplete},
    {"programServoRefused", Exchange::ProgramServo, 15, Spoil::Acknowledge, false, kBad, kTextFailed},
    {"programServoNothing", Exchange::ProgramServo, 0, S, false, kNo, kTextCheckServo},
    {"programServoEchoOnly", Exchange::ProgramServo, 14, S, false, kNo, kTextCheckServo},
    {"programServoOneByte", Exchange::ProgramServo, 1, S, false, kBad, kTextFailed},
    {"programServoThirteen", Exchange::ProgramServo, 13, S, false, kBad, kTextFailed},
    {"programServoFailedRead", Exchange::ProgramServo, -1, S, false, kBad, kTextFailed},
    {"programServoGoneSilent", Exchange::ProgramServo, 0, S, true, kNoGone, kTextCheckServo},
    {"programServoGoneAfterEcho", Exchange::ProgramServo, 14, S, true, kNoGone, kTextCheckServo},
    {"programServoGoneMidway", Exchange::ProgramServo, 5, S, true, kBadGone, kTextFailed},

    {"resetAcknowledged", Exchange::ResetServo, 15, S, false, kDone, kTextResetComplete},
    {"resetRefused", Exchange::ResetServo, 15, Spoil::Acknowledge, false, kBad, kTextFailed},
    {"resetEchoOnly", Exchange::ResetServo, 14, S, false, kNo, kTextCheckServo},
    {"resetShort", Exchange::ResetServo, 3, S, false, kBad, kTextFailed},
    {"resetGoneSilent", Exchange::ResetServo, 0, S, true, kNoGone, kTextCheckServo},
    {"resetGoneMidway", Exchange::ResetServo, 3, S, true, kBadGone, kTextFailed},

    {"readAdapterWhole", Exchange::ReadAdapter, 14, S, false, kDone, kTextReadComplete},
    {"readAdapterNothing", Exchange::ReadAdapter, 0, S, false, kNo, kTextCheckAdapter},
    {"readAdapterOneByte", Exchange::ReadAdapter, 1, S, false, kNo, kTextCheckAdapter},
    {"readAdapterTwo", Exchange::ReadAdapter, 2, S, false, kBad, kTextFailed},
    {"readAdapterFailedRead", Exchange::ReadAdapter, -1, S, false, kBad, kTextFailed},
    {"readAdapterChecksum", Exchange::ReadAdapter, 14, Spoil::Checksum, false, kBad, kTextFailed},
    {"readAdapterHeaderZero", Exchange::ReadAdapter, 14, Spoil::Header, false, kBad, kTextFailed},
    {"readAdapterGoneSilent", Exchange::ReadAdapter, 0, S, true, kNoGone, kTextCheckAdapter},
    {"readAdapterGoneMidway", Exchange::ReadAdapter, 9, S, true, kBadGone, kTextFailed},

    {"programAdapterRequest", Exchange::ProgramAdapter, 1, S, false, kDone, kTextWriteComplete},
    {"programAdapterOtherRequest", Exchange::ProgramAdapter, 1, Spoil::Request, false, kBad, kTextFailed},
    // No request from the adapter has always asked to check the servo.
    {"programAdapterNothing", Exchange::ProgramAdapter, 0, S, false, kNo, kTextCheckServo},
    {"programAdapterFailedRead", Exchange::ProgramAdapter, -1, S, false, kNo, kTextCheckServo},
    {"programAdapterGoneSilent", Exchange::ProgramAdapter, 0, S, true, kNoGone, kTextCheckServo},
    {"programAdapterGoneFailedRead", Exchange::ProgramAdapter, -1, S, true, kNoGone, kTextCheckServo},
};
// clang-format on

class ReplyTableTest : public ::testing::TestWithParam<Row> {};

// Runs one exchange per row on a fresh port and record, so rows do not influence each other.
TEST_P(ReplyTableTest, OutcomeAndResultText) {
    const Row& row = GetParam();
    TReplyCommX comm(WholeReply(row.exchange, row.spoil), row.n, row.removed);
    TExServo servo;
    TRecordSetters setters(servo);
    servo.StatusText = QStringLiteral("before");
    // Starts with a combination no row expects: PeerOf gives Servo for a reset, never Adapter. An
    // exchange missing from the switch therefore fails the comparison instead of passing by
    // chance.
    TLinkOutcome outcome{TLinkCommand::Reset, TLinkPeer::Adapter, TLinkResult::Done, true};
    switch (row.exchange) {
        case Exchange::ReadServo:
            outcome = ReadFromServo(comm, servo, setters);
            break;
        case Exchange::ProgramServo:
            outcome = ProgramServo(comm, servo);
            break;
        case Exchange::ResetServo:
            outcome = ResetServo(comm, servo, setters);
            break;
        case Exchange::ReadAdapter:
            outcome = ReadFromAdapter(comm, servo, setters);
            break;
        case Exchange::ProgramAdapter:
            outcome = ProgramAdapter(comm, servo);
            break;
    }
    // The additional parentheses keep the commas inside the braces from being read as separate
    // macro arguments.
    EXPECT_EQ(outcome, (TLinkOutcome{CommandOf(row.exchange), PeerOf(row.exchange),
                                     row.expected.result, row.expected.removed}));
    // The text is checked by two routes, as the exchange left it in the record and as ResultText
    // derives it from the outcome, so the two cannot drift apart.
    EXPECT_EQ(servo.StatusText, LinkText(row.text));
    EXPECT_EQ(ResultText(outcome), LinkText(row.text));
}

// The row names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rows, ReplyTableTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
