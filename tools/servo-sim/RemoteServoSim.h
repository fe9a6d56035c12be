#pragma once
// The simulator for the Windows tests under Wine: the same interface as on Linux,
// played by wine-bridge on the Linux side, whose pseudo-terminal Wine maps to COMn.
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/comm/PortNames.h"
#include "tools/servo-sim/SimOptions.h"
#include "tools/wine-bridge/BridgeClient.h"

namespace servosim {

struct SimStatus {
    SimSettings settings{};
    int exchanges = 0;
    int receivePurges = 0;
    int portCloses = 0;
    bool sending = false;
    int sent = 0;
    std::vector<std::uint8_t> received;
    QString failure;
};

class ServoSim {
  public:
    ServoSim() = default;
    ServoSim(const ServoSim&) = delete;
    ServoSim& operator=(const ServoSim&) = delete;
    ~ServoSim();

    // options.folder is not used: COMn is Wine's own port.
    bool Start(const SimOptions& options, QString* error);
    void Stop();

    bool Running() const { return running_; }
    // The Windows name of the port it sits on.
    QString DevicePath() const { return QString::fromStdString(ComPortPath(port_)); }
    QString LinkPath() const { return QStringLiteral("COM%1").arg(port_); }

    SimStatus Status() const;
    std::vector<std::uint8_t> Received() const;
    SimSettings Settings() const;
    int Exchanges() const;
    bool WaitFor(const std::function<bool(const SimStatus&)>& done,
                 std::chrono::milliseconds timeout) const;

  private:
    mutable std::mutex mutex_;
    mutable TBridgeClient bridge_;
    bool running_ = false;
    int port_ = 0;
};

}  // namespace servosim
