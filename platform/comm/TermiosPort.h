#pragma once
#include <termios.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/comm/CommEvent.h"
#include "platform/comm/PortApi.h"
#include "platform/comm/UniqueFd.h"

// One open serial device, with the Windows meanings of IPortApi over termios.
// Every wait polls an eventfd beside the port, because closing a descriptor does
// not wake a thread that waits on it.
class TTermiosPort {
  public:
    // Opens the device exclusively; null with the last error set on failure.
    static std::unique_ptr<TTermiosPort> Open(const std::string& device);
    // Restores the settings found at open, lets the device go and closes it.
    ~TTermiosPort();
    TTermiosPort(const TTermiosPort&) = delete;
    TTermiosPort& operator=(const TTermiosPort&) = delete;

    bool SetupQueues(std::uint32_t inQueue, std::uint32_t outQueue);
    bool Purge(std::uint32_t flags);
    bool GetState(TDcb& state);
    bool SetState(const TDcb& state);
    bool GetTimeouts(TCommTimeouts& timeouts);
    bool SetTimeouts(const TCommTimeouts& timeouts);
    bool SetMask(std::uint32_t mask);
    bool WaitEvent(std::uint32_t& mask, TCommEvent& wake);
    bool ClearError(std::uint32_t& errors, TComStat* stat);
    bool Escape(std::uint32_t function);
    bool BeginRead(void* buffer, std::uint32_t count, std::uint32_t& read, TOverlapped& overlapped);
    bool BeginWrite(const void* data, std::uint32_t count, std::uint32_t& written,
                    TOverlapped& overlapped);
    bool Finish(TOverlapped& overlapped, std::uint32_t& transferred, int waitMs);

  private:
    TTermiosPort() = default;
    enum class TStep { Progress, Idle, Gone, Failed };

    TStep TransferSome(TOverlapped& overlapped);
    std::atomic<std::uint64_t>& GenerationOf(const TOverlapped& overlapped);
    TCommEvent& AbortEventOf(const TOverlapped& overlapped);
    void StartDeadline(TOverlapped& overlapped, std::uint32_t multiplier, std::uint32_t constant);
    bool ApplySpeed(std::uint32_t rate);
    void ApplyModemLines(std::uint32_t dtrControl, std::uint32_t rtsControl);
    // Turns new counts of breaks and line errors into pending events and errors.
    void SampleLineCounters();

    TUniqueFd fd_;
    TUniqueFd epoll_;
    termios saved_{};
    bool restoreSaved_ = false;
    std::unique_ptr<TCommEvent> rxAbort_;
    std::unique_ptr<TCommEvent> txAbort_;
    std::unique_ptr<TCommEvent> maskChanged_;
    std::atomic<std::uint64_t> rxGeneration_ = 0;
    std::atomic<std::uint64_t> txGeneration_ = 0;
    std::atomic<std::uint32_t> mask_ = 0;

    std::mutex mutex_;  // guards everything below
    TCommTimeouts timeouts_{};
    std::uint32_t inQueue_ = 0;
    std::uint32_t outQueue_ = 0;
    TDcb extras_{};  // the members that termios does not hold
    std::uint32_t dtrControl_ = DTR_CONTROL_ENABLE;
    std::uint32_t rtsControl_ = RTS_CONTROL_ENABLE;
    std::uint32_t errors_ = 0;
    std::uint32_t pendingEvents_ = 0;
    bool haveCounters_ = false;
    struct TLineCounters {
        int brk = 0, frame = 0, parity = 0, overrun = 0, bufOverrun = 0;
    } counters_;
};
