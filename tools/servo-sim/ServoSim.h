#pragma once
#ifdef _WIN32
#include "tools/servo-sim/RemoteServoSim.h"
#else
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/comm/UniqueFd.h"
#include "tools/servo-sim/SimDevice.h"
#include "tools/servo-sim/SimLog.h"
#include "tools/servo-sim/SimOptions.h"

namespace servosim {

struct SimStatus {
    SimSettings settings{};
    int exchanges = 0;                   // as SimDevice::Exchanges counts them
    int receivePurges = 0;               // the program's receive purges seen
    int portCloses = 0;                  // the program closing the device
    bool sending = false;                // bytes are still due to go to the program
    int sent = 0;                        // bytes given to the terminal for the program
    std::vector<std::uint8_t> received;  // every byte the program sent
    QString failure;                     // why the simulator stopped by itself, if it did
};

// A simulated servo or adapter box on a pseudo-terminal, linked as ports/COMn in the
// program's folder. It runs on a thread of its own from Start to Stop.
//
// It holds a descriptor of the terminal's device itself, so the master sees no
// hang-up when the program closes the port, and it reads the master in packet mode
// to see the program's purges. Every wait is a poll that also watches a wake eventfd,
// so Stop always ends the thread at once.
class ServoSim {
  public:
    ServoSim() = default;
    ServoSim(const ServoSim&) = delete;
    ServoSim& operator=(const ServoSim&) = delete;
    ~ServoSim();

    bool Start(const SimOptions& options, QString* error);
    // Ends the thread, closes the terminal and removes the link it made.
    void Stop();

    // Started and not yet stopped; Status().failure says if it gave up by itself.
    bool Running() const { return thread_.joinable(); }
    QString DevicePath() const { return devicePath_; }
    QString LinkPath() const { return linkPath_; }

    SimStatus Status() const;
    std::vector<std::uint8_t> Received() const;
    SimSettings Settings() const;
    int Exchanges() const;
    // Waits until done holds for the status or the time is up; true when it held.
    bool WaitFor(const std::function<bool(const SimStatus&)>& done,
                 std::chrono::milliseconds timeout) const;

  private:
    bool OpenTerminal(QString* error);
    bool MakeLink(const QString& folder, int port, QString* error);
    void RemoveLink();
    void CloseAll();

    void Run();
    bool ReadMaster(bool hungUp);
    void OnDeviceClosed();
    void WriteDue();
    void ArmTimer();
    void Publish(const std::function<void(SimStatus&)>& change);
    void PublishRound();
    void Fail(const QString& why);

    TUniqueFd master_;
    TUniqueFd slave_;  // held so that the program's close is no hang-up
    TUniqueFd wake_;
    TUniqueFd timer_;
    TUniqueFd watch_;  // inotify on the device, for the program's close
    QString devicePath_;
    QString linkPath_;
    SimLog log_;
    std::unique_ptr<SimDevice> device_;

    // What the thread saw in the current round, published at its end.
    std::vector<std::uint8_t> fresh_;
    int freshPurges_ = 0;
    int freshCloses_ = 0;
    int freshSent_ = 0;

    std::atomic<bool> stop_ = false;
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    SimStatus status_;
};

}  // namespace servosim
#endif
