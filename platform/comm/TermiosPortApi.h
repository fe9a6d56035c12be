#pragma once
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/comm/PortApi.h"
#include "platform/comm/TermiosPort.h"

// IPortApi over termios: a table from handles to open devices. Handles are not
// reused soon, so a stale one fails instead of reaching another port.
class TTermiosPortApi : public IPortApi {
  public:
    TPortHandle CreateFile(const std::string& path) override;
    bool CloseHandle(TPortHandle port) override;
    bool SetupComm(TPortHandle port, std::uint32_t inQueue, std::uint32_t outQueue) override;
    bool PurgeComm(TPortHandle port, std::uint32_t flags) override;
    bool GetCommState(TPortHandle port, TDcb& state) override;
    bool SetCommState(TPortHandle port, const TDcb& state) override;
    bool GetCommTimeouts(TPortHandle port, TCommTimeouts& timeouts) override;
    bool SetCommTimeouts(TPortHandle port, const TCommTimeouts& timeouts) override;
    bool SetCommMask(TPortHandle port, std::uint32_t mask) override;
    bool WaitCommEvent(TPortHandle port, std::uint32_t& mask, TCommEvent& wake) override;
    bool ClearCommError(TPortHandle port, std::uint32_t& errors, TComStat* stat) override;
    bool EscapeCommFunction(TPortHandle port, std::uint32_t function) override;
    bool ReadFile(TPortHandle port, void* buffer, std::uint32_t count, std::uint32_t& read,
                  TOverlapped& overlapped) override;
    bool WriteFile(TPortHandle port, const void* data, std::uint32_t count, std::uint32_t& written,
                   TOverlapped& overlapped) override;
    bool GetOverlappedResult(TPortHandle port, TOverlapped& overlapped, std::uint32_t& transferred,
                             int waitMs) override;

  private:
    // The open device of a handle, kept alive for the call; null (last error
    // ERROR_INVALID_HANDLE) for an unknown handle.
    std::shared_ptr<TTermiosPort> Find(TPortHandle port);

    std::mutex mutex_;
    std::unordered_map<TPortHandle, std::shared_ptr<TTermiosPort>> ports_;
    TPortHandle next_ = 1;
};
