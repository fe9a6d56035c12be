#include "cli/CliCommands.h"

#include <QFileInfo>
#include <QJsonArray>
#include <functional>

#include "cli/CliHelp.h"
#include "cli/CliOptions.h"
#include "cli/ExitCodes.h"
#include "cli/SettingsCheck.h"
#include "cli/TracingCommX.h"
#include "link/AdapterLink.h"
#include "link/CommandTexts.h"
#include "link/LinkTexts.h"
#include "link/ServoLink.h"
#include "platform/comm/DeviceKind.h"
#include "platform/comm/PortNames.h"
#ifdef _WIN32
#include "platform/comm/PortSurvey.h"
#else
#include "platform/comm/PortResolver.h"
#endif
#include "platform/core/DataFolder.h"
#include "platform/core/EventLoop.h"
#include "platform/core/Termination.h"

namespace {

constexpr int kCommBitRate = 1200;
constexpr int kNameWidth = 17;   // as the settings are listed
constexpr int kListedPorts = 8;  // COM1 to COM8, the window's port list
const char kNextServo[] = "connect the next servo and press Enter (Ctrl-D to stop)";

// A text of the commands for a terminal: line breaks as LF.
QString Jp(const char* text) {
    return QString::fromUtf8(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

int ExitCodeOfResult(const QString& resultText) {
    const QByteArray text = resultText.toUtf8();
    if (text == kTextCheckServo || text == kTextCheckAdapter)
        return kExitNoAnswer;
    return kExitExchange;
}

QString FileMessage(const std::exception& error) {
    if (auto* own = dynamic_cast<const Exception*>(&error))
        return own->Message();
    return QString::fromLocal8Bit(error.what());
}

// The outcome of one device command (one servo of a batch).
struct TOutcome {
    int code = kExitDone;
    QJsonObject json;
};

// One run against the port: opens it as the window opens it, runs exchanges with
// the retries asked for, and closes it when it goes.
class TDeviceRun {
  public:
    TDeviceRun(const TCliOptions& options, const TCliReport& report)
        : options_(options), report_(report) {
        comm_.SetBitRate(kCommBitRate);
        comm_.SetFlowCtrl(cfcNone);
        comm_.SetTimeOutReceive(options.timeoutMs);
        if (options.hex)
            comm_.SetTrace(report.ErrorStream());
        if (options.port.number > 0) {
            const std::string com = "\\\\.\\COM" + std::to_string(options.port.number);
            device_ = QString::fromStdString(DeviceOfComPort(com).value_or(std::string()));
        } else {
            device_ = options.port.device;
        }
    }
    ~TDeviceRun() { Close(); }

    const QString& Device() const { return device_; }

    // 0 when open; otherwise the exit code, the error reported.
    int Open() {
        if (options_.port.number == 0) {
            switch (KindOfDevice(device_.toStdString())) {
                case TDeviceKind::CharacterDevice:
                    break;
                case TDeviceKind::Missing:
                    return PortError(
                        QStringLiteral("%1: no such device; check that the cable is "
                                       "plugged in (kestrune-cli ports lists the ports)")
                            .arg(device_));
                case TDeviceKind::Folder:
                case TDeviceKind::Other:
                    error_ = QStringLiteral(
                                 "--port %1: not a serial device; give COMn or a device "
                                 "such as /dev/ttyUSB0")
                                 .arg(device_);
                    report_.Error(error_);
                    return kExitUsage;
            }
            comm_.SetDeviceName(device_.toStdString());
        } else {
            comm_.SetPortNo(options_.port.number);
        }
        try {
            comm_.OpenAndStartClock();
            comm_.SetDtr(false);
            // A termination request ends a read under way at once rather than
            // at its time-out; the command then sees the request and stops.
            SetTerminationHandler([this] {
                comm_.PurgeReceive();
                return true;
            });
            return kExitDone;
        } catch (const std::exception& error) {
            comm_.Close();
            const auto* commError = dynamic_cast<const ECommError*>(&error);
            return PortError(OpenFailure(commError ? commError->Cause() : ofOther, error));
        }
    }

    void Close() {
        SetTerminationHandler(nullptr);
        comm_.Close();
    }

    // Runs an exchange until it succeeds or the retries are used up; the exit code.
    // A termination request starts no further exchange nor retry.
    int Exchange(const std::function<bool(TCustomCommX&)>& exchange, QString& resultText) {
        for (int attempt = 0;; ++attempt) {
            if (Stopped()) {
                resultText.clear();
                return StopError(false);
            }
            if (exchange(comm_))
                return kExitDone;
            if (Stopped()) {
                // The reply was cut off by the request: there is no result.
                resultText.clear();
                return StopError(true);
            }
            if (attempt >= options_.retries)
                break;
            report_.Note(QStringLiteral("attempt %1 failed: %2 (%3); trying again (%4 of %5)")
                             .arg(attempt + 1)
                             .arg(resultText, EnglishOfResult(resultText))
                             .arg(attempt + 1)
                             .arg(options_.retries));
        }
        const int code = ExitCodeOfResult(resultText);
        error_ = QStringLiteral("%1: %2 (%3)")
                     .arg(options_.port.text, resultText, EnglishOfResult(resultText));
        if (code == kExitExchange)
            error_ += QStringLiteral("; --hex shows the bytes, --retries N tries again");
        else if (options_.adapter)
            error_ += QStringLiteral("; start the adapter's transfer within %1 ms (--timeout)")
                          .arg(options_.timeoutMs);
        report_.Error(error_);
        return code;
    }

    // The error line of the last failure.
    const QString& Error() const { return error_; }

  private:
    // Whether a termination request has come, including one not yet taken.
    static bool Stopped() {
        ProcessMessages();
        return TerminationRequested();
    }

    int StopError(bool cut) {
        error_ =
            QStringLiteral("%1: stopped by a termination request (Ctrl-C, SIGTERM or SIGHUP); %2")
                .arg(options_.port.text,
                     cut ? QStringLiteral("the exchange under way was ended, nothing more was sent")
                         : QStringLiteral("nothing more was sent"));
        report_.Error(error_);
        return kExitStopped;
    }

    int PortError(const QString& line) {
        error_ = line;
        report_.Error(line);
        return kExitPort;
    }

    // The window's warning for the cause, in one line, and what to do in English.
    QString OpenFailure(TOpenFailure cause, const std::exception& error) const {
        const char* tail = kPortMissing;
        QString english = QStringLiteral(
            "is missing: check that the cable is plugged in "
            "(kestrune-cli ports lists the ports)");
        if (cause == ofInUse) {
            tail = kPortInUse;
            english = QStringLiteral(
                "is in use by another program: close that program and try "
                "again");
        } else if (cause == ofNoPermission) {
            tail = kPortNoPermission;
            english = QStringLiteral(
                "may not be opened by you: add yourself to the dialout group "
                "(sudo usermod -aG dialout \"$USER\"), then log in again");
        } else if (cause == ofOther) {
            english = QStringLiteral("could not be set up (%1): check the cable and the device")
                          .arg(FileMessage(error));
        }
        const QString name =
            options_.port.number > 0 ? QStringLiteral("COM%1").arg(options_.port.number) : device_;
        const QString where = device_.isEmpty() || device_ == name
                                  ? name
                                  : QStringLiteral("%1 (%2)").arg(name, device_);
        return QStringLiteral("%1 — %2 %3")
            .arg(Jp(tail).prepend(name).replace(QLatin1Char('\n'), QLatin1Char(' ')), where,
                 english);
    }

    const TCliOptions& options_;
    const TCliReport& report_;
    TTracingCommX comm_;
    QString device_;
    QString error_;
};

class TCli {
  public:
    TCli(const TCliOptions& options, const TCliStreams& streams)
        : o_(options), report_(streams, options.json) {}

    int Run() {
        // A file to be written must have a place to go before the servo is asked.
        for (const QString& target : {o_.output, o_.backup})
            if (const QString problem = TargetProblem(target); !problem.isEmpty())
                return Finish({kExitFile,
                               {{QStringLiteral("command"), CommandName(o_.command)},
                                {QStringLiteral("error"), problem}}});
        switch (o_.command) {
            case TCliCommand::Show:
                return Show();
            case TCliCommand::Diff:
                return Diff();
            case TCliCommand::Read:
                return Finish(Read());
            case TCliCommand::Program:
                return o_.each ? ProgramEach() : Finish(Program());
            case TCliCommand::Reset:
                return Finish(Reset());
            case TCliCommand::Ports:
                return Ports();
            case TCliCommand::None:
                break;
        }
        return kExitUsage;
    }

  private:
    // Why a settings file cannot be written at path, reported; empty when it may be.
    QString TargetProblem(const QString& path) const {
        if (path.isEmpty())
            return {};
        const QFileInfo target(path);
        QString problem;
        if (target.isDir())
            problem = QStringLiteral("%1 is a folder; name a settings file to write").arg(path);
        else if (!QFileInfo(target.absolutePath()).isDir())
            problem = QStringLiteral(
                          "%1 cannot be written: the folder %2 does not exist; nothing "
                          "was sent")
                          .arg(path, target.absolutePath());
        if (!problem.isEmpty())
            report_.Error(problem);
        return problem;
    }

    // ---- offline ----

    std::optional<TLoadedFile> Load(const QString& path, int& code) {
        try {
            return LoadSettingsFile(path);
        } catch (const std::exception& error) {
            lastError_ = QStringLiteral(
                             "%1 — %2 could not be read; check its name and that you "
                             "may read it")
                             .arg(FileMessage(error), path);
            report_.Error(lastError_);
            code = kExitFile;
            return std::nullopt;
        }
    }

    static QJsonArray ReplacedArray(const TLoadedFile& file) {
        QJsonArray array;
        for (const TReplacedLine& line : file.replaced) {
            QJsonObject entry{{QStringLiteral("line"), line.line},
                              {QStringLiteral("becomes"), line.becomes},
                              {QStringLiteral("text"), line.text}};
            entry.insert(QStringLiteral("value"),
                         line.value ? QJsonValue(*line.value) : QJsonValue());
            array.append(entry);
        }
        return array;
    }

    int Show() {
        int code = kExitDone;
        const std::optional<TLoadedFile> file = Load(o_.files[0], code);
        if (!file)
            return code;
        if (report_.Json()) {
            report_.Object({{QStringLiteral("command"), QStringLiteral("show")},
                            {QStringLiteral("file"), o_.files[0]},
                            {QStringLiteral("settings"), SettingsObject(file->record)},
                            {QStringLiteral("limits"), LimitsObject(file->record)},
                            {QStringLiteral("replaced"), ReplacedArray(*file)},
                            {QStringLiteral("exitCode"), kExitDone}});
            return kExitDone;
        }
        report_.Out(SettingsText(file->record));
        for (const TReplacedLine& line : file->replaced) report_.Out(line.text + QLatin1Char('\n'));
        return kExitDone;
    }

    int Diff() {
        int code = kExitDone;
        const std::optional<TLoadedFile> a = Load(o_.files[0], code);
        if (!a)
            return code;
        const std::optional<TLoadedFile> b = Load(o_.files[1], code);
        if (!b)
            return code;
        QJsonArray differences;
        QString text;
        for (int i = 0; i < kSettingNameCount; ++i) {
            const auto name = static_cast<TSettingName>(i);
            const int va = SettingValue(a->record, name);
            const int vb = SettingValue(b->record, name);
            if (va == vb)
                continue;
            differences.append(QJsonObject{{QStringLiteral("setting"), SettingName(name)},
                                           {QStringLiteral("a"), va},
                                           {QStringLiteral("b"), vb}});
            text += QStringLiteral("%1A %2  B %3\n")
                        .arg(SettingName(name).leftJustified(kNameWidth))
                        .arg(va)
                        .arg(vb);
        }
        const int result = differences.isEmpty() ? kExitDone : kExitDifferent;
        if (report_.Json()) {
            report_.Object({{QStringLiteral("command"), QStringLiteral("diff")},
                            {QStringLiteral("fileA"), o_.files[0]},
                            {QStringLiteral("fileB"), o_.files[1]},
                            {QStringLiteral("same"), differences.isEmpty()},
                            {QStringLiteral("differences"), differences},
                            {QStringLiteral("replacedA"), ReplacedArray(*a)},
                            {QStringLiteral("replacedB"), ReplacedArray(*b)},
                            {QStringLiteral("exitCode"), result}});
            return result;
        }
        for (const auto& [file, loaded] :
             {std::pair{o_.files[0], &*a}, std::pair{o_.files[1], &*b}})
            for (const TReplacedLine& line : loaded->replaced)
                report_.Out(QStringLiteral("%1: %2\n").arg(file, line.text));
        if (differences.isEmpty())
            report_.Out(QStringLiteral("the settings are the same\n"));
        else
            report_.Out(QStringLiteral("A: %1\nB: %2\n").arg(o_.files[0], o_.files[1]) + text);
        return result;
    }

    static QString StateName(TPortState state) {
        switch (state) {
            case TPortState::Free:
                return QStringLiteral("free");
            case TPortState::InUse:
                return QStringLiteral("in use");
            case TPortState::NoPermission:
                return QStringLiteral("no permission");
            case TPortState::NoDevice:
                break;
        }
        return QStringLiteral("no device");
    }

    // A name from the device tree, readable on one line whatever bytes it holds.
    static QString Readable(const std::string& name) {
        QString text = QString::fromLocal8Bit(name);
        for (QChar& c : text)
            if (c.category() == QChar::Other_Control)
                c = QLatin1Char('?');
        return text;
    }

    // The port list as JSON or as text, whichever the user asked for.
    int ReportPorts(const QJsonArray& portArray, const QJsonArray& deviceArray,
                    const QString& text) {
        if (report_.Json())
            report_.Object({{QStringLiteral("command"), QStringLiteral("ports")},
                            {QStringLiteral("ports"), portArray},
                            {QStringLiteral("serialDevices"), deviceArray},
                            {QStringLiteral("exitCode"), kExitDone}});
        else
            report_.Out(text);
        return kExitDone;
    }

#ifdef _WIN32
    // On Windows COMn is the system's own port: the system's list of them.
    int Ports() {
        QJsonArray portArray;
        QJsonArray deviceArray;
        QString text;
        for (const TPortSurvey& port : SurveyComPorts(kListedPorts, std::string())) {
            const QString name = QString::fromStdString(port.name);
            const QString device = port.state == TPortState::NoDevice
                                       ? QString()
                                       : QStringLiteral("\\\\.\\COM%1").arg(port.number);
            text += (QStringLiteral("COM%1").arg(port.number).leftJustified(6) +
                     StateName(port.state).leftJustified(15) + name)
                        .trimmed() +
                    QLatin1Char('\n');
            portArray.append(
                QJsonObject{{QStringLiteral("port"), QStringLiteral("COM%1").arg(port.number)},
                            {QStringLiteral("device"), device},
                            {QStringLiteral("byId"), name},
                            {QStringLiteral("link"), QString()},
                            {QStringLiteral("state"), StateName(port.state)}});
            if (!device.isEmpty())
                deviceArray.append(device);
        }
        return ReportPorts(portArray, deviceArray, text);
    }
#else
    int Ports() {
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
            QString line = QStringLiteral("COM%1").arg(port.number).leftJustified(6) +
                           StateName(state).leftJustified(15);
            // What the port stands for: what its link names, else the device found.
            const std::string& device = !port.linkTarget.empty() ? port.linkTarget : port.device;
            line += Readable(device);
            if (!port.byIdName.empty())
                line += QStringLiteral("  %1").arg(Readable(port.byIdName));
            if (!port.linkTarget.empty())
                line += QStringLiteral("  (ports/COM%1)").arg(port.number);
            text += line.trimmed() + QLatin1Char('\n');
            portArray.append(
                QJsonObject{{QStringLiteral("port"), QStringLiteral("COM%1").arg(port.number)},
                            {QStringLiteral("device"), Readable(port.device)},
                            {QStringLiteral("byId"), Readable(port.byIdName)},
                            {QStringLiteral("link"), Readable(port.linkTarget)},
                            {QStringLiteral("state"), StateName(state)}});
        }
        QJsonArray deviceArray;
        text += QStringLiteral("serial devices with hardware behind them:");
        if (devices.empty())
            text += QStringLiteral(" none");
        text += QLatin1Char('\n');
        for (const std::string& device : devices) {
            deviceArray.append(Readable(device));
            text += QStringLiteral("  %1\n").arg(Readable(device));
        }
        return ReportPorts(portArray, deviceArray, text);
    }
#endif

    // ---- against the port ----

    // The start of every device result.
    QJsonObject Head(const TDeviceRun& run) const {
        return {{QStringLiteral("command"), CommandName(o_.command)},
                {QStringLiteral("port"), o_.port.text},
                {QStringLiteral("device"), run.Device()},
                {QStringLiteral("adapter"), o_.adapter}};
    }

    static void Fail(TOutcome& outcome, int code, const TDeviceRun& run) {
        outcome.code = code;
        outcome.json.insert(QStringLiteral("error"), run.Error());
    }

    // Puts the result text of the last exchange into the outcome and the text output.
    void Result(TOutcome& outcome, const TExServo& record, const TDeviceRun& run) const {
        if (record.StatusText.isEmpty())  // stopped before the exchange gave one
            return;
        outcome.json.insert(QStringLiteral("result"), record.StatusText);
        outcome.json.insert(QStringLiteral("resultEnglish"), EnglishOfResult(record.StatusText));
        if (outcome.code != kExitDone)
            return;
        const QString where = run.Device() == o_.port.text || run.Device().isEmpty()
                                  ? o_.port.text
                                  : o_.port.text + QStringLiteral(", ") + run.Device();
        report_.Out(QStringLiteral("%1\n%2 (%3)\n")
                        .arg(record.StatusText, EnglishOfResult(record.StatusText), where));
    }

    int Finish(TOutcome outcome) {
        outcome.json.insert(QStringLiteral("exitCode"), outcome.code);
        if (report_.Json())
            report_.Object(outcome.json);
        return outcome.code;
    }

    void TellAdapter() const {
        report_.Note(Jp(kPrepareAdapter));
        report_.Note(QStringLiteral("get the Ombrivax ready: start its transfer now (waiting up to "
                                    "%1 ms)")
                         .arg(o_.timeoutMs));
    }

    // Reads the servo's settings into record; on failure the outcome holds the code.
    bool ReadInto(TDeviceRun& run, TExServo& record, TOutcome& outcome) {
        TRecordSetters setters(record);
        const int code = run.Exchange(
            [&](TCustomCommX& comm) {
                return o_.adapter ? ReadFromAdapter(comm, record, setters)
                                  : ReadFromServo(comm, record, setters);
            },
            record.StatusText);
        if (code != kExitDone) {
            Fail(outcome, code, run);
            Result(outcome, record, run);
        }
        return code == kExitDone;
    }

    bool SaveFile(const QString& path, const TExServo& record, TOutcome& outcome) {
        try {
            WriteFileSafely(path, SettingsFileText(SettingsValuesOf(record)));
            return true;
        } catch (const std::exception& error) {
            const QString line = QStringLiteral(
                                     "%1 — %2 could not be written; check the folder "
                                     "and that you may write there")
                                     .arg(FileMessage(error), path);
            report_.Error(line);
            outcome.code = kExitFile;
            outcome.json.insert(QStringLiteral("error"), line);
            return false;
        }
    }

    // Reads the settings first and saves them, for --backup.
    bool Backup(TDeviceRun& run, TExServo& current, TOutcome& outcome) {
        if (!ReadInto(run, current, outcome))
            return false;
        if (!SaveFile(o_.backup, current, outcome))
            return false;
        outcome.json.insert(QStringLiteral("backup"), o_.backup);
        report_.Note(QStringLiteral("saved the servo's settings to %1").arg(o_.backup));
        return true;
    }

    // Reads the settings back and compares all seven with what the servo was given.
    bool Verify(TDeviceRun& run, const TExServo& written, TOutcome& outcome) {
        TExServo back;
        if (!ReadInto(run, back, outcome)) {
            outcome.json.insert(QStringLiteral("verified"), false);
            return false;
        }
        QStringList differ;
        QJsonArray differences;
        for (int i = 0; i < kSettingNameCount; ++i) {
            const auto name = static_cast<TSettingName>(i);
            const int want = SettingValue(written, name);
            const int got = SettingValue(back, name);
            if (want == got)
                continue;
            differ
                << QStringLiteral("%1 %2 (written %3)").arg(SettingName(name)).arg(got).arg(want);
            differences.append(QJsonObject{{QStringLiteral("setting"), SettingName(name)},
                                           {QStringLiteral("written"), want},
                                           {QStringLiteral("read"), got}});
        }
        outcome.json.insert(QStringLiteral("verified"), differ.isEmpty());
        if (differ.isEmpty()) {
            report_.Out(QStringLiteral("verified: the servo holds all seven settings\n"));
            return true;
        }
        const QString line = QStringLiteral(
                                 "%1: verify failed, the servo holds other settings: %2; "
                                 "the write did not land, program it again")
                                 .arg(o_.port.text, differ.join(QStringLiteral(", ")));
        report_.Error(line);
        outcome.code = kExitVerify;
        outcome.json.insert(QStringLiteral("error"), line);
        outcome.json.insert(QStringLiteral("differences"), differences);
        outcome.json.insert(QStringLiteral("readBack"), SettingsObject(back));
        return false;
    }

    TOutcome Read() {
        TDeviceRun run(o_, report_);
        TOutcome outcome{kExitDone, Head(run)};
        if (const int code = run.Open(); code != kExitDone) {
            Fail(outcome, code, run);
            return outcome;
        }
        if (o_.adapter)
            TellAdapter();
        TExServo record;
        if (!ReadInto(run, record, outcome))
            return outcome;
        run.Close();
        outcome.json.insert(QStringLiteral("settings"), SettingsObject(record));
        outcome.json.insert(QStringLiteral("limits"), LimitsObject(record));
        report_.Out(SettingsText(record));
        Result(outcome, record, run);
        if (!o_.output.isEmpty() && SaveFile(o_.output, record, outcome))
            outcome.json.insert(QStringLiteral("output"), o_.output);
        return outcome;
    }

    // The settings a program command starts from: the file's, refused unless every
    // line stands as the window's Load would take it.
    bool ProgramBase(std::optional<TExServo>& base, int& code) {
        if (o_.files.isEmpty())
            return true;
        const std::optional<TLoadedFile> file = Load(o_.files[0], code);
        if (!file)
            return false;
        if (!file->replaced.empty()) {
            for (const TReplacedLine& line : file->replaced) {
                lastError_ = QStringLiteral("%1: %2; nothing was sent, fix the file")
                                 .arg(o_.files[0], line.text);
                report_.Error(lastError_);
            }
            code = kExitFile;
            return false;
        }
        base = file->record;
        return true;
    }

    // Programs one servo with base (or, without one, the settings read from it)
    // changed by the --set values.
    TOutcome ProgramOne(const std::optional<TExServo>& base) {
        TDeviceRun run(o_, report_);
        TOutcome outcome{kExitDone, Head(run)};
        if (const int code = run.Open(); code != kExitDone) {
            Fail(outcome, code, run);
            return outcome;
        }
        if (o_.adapter)
            TellAdapter();
        TExServo current;
        if (!o_.backup.isEmpty()) {
            if (!Backup(run, current, outcome))
                return outcome;
        } else if (!base && !ReadInto(run, current, outcome)) {
            return outcome;
        }
        TExServo record = base ? *base : current;
        for (const TSetValue& set : o_.sets) ApplySetting(record, set.name, set.value);
        record.StatusText.clear();
        outcome.json.insert(QStringLiteral("settings"), SettingsObject(record));
        outcome.json.insert(QStringLiteral("limits"), LimitsObject(record));
        const int code = run.Exchange(
            [&](TCustomCommX& comm) {
                return o_.adapter ? ProgramAdapter(comm, record) : ProgramServo(comm, record);
            },
            record.StatusText);
        if (code != kExitDone) {
            Fail(outcome, code, run);
            Result(outcome, record, run);
            return outcome;
        }
        report_.Out(SettingsText(record));
        Result(outcome, record, run);
        if (o_.verify)
            Verify(run, record, outcome);
        return outcome;
    }

    TOutcome Program() {
        std::optional<TExServo> base;
        int code = kExitDone;
        if (!ProgramBase(base, code))
            return {code,
                    {{QStringLiteral("command"), QStringLiteral("program")},
                     {QStringLiteral("error"), lastError_}}};
        return ProgramOne(base);
    }

    int ProgramEach() {
        std::optional<TExServo> base;
        int code = kExitDone;
        if (!ProgramBase(base, code))
            return Finish({code,
                           {{QStringLiteral("command"), QStringLiteral("program")},
                            {QStringLiteral("error"), lastError_}}});
        int servos = 0, programmed = 0, verified = 0, firstFailure = kExitDone;
        bool stopped = false;
        for (;;) {
            ++servos;
            TOutcome outcome = ProgramOne(base);
            outcome.json.insert(QStringLiteral("servo"), servos);
            outcome.json.insert(QStringLiteral("exitCode"), outcome.code);
            const bool written = outcome.json.value(QStringLiteral("result")).toString().toUtf8() ==
                                 kTextWriteComplete;
            const bool checked = outcome.json.value(QStringLiteral("verified")).toBool();
            programmed += written ? 1 : 0;
            verified += checked ? 1 : 0;
            if (outcome.code != kExitDone && firstFailure == kExitDone)
                firstFailure = outcome.code;
            if (report_.Json())
                report_.Object(outcome.json);
            else
                report_.Out(EachLine(servos, outcome, written, checked));
            if (outcome.code == kExitStopped) {
                stopped = true;
                break;
            }
            report_.Note(QString::fromLatin1(kNextServo));
            const TInputWait next = report_.ReadLine();
            if (next == TInputWait::Terminated) {
                stopped = true;
                report_.Error(QStringLiteral(
                    "stopped by a termination request (Ctrl-C, SIGTERM or SIGHUP) before the "
                    "next servo"));
            }
            if (next != TInputWait::Line)
                break;
        }
        const int failed = servos - (o_.verify ? verified : programmed);
        if (report_.Json())
            report_.Object(
                {{QStringLiteral("summary"), QJsonObject{{QStringLiteral("servos"), servos},
                                                         {QStringLiteral("programmed"), programmed},
                                                         {QStringLiteral("verified"), verified},
                                                         {QStringLiteral("failed"), failed},
                                                         {QStringLiteral("stopped"), stopped}}},
                 {QStringLiteral("exitCode"), stopped ? int(kExitStopped) : firstFailure}});
        else
            report_.Out(QStringLiteral("%1 servos: %2 programmed, %3 verified, %4 failed\n")
                            .arg(servos)
                            .arg(programmed)
                            .arg(o_.verify ? QString::number(verified) : QStringLiteral("none"))
                            .arg(failed));
        return stopped ? int(kExitStopped) : firstFailure;
    }

    QString EachLine(int servo, const TOutcome& outcome, bool written, bool checked) const {
        const QString result = outcome.json.value(QStringLiteral("result")).toString();
        QString verifiedText = QStringLiteral("not verified");
        if (o_.verify && checked)
            verifiedText = QStringLiteral("verified");
        else if (o_.verify && written && outcome.code != kExitStopped)
            verifiedText = QStringLiteral("verify failed");
        QString line = QStringLiteral("servo %1: ").arg(servo);
        if (outcome.code == kExitDone || written)
            line +=
                QStringLiteral("%1 (%2), %3").arg(result, EnglishOfResult(result), verifiedText);
        else if (outcome.code == kExitStopped)
            line += QStringLiteral("stopped (exit %1), %2").arg(outcome.code).arg(verifiedText);
        else
            line += QStringLiteral("failed (exit %1), %2").arg(outcome.code).arg(verifiedText);
        return line + QLatin1Char('\n');
    }

    TOutcome Reset() {
        if (o_.adapter) {
            report_.Note(Jp(kAdapterCannotReset));
            const QString line = QStringLiteral(
                "reset: the Ombrivax cannot reset a servo; wire the servo straight to the port");
            report_.Error(line);
            return {kExitUsage,
                    {{QStringLiteral("command"), QStringLiteral("reset")},
                     {QStringLiteral("error"), line}}};
        }
        TDeviceRun run(o_, report_);
        TOutcome outcome{kExitDone, Head(run)};
        if (const int code = run.Open(); code != kExitDone) {
            Fail(outcome, code, run);
            return outcome;
        }
        TExServo record;
        if (!o_.backup.isEmpty() && !Backup(run, record, outcome))
            return outcome;
        record.StatusText.clear();
        TRecordSetters setters(record);
        const int code =
            run.Exchange([&](TCustomCommX& comm) { return ResetServo(comm, record, setters); },
                         record.StatusText);
        if (code != kExitDone) {
            Fail(outcome, code, run);
            Result(outcome, record, run);
            return outcome;
        }
        outcome.json.insert(QStringLiteral("settings"), SettingsObject(record));
        outcome.json.insert(QStringLiteral("limits"), LimitsObject(record));
        report_.Out(SettingsText(record));
        Result(outcome, record, run);
        if (o_.verify)
            Verify(run, record, outcome);
        return outcome;
    }

    const TCliOptions& o_;
    TCliReport report_;
    QString lastError_;  // of the last settings file refused
};

}  // namespace

int RunCli(const QStringList& args, const TCliStreams& streams) {
    const TParsedCommandLine parsed = ParseCommandLine(args);
    const TCliReport report(streams, false);
    if (!parsed.options) {
        report.Error(parsed.error);
        return kExitUsage;
    }
    const TCliOptions& options = *parsed.options;
    if (options.help) {
        report.Out(options.command == TCliCommand::None ? MainHelp()
                                                        : CommandHelp(options.command));
        return kExitDone;
    }
    if (options.version) {
        report.Out(QStringLiteral("kestrune-cli %1\n").arg(QStringLiteral(KESTRUNE_VERSION)));
        return kExitDone;
    }
    return TCli(options, streams).Run();
}
