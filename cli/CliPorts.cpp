#include "cli/CliPorts.h"

#include <QJsonArray>
#include <QJsonObject>

#include "cli/CliText.h"
#include "cli/TerminalText.h"
#include "platform/comm/PortNames.h"
#ifdef _WIN32
#include "platform/comm/PortSurvey.h"
#else
#include "platform/comm/PortResolver.h"
#endif
#include "platform/core/DataFolder.h"
#include "platform/core/PathBytes.h"

namespace {

constexpr int kListedPorts = 8;  // COM1 to COM8, the window's port list
#ifdef _WIN32
constexpr int kSystemPorts = 255;  // COM1 to COM255, the numbers Windows gives
#endif

class TPorts {
  public:
    explicit TPorts(const TCliReport& report) : report_(report) {}

    // The state as JSON names it, the same in every language.
    static const char* StateName(TPortState state) {
        switch (state) {
            case TPortState::Free:
                return QT_TRANSLATE_NOOP("CliText", "free");
            case TPortState::InUse:
                return QT_TRANSLATE_NOOP("CliText", "in use");
            case TPortState::NoPermission:
                return QT_TRANSLATE_NOOP("CliText", "no permission");
            case TPortState::NoDevice:
                break;
        }
        return QT_TRANSLATE_NOOP("CliText", "no device");
    }

    // A line's port and state columns, padded by the columns they take on a
    // terminal: the Japanese states are wide characters.
    static QString PortColumns(int number, TPortState state) {
        return PaddedToWidth(QStringLiteral("COM%1").arg(number), 6) +
               PaddedToWidth(CliText::tr(StateName(state)), 15);
    }

    // The port list as JSON or as text, whichever the user asked for.
    TOutcome ReportPorts(const QJsonArray& portArray, const QJsonArray& deviceArray,
                         const QString& text) {
        // The outcome is Done in both forms: a port that is missing or in use is a result of the
        // listing, not a failure of the command.
        if (report_.Json())
            report_.Object({{QStringLiteral("command"), QStringLiteral("ports")},
                            {QStringLiteral("ports"), portArray},
                            {QStringLiteral("serialDevices"), deviceArray}},
                           TOutcome::Done);
        else
            report_.Out(text);
        return TOutcome::Done;
    }

  public:
#ifdef _WIN32
    // On Windows COMn is the system's own port: the system's list of them.
    TOutcome Ports() {
        QJsonArray portArray;
        QJsonArray deviceArray;
        QString text;
        // The window's ports always, and every higher one the system has: USB
        // adapters often get COM9 or more.
        for (const TPortSurvey& port : SurveyComPorts(kSystemPorts, std::string())) {
            if (port.number > kListedPorts && port.state == TPortState::NoDevice)
                continue;
            const QString name = QString::fromStdString(port.name);
            const QString device = port.state == TPortState::NoDevice
                                       ? QString()
                                       : QString::fromStdString(ComPortPath(port.number));
            text += (PortColumns(port.number, port.state) + name).trimmed() + QLatin1Char('\n');
            portArray.append(
                QJsonObject{{QStringLiteral("port"), QStringLiteral("COM%1").arg(port.number)},
                            {QStringLiteral("device"), device},
                            {QStringLiteral("byId"), name},
                            {QStringLiteral("link"), QString()},
                            {QStringLiteral("state"), QLatin1String(StateName(port.state))}});
            if (!device.isEmpty())
                deviceArray.append(device);
        }
        return ReportPorts(portArray, deviceArray, text);
    }
#else
    TOutcome Ports() {
        // Without the data folder no port link can be found: every port is
        // shown as the commands would meet it, missing.
        const std::optional<std::string> folder = DataFolder();
        std::vector<TResolvedPort> ports;
        if (folder)
            ports = ResolveComPorts(kListedPorts, *folder, MachineDeviceTree());
        else
            for (int n = 1; n <= kListedPorts; ++n) ports.push_back({n, {}, {}, {}});
        const std::vector<std::string> devices = SerialDevicesWithHardware(MachineDeviceTree());

        QJsonArray portArray;
        QString text;
        for (const TResolvedPort& port : ports) {
            const TPortState state = ProbePortState(port.device);
            QString line = PortColumns(port.number, state);
            // What the port stands for: what its link names, else the device found.
            const std::string& device = !port.linkTarget.empty() ? port.linkTarget : port.device;
            line += ReadablePath(device);
            if (!port.byIdName.empty())
                line += QStringLiteral("  %1").arg(ReadablePath(port.byIdName));
            if (!port.linkTarget.empty())
                line += CliText::tr("  (ports/COM%1)").arg(port.number);
            text += line.trimmed() + QLatin1Char('\n');
            portArray.append(
                QJsonObject{{QStringLiteral("port"), QStringLiteral("COM%1").arg(port.number)},
                            {QStringLiteral("device"), UniquePathText(port.device)},
                            {QStringLiteral("byId"), UniquePathText(port.byIdName)},
                            {QStringLiteral("link"), UniquePathText(port.linkTarget)},
                            {QStringLiteral("state"), QLatin1String(StateName(state))}});
        }
        QJsonArray deviceArray;
        text += CliText::tr("serial devices with hardware behind them:");
        if (devices.empty())
            text += CliText::tr(" none");
        text += QLatin1Char('\n');
        for (const std::string& device : devices) {
            deviceArray.append(UniquePathText(device));
            text += QStringLiteral("  %1\n").arg(ReadablePath(device));
        }
        return ReportPorts(portArray, deviceArray, text);
    }
#endif

  private:
    // Held by reference, so the report must outlive this object.
    const TCliReport& report_;
};

}  // namespace

TOutcome ListPorts(const TCliReport& report) {
    // The temporary lives until Ports has returned, which is as long as its reference to the
    // report is needed.
    return TPorts(report).Ports();
}
