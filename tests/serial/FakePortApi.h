#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/comm/PortApi.h"

// A fake of the port layer for what a pseudo-terminal cannot show: each call is
// logged, any call can be made to fail, line events and line errors can be raised,
// and writes can be held back. Safe to call from every thread.
class TFakePortApi : public IPortApi {
  public:
    TFakePortApi();

    // The nth call (from 1) of the named function from now on fails with error.
    void FailCall(const std::string& name, int nth = 1, std::uint32_t error = ERROR_GEN_FAILURE);
    void ClearFailures();
    std::vector<std::string> Calls();
    int CallCount(const std::string& name);
    std::vector<TDcb> States();  // every record SetCommState was given
    TCommTimeouts LastTimeouts();
    std::vector<std::uint32_t> SetupSizes();  // in, out, in, out, ...
    // What GetCommState reports.
    void SetReportedState(const TDcb& state);
    // The thread's writes and RTS turns, in order: "W<n>", "RTS+", "RTS-".
    std::vector<std::string> LineLog();
    std::vector<std::uint8_t> Written();

    // WaitCommEvent returns this mask next; ClearCommError reports the errors and
    // the input count from then on.
    void RaiseLineEvent(std::uint32_t mask, std::uint32_t errors, std::uint32_t inQueue);
    void SetLineErrors(std::uint32_t errors);
    // Held writes stay pending until released or purged.
    void HoldWrites(bool hold);
    // ClearCommError waits until the transmit side has been purged once more.
    void GateClearErrorOnPurge(bool on);
    // WriteFile fails at once (not pending).
    void FailWrites(bool on);

    // Logged as "CreateFile <path>"; the port's going is logged as "CloseHandle".
    std::unique_ptr<ICommPort> CreateFile(const std::string& path) override;
    std::unique_ptr<TCommEvent> CreateEvent() override;

    static constexpr TPortHandle kHandle = 7;

  private:
    class TPort;  // the port's calls, on this fake's state
    struct TLineEvent {
        std::uint32_t mask, errors, inQueue;
    };
    // Logs the call; false when it is to fail (the last error then set).
    bool Enter(const std::string& name);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> calls_;
    std::map<std::string, int> counts_;
    std::map<std::string, int> failAt_;
    std::map<std::string, std::uint32_t> failError_;
    std::vector<TDcb> states_;
    TDcb reported_{DCB_LENGTH};
    TCommTimeouts timeouts_{};
    std::vector<std::uint32_t> setupSizes_;
    std::vector<std::string> lineLog_;
    std::vector<std::uint8_t> written_;
    std::deque<TLineEvent> events_;
    std::uint32_t errors_ = 0;
    std::uint32_t inQueue_ = 0;
    std::uint32_t mask_ = 0;
    bool holdWrites_ = false;
    bool failWrites_ = false;
    bool gateClearError_ = false;
    int txPurges_ = 0;
    std::unique_ptr<TCommEvent> eventRaised_;
    std::unique_ptr<TCommEvent> maskChanged_;
};
