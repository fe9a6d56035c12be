/*
 * Turns option texts into values and back, and decides which combinations can be played. Each name
 * table serves both directions, so a role or fault needs one entry to be both parsed and printed.
 * Parsing checks only the form of a text; ValidateOptions then checks the ranges and whether the
 * fault suits the role, and returns the first problem it finds.
 */
#include "tools/servo-sim/SimOptions.h"

#include <QStringList>
#include <utility>

namespace servosim {

namespace {

constexpr std::pair<SimOptions::Role, const char*> kRoleNames[] = {
    {SimOptions::Role::Servo, "servo"},
    {SimOptions::Role::AdapterSend, "adapter-send"},
    {SimOptions::Role::AdapterRequest, "adapter-request"},
};

constexpr std::pair<SimOptions::Fault, const char*> kFaultNames[] = {
    {SimOptions::Fault::None, "none"},
    {SimOptions::Fault::Unpowered, "unpowered"},
    {SimOptions::Fault::Silent, "silent"},
    {SimOptions::Fault::WrongChecksum, "wrong-checksum"},
    {SimOptions::Fault::Refusal, "refusal"},
    {SimOptions::Fault::ShortReply, "short-reply"},
    {SimOptions::Fault::Garbage, "garbage"},
    {SimOptions::Fault::HeaderZero, "header-zero"},
    {SimOptions::Fault::WrongFirstByte, "wrong-first-byte"},
    {SimOptions::Fault::KeepsSettings, "keeps-settings"},
};

constexpr int kByteMax = 0xFF;
constexpr int kWordMax = 0xFFFF;

// WrongFirstByte changes the read request, which only AdapterRequest sends. Refusal and
// KeepsSettings are about answering a program request, so they fit only the servo. A new role
// needs its own case here, or all its faults, None included, are turned down.
bool FaultFitsRole(SimOptions::Fault fault, SimOptions::Role role) {
    using F = SimOptions::Fault;
    switch (role) {
        case SimOptions::Role::Servo:
            return fault != F::WrongFirstByte;
        case SimOptions::Role::AdapterSend:
            return fault != F::Refusal && fault != F::WrongFirstByte && fault != F::KeepsSettings;
        case SimOptions::Role::AdapterRequest:
            // It sends one byte and only listens afterwards.
            return fault == F::None || fault == F::Unpowered || fault == F::Silent ||
                   fault == F::Garbage || fault == F::WrongFirstByte;
    }
    return false;
}

}  // namespace

QString RoleName(SimOptions::Role role) {
    for (const auto& [value, name] : kRoleNames)
        if (value == role)
            return QString::fromLatin1(name);
    return {};
}

QString FaultName(SimOptions::Fault fault) {
    for (const auto& [value, name] : kFaultNames)
        if (value == fault)
            return QString::fromLatin1(name);
    return {};
}

std::optional<SimOptions::Role> RoleFromName(const QString& name) {
    for (const auto& [value, text] : kRoleNames)
        if (name == QLatin1String(text))
            return value;
    return std::nullopt;
}

std::optional<SimOptions::Fault> FaultFromName(const QString& name) {
    for (const auto& [value, text] : kFaultNames)
        if (name == QLatin1String(text))
            return value;
    return std::nullopt;
}

// Split keeps empty parts, so a trailing comma after eight values makes nine parts and is refused,
// and a doubled comma leaves a part that is no number. Ranges are not looked at here.
std::optional<SimSettings> SettingsFromText(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    SimSettings settings{};
    if (parts.size() != int(settings.size()))
        return std::nullopt;
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        // Base 0 goes by the prefix: 0x10 is 16, 010 is 8 and 10 is 10.
        settings[i] = parts[i].trimmed().toInt(&ok, 0);
        if (!ok)
            return std::nullopt;
    }
    return settings;
}

QString SettingsText(const SimSettings& settings) {
    QStringList parts;
    for (int value : settings) parts << QString::number(value);
    return parts.join(QLatin1Char(','));
}

QString ValidateOptions(const SimOptions& options) {
    if (options.folder.isEmpty())
        return QStringLiteral("no folder given for the ports/COMn link");
    if (options.port < 1 || options.port > kMaxPort)
        return QStringLiteral("port must be 1 to %1").arg(kMaxPort);
    // Relies on the enum order, with the six byte-sized settings ahead of the two limits. The
    // message counts from 1, so 300 at kSimPunch (index 2) is reported as setting 3.
    for (int i = kSimStretch; i <= kSimProtectionTimer; ++i)
        if (options.settings[i] < 0 || options.settings[i] > kByteMax)
            return QStringLiteral("setting %1 does not fit in a byte").arg(i + 1);
    for (int i : {kSimLimitHigh, kSimLimitLow})
        if (options.settings[i] < 0 || options.settings[i] > kWordMax)
            return QStringLiteral("limit %1 does not fit in 16 bits").arg(options.settings[i]);
    // Both names come from the tables, so the message uses the same words the options accept.
    if (!FaultFitsRole(options.fault, options.role))
        return QStringLiteral("fault %1 has no meaning for role %2")
            .arg(FaultName(options.fault), RoleName(options.role));
    return {};
}

}  // namespace servosim
