#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace servosim {

// The eight values a device holds, in block order: Stretch, Speed, Punch, DeadBand,
// Damping, ProtectionTimer, LimitHigh, LimitLow. Held raw: a device keeps what it is
// told, the program's value rules do not apply here.
using SimSettings = std::array<int, 8>;
enum SimSetting : int {
    kSimStretch,
    kSimSpeed,
    kSimPunch,
    kSimDeadBand,
    kSimDamping,
    kSimProtectionTimer,
    kSimLimitHigh,
    kSimLimitLow,
};
constexpr SimSettings kFactorySettings = {3, 3, 1, 2, 1, 10, 2200, 800};

struct SimOptions {
    // Servo: a servo wired straight to the port; it echoes every byte, then answers.
    // AdapterSend: the adapter box giving its settings (the program's "Read").
    // AdapterRequest: the adapter box asking for settings (the program's "Program").
    enum class Role { Servo, AdapterSend, AdapterRequest };
    enum class Fault {
        None,
        Unpowered,       // servo: echo only; adapter: sends nothing
        Silent,          // nothing at all
        WrongChecksum,   // read reply or settings frame with a checksum one too high
        Refusal,         // servo: a program request answered with 0x15 instead of 0x06
        ShortReply,      // the reply (echo included) or frame cut off after 7 bytes
        Garbage,         // fixed junk bytes in place of the answer or frame
        HeaderZero,      // read reply or settings frame with block header 0, checksum right
        WrongFirstByte,  // AdapterRequest: 0xD5 in place of the read request 0xC5
        KeepsSettings,   // servo: acknowledges a program request but stores nothing
    };

    Role role = Role::Servo;
    Fault fault = Fault::None;
    QString folder;  // the program's folder; the link goes to <folder>/ports/COM<port>
    int port = 1;
    SimSettings settings = kFactorySettings;
    std::uint8_t firstByte = 0xD5;  // first byte of an AdapterSend frame
    bool paced = true;              // 1200 bit/s, 10 bits a byte
    QString logFile;                // empty: no log; "-": stderr
};

constexpr int kMaxPort = 255;

QString RoleName(SimOptions::Role role);
QString FaultName(SimOptions::Fault fault);
std::optional<SimOptions::Role> RoleFromName(const QString& name);
std::optional<SimOptions::Fault> FaultFromName(const QString& name);
// Eight comma-separated integers, block order; nullopt when malformed.
std::optional<SimSettings> SettingsFromText(const QString& text);
QString SettingsText(const SimSettings& settings);

// Why the options cannot be played (a fault that has no meaning for the role, a bad
// port or value); empty when they can.
QString ValidateOptions(const SimOptions& options);

}  // namespace servosim
