/*
 * Models the device end of the line as a state machine that does no I/O and is told the time by
 * its caller. Received bytes and purges come in through OnReceived and OnReceivePurge, which act
 * by role and queue timed answers in pending_. The caller takes these with TakeDue and must pass
 * each byte's mark to OnWritten, because the marks open and close the adapter exchanges and count
 * the servo's. The chosen fault alters what is queued or stored along the way.
 */
#include "tools/servo-sim/SimDevice.h"

#include <algorithm>
#include <array>
#include <utility>

#include "settings/SettingsRules.h"

namespace servosim {

namespace {

using Fault = SimOptions::Fault;
using Role = SimOptions::Role;

constexpr std::uint8_t kZeroHeader = 0x00;
constexpr int kByteModulo = 256;

// Junk sent by the Garbage fault. Chosen so that neither reading of it passes a
// checksum and its first byte is neither 0x06 nor 0xC5.
constexpr std::array<std::uint8_t, kProgramRequestSize> kJunk = {
    0xFF, 0x00, 0xA5, 0x3C, 0x81, 0x7E, 0x18, 0xE7, 0x42, 0xBD, 0x24, 0xDB, 0x99, 0x66};

// Sums kBlockSize bytes from blockStart and compares the result with the byte after them. It is
// constexpr so that a bad change to kJunk fails the build.
constexpr bool JunkChecksumMatches(int blockStart) {
    int sum = 0;
    for (int i = blockStart; i < blockStart + kBlockSize; ++i) sum += kJunk[i];
    return sum % kByteModulo == kJunk[blockStart + kBlockSize];
}
static_assert(!JunkChecksumMatches(0), "junk must fail as a read reply");
// A settings frame has one byte ahead of its block, hence the start at 1; a read reply starts with
// the block itself.
static_assert(!JunkChecksumMatches(1), "junk must fail as a settings frame");
static_assert(kJunk[0] != kAcknowledge && kJunk[0] != kReadRequest);

std::uint8_t Checksum(const std::uint8_t* block) {
    return std::uint8_t(SettingsChecksum(block));
}

// Does not check the block, so callers compare the checksum first.
SimSettings SettingsFromBlock(const std::uint8_t* block) {
    SimSettings settings{};
    // One index serves both sides, so these settings must keep the same order as their bytes in
    // the block.
    for (int i = kSimStretch; i <= kSimProtectionTimer; ++i) settings[i] = block[kOffStretch + i];
    // High byte first: 0x05 and 0xDC give 5 * 256 + 220 = 1500.
    settings[kSimLimitHigh] = block[kOffLimitHighHi] * kByteModulo + block[kOffLimitHighLo];
    settings[kSimLimitLow] = block[kOffLimitLowHi] * kByteModulo + block[kOffLimitLowLo];
    return settings;
}

}  // namespace

// Unpaced means a byte time of zero: bytes are due at their earliest time, though the adapter's
// start delay still applies.
SimDevice::SimDevice(const SimOptions& options, Note note)
    : role_(options.role),
      fault_(options.fault),
      firstByte_(options.firstByte),
      byteTime_(options.paced ? kByteTime : std::chrono::nanoseconds::zero()),
      note_(std::move(note)),
      settings_(options.settings) {}

void SimDevice::OnReceived(std::uint8_t byte, Clock::time_point now) {
    switch (role_) {
        case Role::Servo:
            OnServoByte(byte, now);
            break;
        case Role::AdapterSend:
            OnAdapterSendByte(byte);
            break;
        case Role::AdapterRequest:
            OnAdapterRequestByte(byte);
            break;
    }
}

void SimDevice::OnReceivePurge(Clock::time_point now) {
    // A servo cannot see the program's purges; the adapter starts afresh, since the
    // program purges at Open, before each exchange and at Close.
    if (role_ == Role::Servo)
        return;
    // Without this the new frame would queue behind the rest of the old one. The exchange flags
    // are left alone here; they change when the new bytes are handed out.
    DropPending();
    const auto start = now + kAdapterStartDelay;
    if (role_ == Role::AdapterSend)
        SendFrame(start);
    else
        SendRequest(start);
}

// Acts when a byte is handed out, not when it is queued, so a program byte that comes before the
// frame or request has gone out is not taken as its answer.
void SimDevice::OnWritten(Mark mark) {
    switch (mark) {
        case Mark::None:
            break;
        case Mark::AnswerEnd:
            ++exchanges_;
            break;
        case Mark::FrameStart:
            // A new frame is on its way: an earlier one is not to be acknowledged now.
            awaitingAck_ = false;
            break;
        case Mark::FrameEnd:
            awaitingAck_ = true;
            break;
        case Mark::RequestSent:
            // Throws away a partial reply to an earlier request.
            reply_.clear();
            collectingReply_ = true;
            break;
    }
}

std::vector<SimDevice::Output> SimDevice::TakeDue(Clock::time_point now) {
    std::vector<Output> due;
    // Emit queues bytes in order of due time, so looking at the front is enough. A late caller
    // gets several at once.
    while (!pending_.empty() && pending_.front().due <= now) {
        // Keeps the due time rather than now, as the point to which DropPending winds the line
        // back.
        lastWritten_ = pending_.front().due;
        due.push_back(pending_.front());
        pending_.pop_front();
    }
    return due;
}

// With a byte time of 8 ms, a line free at 100 ms and earliest at 90 ms, the byte is due at 108 ms
// and the next at 116 ms. Had earliest been 150 ms, it would be due at 158 ms.
void SimDevice::Emit(std::uint8_t byte, Mark mark, Clock::time_point earliest) {
    // A byte is due once it has crossed the line, a byte time after it could start.
    lineFree_ = std::max(earliest, lineFree_) + byteTime_;
    pending_.push_back(Output{lineFree_, byte, mark});
}

void SimDevice::EmitAll(const std::vector<std::uint8_t>& bytes, Mark first, Mark last,
                        Clock::time_point earliest) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        Mark mark = Mark::None;
        // The last mark wins when there is only one byte, so the end of an answer is still
        // noticed.
        if (i + 1 == bytes.size())
            mark = last;
        else if (i == 0)
            mark = first;
        Emit(bytes[i], mark, earliest);
    }
}

void SimDevice::DropPending() {
    pending_.clear();
    // Gives back the line time reserved for the dropped bytes, but nothing earlier than the last
    // byte handed out.
    lineFree_ = lastWritten_;
}

std::vector<std::uint8_t> SimDevice::Block(std::uint8_t header) const {
    TExServo servo;
    servo.Stretch = settings_[kSimStretch];
    servo.Speed = settings_[kSimSpeed];
    servo.Punch = settings_[kSimPunch];
    servo.DeadBand = settings_[kSimDeadBand];
    servo.Damping = settings_[kSimDamping];
    servo.ProtectionTimer = settings_[kSimProtectionTimer];
    servo.LimitHigh = settings_[kSimLimitHigh];
    servo.LimitLow = settings_[kSimLimitLow];
    TSettingsBlock block = BuildSettingsBlock(servo);
    // Replaced before the callers take the checksum, so a zero header comes with a sum computed
    // over the block as sent.
    block[kOffHeader] = header;
    return {block.begin(), block.end()};
}

void SimDevice::OnServoByte(std::uint8_t byte, Clock::time_point now) {
    if (fault_ == Fault::Silent)
        return;
    // Only the stale request is dropped; the byte that ended the gap is then handled as the first
    // of something new.
    if (collecting_ && now - lastByte_ > kRequestGap) {
        note_(
            QStringLiteral("program request stalled after %1 bytes, dropped").arg(request_.size()));
        collecting_ = false;
    }
    lastByte_ = now;

    // Tested before the request codes, since inside a program request those values are plain data.
    if (collecting_) {
        request_.push_back(byte);
        // With kShortReplyLength at 7, the first 7 request bytes are echoed and the rest are
        // collected without an echo.
        const bool cut = fault_ == Fault::ShortReply && int(request_.size()) > kShortReplyLength;
        if (!cut)
            Emit(byte, Mark::None, now);
        if (int(request_.size()) == kProgramRequestSize) {
            collecting_ = false;
            AnswerProgramRequest(now);
        }
        return;
    }

    Emit(byte, Mark::None, now);  // the echo; any other byte gets only that
    if (byte == kReadRequest) {
        AnswerReadRequest(now);
    } else if (byte == kProgramRequest) {
        request_.assign(1, byte);
        collecting_ = true;
    }
}

// The request's echo is already queued, so the reply follows it on the line.
void SimDevice::AnswerReadRequest(Clock::time_point now) {
    if (fault_ == Fault::Unpowered) {
        note_(QStringLiteral("read request: unpowered, echo only"));
        return;
    }
    std::vector<std::uint8_t> reply;
    if (fault_ == Fault::Garbage) {
        reply.assign(kJunk.begin(), kJunk.begin() + kSettingsReplySize);
    } else {
        reply = Block(fault_ == Fault::HeaderZero ? kZeroHeader : kBlockHeader);
        std::uint8_t sum = Checksum(reply.data());
        // Adding one changes the sum whatever the settings are; 0xFF wraps to 0x00.
        if (fault_ == Fault::WrongChecksum)
            ++sum;
        reply.push_back(sum);
    }
    if (fault_ == Fault::ShortReply)
        reply.resize(kShortReplyLength - 1);  // with the echo, 7 bytes in all
    note_(QStringLiteral("read request: answering %1 bytes").arg(reply.size()));
    EmitAll(reply, Mark::None, Mark::AnswerEnd, now);
}

void SimDevice::AnswerProgramRequest(Clock::time_point now) {
    const std::uint8_t* block = request_.data() + 1;
    // The request is its code byte, the block and then the checksum, which puts the sum at
    // kBlockSize + 1.
    const bool sumRight = Checksum(block) == request_[kBlockSize + 1];
    if (fault_ == Fault::Unpowered) {
        note_(QStringLiteral("program request: unpowered, echo only"));
        return;
    }
    if (fault_ == Fault::ShortReply) {
        note_(QStringLiteral("program request: reply cut off, nothing stored"));
        return;
    }
    if (!sumRight) {
        // A servo ignores a corrupt frame: no acknowledgement, so the program sees
        // only its echo.
        note_(QStringLiteral("program request with a wrong checksum: ignored"));
        return;
    }
    // Comes after the checksum test, so a corrupt request gets no answer under these faults
    // either.
    if (fault_ == Fault::Refusal || fault_ == Fault::Garbage) {
        const std::uint8_t answer = fault_ == Fault::Refusal ? kRefusal : kJunk[0];
        note_(QStringLiteral("program request: answering %1, nothing stored")
                  .arg(answer, 2, 16, QLatin1Char('0')));
        Emit(answer, Mark::AnswerEnd, now);
        return;
    }
    // To the program this looks like success; only reading the settings back shows that nothing
    // changed.
    if (fault_ == Fault::KeepsSettings) {
        note_(QStringLiteral("program request: acknowledged, nothing stored"));
        Emit(kAcknowledge, Mark::AnswerEnd, now);
        return;
    }
    // Faults not handled above, such as HeaderZero, store and acknowledge as usual.
    settings_ = SettingsFromBlock(block);
    note_(QStringLiteral("program request: stored %1").arg(SettingsText(settings_)));
    Emit(kAcknowledge, Mark::AnswerEnd, now);
}

void SimDevice::SendFrame(Clock::time_point earliest) {
    if (fault_ == Fault::Unpowered || fault_ == Fault::Silent) {
        note_(QStringLiteral("receive purge: %1, no frame").arg(FaultName(fault_)));
        return;
    }
    std::vector<std::uint8_t> frame;
    if (fault_ == Fault::Garbage) {
        frame.assign(kJunk.begin(), kJunk.end());
    } else {
        // This byte stands ahead of the block and is not part of the checksum.
        frame.push_back(firstByte_);
        const auto block = Block(fault_ == Fault::HeaderZero ? kZeroHeader : kBlockHeader);
        frame.insert(frame.end(), block.begin(), block.end());
        std::uint8_t sum = Checksum(block.data());
        if (fault_ == Fault::WrongChecksum)
            ++sum;
        frame.push_back(sum);
    }
    // Cut before EmitAll, so FrameEnd falls on the last byte left and an acknowledgement is still
    // awaited.
    if (fault_ == Fault::ShortReply)
        frame.resize(kShortReplyLength);
    note_(QStringLiteral("receive purge: sending a %1-byte frame").arg(frame.size()));
    EmitAll(frame, Mark::FrameStart, Mark::FrameEnd, earliest);
}

void SimDevice::SendRequest(Clock::time_point earliest) {
    if (fault_ == Fault::Unpowered || fault_ == Fault::Silent) {
        note_(QStringLiteral("receive purge: %1, no request").arg(FaultName(fault_)));
        return;
    }
    std::uint8_t request = kReadRequest;
    if (fault_ == Fault::WrongFirstByte)
        request = kProgramRequest;
    else if (fault_ == Fault::Garbage)
        request = kJunk[0];
    note_(QStringLiteral("receive purge: sending %1").arg(request, 2, 16, QLatin1Char('0')));
    // The mark starts the collecting of a reply once the byte goes out, even when a fault has
    // changed the request.
    Emit(request, Mark::RequestSent, earliest);
}

void SimDevice::OnAdapterSendByte(std::uint8_t byte) {
    if (!awaitingAck_) {
        note_(QStringLiteral("byte outside an exchange, ignored"));
        return;
    }
    // One byte settles the frame, whatever its value; further bytes are ignored until another
    // frame has been sent.
    awaitingAck_ = false;
    if (byte == kAcknowledge) {
        ++exchanges_;
        note_(QStringLiteral("frame acknowledged"));
    } else {
        note_(QStringLiteral("frame answered with %1, not acknowledged")
                  .arg(byte, 2, 16, QLatin1Char('0')));
    }
}

void SimDevice::OnAdapterRequestByte(std::uint8_t byte) {
    if (!collectingReply_) {
        note_(QStringLiteral("byte outside an exchange, ignored"));
        return;
    }
    reply_.push_back(byte);
    // A reply that stays short simply waits here until the next request clears it.
    if (int(reply_.size()) < kSettingsReplySize)
        return;
    // Cleared before the checksum test, so a bad reply ends the exchange too, uncounted and with
    // the old settings kept.
    collectingReply_ = false;
    if (Checksum(reply_.data()) != reply_[kBlockSize]) {
        note_(QStringLiteral("settings reply with a wrong checksum: settings kept"));
        return;
    }
    settings_ = SettingsFromBlock(reply_.data());
    ++exchanges_;
    note_(QStringLiteral("settings reply taken: %1").arg(SettingsText(settings_)));
}

}  // namespace servosim
