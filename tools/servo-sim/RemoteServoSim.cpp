/*
 * Plays the simulator by sending text requests to wine-bridge and turning the words of its replies
 * back into results. Start passes the options on, Status asks the bridge afresh on every call, and
 * Received, Settings, Exchanges and WaitFor all go through Status. The one bridge client is
 * shared, so requests are made under mutex_.
 */
#include "tools/servo-sim/RemoteServoSim.h"

#include <thread>

#include "tools/wine-bridge/BridgeProtocol.h"

namespace servosim {

ServoSim::~ServoSim() {
    Stop();
}

bool ServoSim::Start(const SimOptions& options, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (running_)
        return fail(QStringLiteral("the simulator is already running"));
    const QString why = ValidateOptions(options);
    if (!why.isEmpty())
        return fail(why);
    std::lock_guard lock(mutex_);
    const std::string request =
        "sim " + std::to_string(options.port) + " " + RoleName(options.role).toStdString() + " " +
        FaultName(options.fault).toStdString() + " " +
        SettingsText(options.settings).toStdString() + " " + std::to_string(options.firstByte) +
        " " + (options.paced ? "1" : "0");
    const auto reply = bridge_.Request(request);
    // A refusal carries its reason in the second word. Fewer than two words counts as no reply,
    // even a bare "ok".
    if (reply.size() < 2 || reply[0] != "ok")
        return fail(QString::fromStdString(reply.size() > 1 ? reply[1] : "no reply"));
    running_ = true;
    port_ = options.port;
    return true;
}

void ServoSim::Stop() {
    std::lock_guard lock(mutex_);
    // Makes a second Stop harmless, such as the destructor's after an explicit one, and sends
    // nothing if Start failed.
    if (!running_)
        return;
    bridge_.Request("stop");
    bridge_.Disconnect();
    running_ = false;
}

SimStatus ServoSim::Status() const {
    std::lock_guard lock(mutex_);
    SimStatus status;
    const auto w = bridge_.Request("status");
    // After a refusal or a reply of another length, only failure is set and the counts stay zero.
    if (w.size() != 10 || w[0] != "ok") {
        status.failure = QString::fromStdString(w.size() > 1 ? w[1] : "no reply from wine-bridge");
        return status;
    }
    status.exchanges = std::stoi(w[1]);
    status.receivePurges = std::stoi(w[2]);
    status.portCloses = std::stoi(w[3]);
    if (const auto settings = SettingsFromText(QString::fromStdString(w[4])))
        status.settings = *settings;
    status.received = bridge::Unhex(w[5]).value_or(std::vector<std::uint8_t>{});
    status.failure = QString::fromStdString(bridge::UnhexText(w[6]));
    status.sending = w[8] == "1";
    status.sent = std::stoi(w[9]);
    return status;
}

std::vector<std::uint8_t> ServoSim::Received() const {
    return Status().received;
}

SimSettings ServoSim::Settings() const {
    return Status().settings;
}

int ServoSim::Exchanges() const {
    return Status().exchanges;
}

bool ServoSim::WaitFor(const std::function<bool(const SimStatus&)>& done,
                       std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Tested before the clock, so done runs at least once even with a zero timeout. Status has
        // released the lock by then, so done may call this object.
        if (done(Status()))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace servosim
