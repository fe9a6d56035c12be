#pragma once
#include <QString>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "link/LinkCodes.h"
#include "tools/servo-sim/SimOptions.h"

namespace servosim {

constexpr std::uint8_t kRefusal = 0x15;  // what a refusing servo answers in place of kAcknowledge
constexpr int kShortReplyLength = 7;     // where a short reply is cut off

// One byte is 10 bits on the line: start, 8 data, stop.
constexpr int kBitRate = 1200;
constexpr int kBitsPerByte = 10;
constexpr std::chrono::nanoseconds kByteTime{1'000'000'000LL * kBitsPerByte / kBitRate};
// The adapter starts its frame this long after the program's receive purge, when the
// program is listening.
constexpr std::chrono::milliseconds kAdapterStartDelay{20};
// A servo gives up on a program request that stalls this long between two bytes.
constexpr std::chrono::milliseconds kRequestGap{100};

// The device's side of the protocol, without any I/O: it takes the bytes and purges
// seen on the port and schedules its bytes on a virtual line, each due at the moment
// it would have arrived at 1200 bit/s. Due times are absolute and follow one another,
// so the pace does not drift however late the caller writes them out.
class SimDevice {
  public:
    using Clock = std::chrono::steady_clock;
    // Moments the device must hear about as the byte carrying them is written.
    enum class Mark { None, AnswerEnd, FrameStart, FrameEnd, RequestSent };
    struct Output {
        Clock::time_point due;
        std::uint8_t byte = 0;
        Mark mark = Mark::None;
    };
    using Note = std::function<void(const QString&)>;

    SimDevice(const SimOptions& options, Note note);

    void OnReceived(std::uint8_t byte, Clock::time_point now);
    // The program discarded what it had received (TIOCPKT_FLUSHREAD).
    void OnReceivePurge(Clock::time_point now);
    void OnWritten(Mark mark);

    bool HasOutput() const { return !pending_.empty(); }
    Clock::time_point NextDue() const { return pending_.front().due; }
    std::vector<Output> TakeDue(Clock::time_point now);

    const SimSettings& Settings() const { return settings_; }
    // Servo: answers written; AdapterSend: frames acknowledged; AdapterRequest:
    // settings replies taken in.
    int Exchanges() const { return exchanges_; }

  private:
    void Emit(std::uint8_t byte, Mark mark, Clock::time_point earliest);
    void EmitAll(const std::vector<std::uint8_t>& bytes, Mark first, Mark last,
                 Clock::time_point earliest);
    void DropPending();

    void OnServoByte(std::uint8_t byte, Clock::time_point now);
    void AnswerReadRequest(Clock::time_point now);
    void AnswerProgramRequest(Clock::time_point now);
    void SendFrame(Clock::time_point earliest);
    void SendRequest(Clock::time_point earliest);
    void OnAdapterSendByte(std::uint8_t byte);
    void OnAdapterRequestByte(std::uint8_t byte);

    std::vector<std::uint8_t> Block(std::uint8_t header) const;

    SimOptions::Role role_;
    SimOptions::Fault fault_;
    std::uint8_t firstByte_;
    std::chrono::nanoseconds byteTime_;
    Note note_;

    SimSettings settings_;
    int exchanges_ = 0;

    std::deque<Output> pending_;
    Clock::time_point lineFree_{};     // when the last scheduled byte is through
    Clock::time_point lastWritten_{};  // due time of the last byte written out

    // Servo: a program request being collected.
    std::vector<std::uint8_t> request_;
    bool collecting_ = false;
    Clock::time_point lastByte_{};

    // AdapterSend: the last frame went out whole and waits for 0x06.
    bool awaitingAck_ = false;
    // AdapterRequest: the read request went out; the reply being collected.
    std::vector<std::uint8_t> reply_;
    bool collectingReply_ = false;
};

}  // namespace servosim
