#pragma once
#include <cstdint>

class TCustomCommX;
class TExServo;

// Which exchange ran, and with whom: with the result, all a result text depends on.
enum class TLinkCommand : std::uint8_t { Read, Program, Reset };
enum class TLinkPeer : std::uint8_t { Servo, Adapter };

enum class TLinkResult : std::uint8_t {
    Done,      // the exchange succeeded
    NoAnswer,  // nothing, or only the echo, within the time-out: cable or power
    BadReply,  // a reply of the wrong length, checksum, header or first byte; a refusal
};

// What one exchange with a servo or the adapter came to. The code chooses by this
// value alone; ResultText (LinkTexts.h) says it to the user, so that nothing has
// to compare texts to choose what to do next.
struct TLinkOutcome {
    TLinkCommand command = TLinkCommand::Read;
    TLinkPeer peer = TLinkPeer::Servo;
    TLinkResult result = TLinkResult::Done;
    // The device went away during the wait (unplugged): no retry helps. The
    // result still tells what had come by then, and the result text follows it.
    bool removed = false;

    bool Succeeded() const { return result == TLinkResult::Done; }
    bool operator==(const TLinkOutcome&) const = default;
};

// The outcome of a reply that was not what the exchange waited for: marked
// removed when the port found that its device has gone.
TLinkOutcome FailedReceiveOutcome(const TCustomCommX& comm, TLinkOutcome outcome);

// What a read whose reply of n bytes was not whole came to: nothing or a single
// byte (the echo, the adapter's first byte) means the device does not answer.
inline TLinkResult ReadReplyResult(int n) {
    return n == 0 || n == 1 ? TLinkResult::NoAnswer : TLinkResult::BadReply;
}

// The one place an exchange's result text is written: servo.StatusText becomes
// the text of the outcome, which is handed back.
TLinkOutcome Reported(TExServo& servo, TLinkOutcome outcome);
