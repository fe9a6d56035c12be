#include "cli/CliCommands.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

#include "cli/CliDevice.h"
#include "cli/CliFiles.h"
#include "cli/CliHelp.h"
#include "cli/CliOptions.h"
#include "cli/CliPorts.h"
#include "cli/CliText.h"
#include "cli/ExitCodes.h"
#include "cli/Outcome.h"
#include "cli/SettingsCheck.h"
#include "cli/TerminalText.h"
#include "link/AdapterLink.h"
#include "link/CommandTexts.h"
#include "link/LinkTexts.h"
#include "link/ServoLink.h"
#include "platform/core/EventLoop.h"

namespace {

constexpr int kNameWidth = 17;  // as the settings are listed
const char kNextServo[] =
    QT_TRANSLATE_NOOP("CliText", "connect the next servo and press Enter (Ctrl-D to stop)");
const char kArrow[] = " → ";

// The outcome of one command (one servo of a batch): what it came to, its JSON
// fields and, for a failure, the error line.
struct TResult {
    TOutcome outcome = TOutcome::Done;
    QJsonObject json;
    QString message;
};

// What a read of the servo gave: the record as the setters took it, and what
// the servo held.
struct TReading {
    TExServo record;
    TSettingsValues held;
    std::vector<TSettingName> outside;
};

// A file name as shown: in the run's language, or as JSON names it in every
// language.
QString Shown(const std::string& path, bool forJson = false) {
    if (path != kStandardStream)
        return forJson ? UniquePathText(path) : ReadablePath(path);
    return forJson ? QStringLiteral("standard input") : CliText::tr("standard input");
}

bool Contains(const std::vector<TSettingName>& names, TSettingName name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class TCli {
  public:
    TCli(const TCliOptions& options, const TCliStreams& streams)
        : o_(options), report_(streams, options.json) {
        report_.SetQuiet(options.quiet);
        report_.SetVerbose(options.verbose);
        report_.SetTextToErrorStream(options.output == kStandardStream);
    }

    const TCliReport& Report() const { return report_; }

    TOutcome Run() {
        // Files to be written must have a place to go before the servo is asked.
        if (TResult refused = CheckTargets(); refused.outcome != TOutcome::Done)
            return Finish(std::move(refused));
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
                return ListPorts(report_);
            case TCliCommand::None:
                break;
        }
        return TOutcome::Usage;
    }

  private:
    // ---- files ----

    TResult Refuse(TOutcome outcome, const QString& line) const {
        report_.Error(line);
        return {outcome, {{QStringLiteral("command"), CommandName(o_.command)}}, line};
    }

    // Why a settings file cannot be written where the check found it; nothing
    // when it can (a file this user may not write, with --force).
    QString UnwritableReason(const TWriteCheck& check) const {
        const QString folder = ReadablePath(check.folder);
        const QString system = ReasonSuffix(check.why.Reported() ? check.why.text : QString());
        switch (check.target) {
            case TWriteTarget::Ok:
                return {};
            case TWriteTarget::FileLocked:
                if (o_.force)
                    return {};
                return CliText::tr("you may not write it%1; give another name or --force")
                    .arg(system);
            case TWriteTarget::NameTooLong:
                return CliText::tr("its name is too long for the file system");
            case TWriteTarget::NoFolder:
                return CliText::tr("the folder %1 does not exist").arg(folder);
            case TWriteTarget::NotAFolder:
                return CliText::tr("%1 is not a folder").arg(folder);
            case TWriteTarget::Folder:
                return CliText::tr("it is a folder; name a settings file");
            case TWriteTarget::DanglingLink:
                return CliText::tr("it is a link that leads nowhere; give another name");
            case TWriteTarget::NotRegular:
                return CliText::tr("it is not a regular file; give another name");
            case TWriteTarget::FolderLocked:
                return CliText::tr("you may not write in the folder %1%2").arg(folder, system);
            case TWriteTarget::Unusable:
                break;
        }
        return CliText::tr("the system refuses it%1").arg(system);
    }

    // Every file the command would write is checked before the port is opened.
    TResult CheckTargets() const {
        if (!o_.output.empty() && o_.output != kStandardStream) {
            const QString reason = UnwritableReason(CheckWriteTarget(o_.output));
            if (!reason.isEmpty())
                return Refuse(TOutcome::File,
                              CliText::tr("%1 cannot be written: %2; nothing was sent")
                                  .arg(ReadablePath(o_.output), reason));
        }
        if (o_.backup.empty())
            return {};
        const QString shown = ReadablePath(o_.backup);
        if (IsFolderName(o_.backup)) {
            std::string folder = o_.backup;
            while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
                folder.pop_back();
            if (CheckWriteTarget(folder).target == TWriteTarget::NameTooLong)
                return Refuse(
                    TOutcome::File,
                    CliText::tr("--backup %1: %2 (nothing was sent)")
                        .arg(shown, UnwritableReason({TWriteTarget::NameTooLong, {}, {}})));
            const TPathKind kind = KindOfPath(folder);
            if (kind == TPathKind::Missing || kind == TPathKind::DanglingLink)
                return Refuse(TOutcome::File,
                              CliText::tr("--backup %1: the folder does not exist; make it "
                                          "first (nothing was sent)")
                                  .arg(shown));
            if (kind != TPathKind::Folder)
                return Refuse(TOutcome::File,
                              CliText::tr("--backup %1: %2 is not a folder (nothing was sent)")
                                  .arg(shown, ReadablePath(folder)));
            if (!MayWriteIn(folder))
                return Refuse(TOutcome::File,
                              CliText::tr("--backup %1: you may not write in this folder "
                                          "(nothing was sent)")
                                  .arg(shown));
            return {};
        }
        if (IsInput(o_.backup))
            return Refuse(TOutcome::File,
                          CliText::tr("--backup %1 is the settings file being programmed; "
                                      "give the backup another name (nothing was sent)")
                              .arg(shown));
        const TWriteCheck check = CheckWriteTarget(o_.backup);
        if (!o_.force && KindOfPath(o_.backup) == TPathKind::File)
            return Refuse(TOutcome::File,
                          CliText::tr("--backup %1 exists; give another name or --force "
                                      "(nothing was sent)")
                              .arg(shown));
        if (const QString reason = UnwritableReason(check); !reason.isEmpty())
            return Refuse(TOutcome::File,
                          CliText::tr("--backup %1: %2 (nothing was sent)").arg(shown, reason));
        return {};
    }

    // Whether a file is the settings file being programmed, by its name or,
    // through standard input, by the file that standard input reads.
    bool IsInput(const std::string& path) const {
        if (o_.files.empty())
            return false;
        if (o_.files[0] == kStandardStream)
            return StreamReadsFile(report_.InputStream(), path);
        return SameFile(path, o_.files[0]);
    }

    // Reads a settings file, or standard input for "-"; nothing when it cannot
    // be read, the error reported.
    std::optional<TLoadedFile> Load(const std::string& path, TResult& failure) {
        try {
            if (path != kStandardStream)
                return CheckSettingsFile(ReadSettingsFile(path));
            if (IsTerminal(report_.InputStream())) {
                failure = Refuse(TOutcome::Usage,
                                 CliText::tr("- reads the settings from standard input, which "
                                             "is a terminal here: give a file or pipe one in"));
                return std::nullopt;
            }
            std::string text;
            const std::size_t budget = ReadBudget(kSettingsLineCount) + 1;
            if (!ReadStream(report_.InputStream(), budget, text)) {
                failure = Refuse(TOutcome::File, CliText::tr("standard input could not be read"));
                return std::nullopt;
            }
            return CheckSettingsFile(ParseSettingsText(text, kSettingsLineCount));
        } catch (const std::exception& error) {
            failure = Refuse(TOutcome::File,
                             CliText::tr("%1 — %2 could not be read; check its name and that "
                                         "you may read it")
                                 .arg(MessageWithSystemText(error), Shown(path)));
            return std::nullopt;
        }
    }

    static QJsonArray ReplacedArray(const TLoadedFile& file) {
        QJsonArray array;
        for (const TReplacedLine& line : file.replaced) {
            QJsonObject entry{{QStringLiteral("line"), line.line},
                              {QStringLiteral("text"), line.text}};
            entry.insert(QStringLiteral("value"),
                         line.value ? QJsonValue(*line.value) : QJsonValue());
            entry.insert(QStringLiteral("becomes"),
                         line.becomes ? QJsonValue(*line.becomes) : QJsonValue());
            array.append(entry);
        }
        return array;
    }

    // What Load makes of the file, kept settings shown as such.
    static QString LoadedText(const TLoadedFile& file) {
        return HeldSettingsText(SettingsValuesOf(file.record), {}, file.kept);
    }

    // ---- show and diff ----

    TOutcome Show() {
        TResult failure;
        const std::optional<TLoadedFile> file = Load(o_.files[0], failure);
        if (!file)
            return Finish(std::move(failure));
        const QString shown = Shown(o_.files[0]);
        TResult result{TOutcome::Done,
                       {{QStringLiteral("command"), QStringLiteral("show")},
                        {QStringLiteral("file"), Shown(o_.files[0], true)},
                        {QStringLiteral("settings"),
                         HeldSettingsObject(SettingsValuesOf(file->record), file->kept)},
                        {QStringLiteral("limits"), LimitsObject(file->record)},
                        {QStringLiteral("replaced"), ReplacedArray(*file)},
                        {QStringLiteral("clean"), file->replaced.empty()}},
                       {}};
        report_.Out(LoadedText(*file));
        for (const TReplacedLine& line : file->replaced) report_.Out(line.text + QLatin1Char('\n'));
        if (!file->replaced.empty()) {
            result.outcome = TOutcome::File;
            result.message = CliText::tr("%1: Load would replace or keep %n line(s)", nullptr,
                                         int(file->replaced.size()))
                                 .arg(shown);
            report_.Error(result.message);
        }
        return Finish(std::move(result));
    }

    TOutcome Diff() {
        TResult failure;
        const std::optional<TLoadedFile> a = Load(o_.files[0], failure);
        if (!a)
            return Finish(std::move(failure));
        const std::optional<TLoadedFile> b = Load(o_.files[1], failure);
        if (!b)
            return Finish(std::move(failure));
        const QString nameA = Shown(o_.files[0]);
        const QString nameB = Shown(o_.files[1]);
        QJsonArray differences;
        QString text;
        for (int i = 0; i < kSettingNameCount; ++i) {
            const auto name = static_cast<TSettingName>(i);
            const bool keptA = Contains(a->kept, name);
            const bool keptB = Contains(b->kept, name);
            const int va = SettingValue(a->record, name);
            const int vb = SettingValue(b->record, name);
            // A kept setting is whatever the window held: never the same as a number.
            if (keptA == keptB && (keptA || va == vb))
                continue;
            const auto json = [](bool kept, int v) { return kept ? QJsonValue() : QJsonValue(v); };
            const auto shown = [](bool kept, int v) {
                return kept ? CliText::tr("kept") : QString::number(v);
            };
            differences.append(QJsonObject{{QStringLiteral("setting"), SettingName(name)},
                                           {QStringLiteral("a"), json(keptA, va)},
                                           {QStringLiteral("b"), json(keptB, vb)}});
            text += QStringLiteral("%1A %2  B %3\n")
                        .arg(SettingName(name).leftJustified(kNameWidth), shown(keptA, va),
                             shown(keptB, vb));
        }
        TResult result{differences.isEmpty() ? TOutcome::Done : TOutcome::Different,
                       {{QStringLiteral("command"), QStringLiteral("diff")},
                        {QStringLiteral("fileA"), Shown(o_.files[0], true)},
                        {QStringLiteral("fileB"), Shown(o_.files[1], true)},
                        {QStringLiteral("same"), differences.isEmpty()},
                        {QStringLiteral("differences"), differences},
                        {QStringLiteral("replacedA"), ReplacedArray(*a)},
                        {QStringLiteral("replacedB"), ReplacedArray(*b)}},
                       {}};
        for (const auto& [file, loaded] : {std::pair{nameA, &*a}, std::pair{nameB, &*b}})
            for (const TReplacedLine& line : loaded->replaced)
                report_.Out(CliText::tr("%1: %2").arg(file, line.text) + QLatin1Char('\n'));
        if (differences.isEmpty())
            report_.Out(CliText::tr("the settings are the same\n"));
        else
            report_.Out(CliText::tr("A: %1\nB: %2\n").arg(nameA, nameB) + text);
        if (!a->replaced.empty() || !b->replaced.empty()) {
            result.outcome = TOutcome::File;
            result.message = !a->replaced.empty() && !b->replaced.empty()
                                 ? CliText::tr("Load would replace or keep lines of both files")
                                 : CliText::tr("Load would replace or keep lines of %1")
                                       .arg(a->replaced.empty() ? nameB : nameA);
            report_.Error(result.message);
        }
        return Finish(std::move(result));
    }

    // ---- against the port ----

    // The start of every device result.
    QJsonObject Head(const TDeviceRun& run) const {
        return {{QStringLiteral("command"), CommandName(o_.command)},
                {QStringLiteral("port"), o_.port.text},
                {QStringLiteral("device"), UniquePathText(run.DevicePath())},
                {QStringLiteral("adapter"), o_.adapter}};
    }

    static void Fail(TResult& result, TOutcome outcome, const TDeviceRun& run) {
        result.outcome = outcome;
        result.message = run.Error();
    }

    // Puts the result text of the last exchange into the result and, on success,
    // the text output.
    void ResultText(TResult& result, const TExServo& record, const TDeviceRun& run) const {
        if (record.StatusText.isEmpty())  // stopped before the exchange gave one
            return;
        result.json.insert(QStringLiteral("result"), record.StatusText);
        if (result.outcome != TOutcome::Done)
            return;
        const QString line =
            run.Device() == o_.port.text || run.Device().isEmpty()
                ? CliText::tr("%1 (%2)").arg(record.StatusText, o_.port.text)
                : CliText::tr("%1 (%2, %3)").arg(record.StatusText, o_.port.text, run.Device());
        report_.Out(line + QLatin1Char('\n'));
    }

    TOutcome Finish(TResult result) const {
        if (report_.Json())
            report_.Object(result.json, result.outcome, result.message);
        return result.outcome;
    }

    void TellAdapter() const {
        report_.Note(
            CliText::tr("get Ombrivax ready and start its transfer now (waiting up to %1 ms)")
                .arg(o_.timeoutMs));
    }

    // Reads the servo's settings; on failure the result holds the outcome.
    bool ReadInto(TDeviceRun& run, TReading& reading, TResult& result) {
        TRecordSetters setters(reading.record);
        const TOutcome outcome = run.Exchange(
            [&](TCustomCommX& comm) {
                return o_.adapter ? ReadFromAdapter(comm, reading.record, setters)
                                  : ReadFromServo(comm, reading.record, setters);
            },
            reading.record.StatusText, CliText::tr("reading the settings"));
        if (outcome != TOutcome::Done) {
            Fail(result, outcome, run);
            ResultText(result, reading.record, run);
            return false;
        }
        reading.held = setters.Held();
        reading.outside = OutsideRanges(reading.held);
        return true;
    }

    bool SaveFile(const std::string& path, const TSettingsValues& values, TResult& result) {
        try {
            WriteFileSafely(path, SettingsFileText(values));
            return true;
        } catch (const std::exception& error) {
            result.outcome = TOutcome::File;
            result.message = CliText::tr(
                                 "%1 — %2 could not be written; check the folder "
                                 "and that you may write there")
                                 .arg(MessageWithSystemText(error), ReadablePath(path));
            report_.Error(result.message);
            return false;
        }
    }

    // A new file in the backup folder, named after the port and the time.
    std::string BackupInFolder(const TDeviceRun& run) const {
        QString port =
            o_.port.number > 0 ? o_.port.text : run.Device().section(QLatin1Char('/'), -1);
        port.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
        const QString stamp =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        const std::string stem = (port + QLatin1Char('-') + stamp).toStdString();
        std::string path = InFolder(o_.backup, stem + ".txt");
        for (int n = 2; KindOfPath(path) != TPathKind::Missing; ++n)
            path = InFolder(o_.backup, stem + "-" + std::to_string(n) + ".txt");
        return path;
    }

    // Saves what the servo held, as it held it, for --backup.
    bool Backup(const TDeviceRun& run, const TReading& current, TResult& result) {
        const std::string path = IsFolderName(o_.backup) ? BackupInFolder(run) : o_.backup;
        // Found free before the servo was asked; a file that appeared since stays.
        if (!o_.force && KindOfPath(path) != TPathKind::Missing) {
            result.outcome = TOutcome::File;
            result.message = CliText::tr("--backup %1 exists; give another name or --force")
                                 .arg(ReadablePath(path));
            report_.Error(result.message);
            return false;
        }
        const bool saved = SaveFile(path, current.held, result);
        if (saved) {
            result.json.insert(QStringLiteral("backup"), UniquePathText(path));
            report_.Note(CliText::tr("saved the servo's settings to %1").arg(ReadablePath(path)));
        }
        // A stop while the backup was written: nothing is written to the servo.
        return !StoppedWhileSaving(result, path, saved) && saved;
    }

    // Each setting as old → new, old as the servo held it.
    QString ChangeLines(const TReading& old, const TExServo& record) const {
        QString text;
        for (int i = 0; i < kSettingNameCount; ++i) {
            const auto name = static_cast<TSettingName>(i);
            const std::optional<int> before = HeldValue(old.held, name);
            QString line = SettingName(name).leftJustified(kNameWidth) +
                           (before ? QString::number(*before) : QStringLiteral("-")) +
                           QString::fromUtf8(kArrow) + QString::number(SettingValue(record, name));
            if (name == kLimitSetting)
                line += CliText::tr("  (upper %1%2%3, lower %4%2%5)")
                            .arg(old.held.LimitHigh)
                            .arg(QString::fromUtf8(kArrow))
                            .arg(record.LimitHigh)
                            .arg(old.held.LimitLow)
                            .arg(record.LimitLow);
            if (Contains(old.outside, name))
                line += CliText::tr("  (was outside its range, %1)").arg(SettingRange(name));
            text += line + QLatin1Char('\n');
        }
        return text;
    }

    // ---- termination requests beside what was done ----

    // A write that a termination request cut short: what had reached the servo
    // by then is said beside the stop.
    void TellWhatReachedTheServo(const TDeviceRun& run, TResult& result) const {
        const TDelivery delivery = run.LastDelivery();
        if (!delivery.echoed)
            return;
        result.json.insert(QStringLiteral("written"), true);
        result.json.insert(QStringLiteral("acknowledged"), delivery.acknowledged);
        const QString line =
            CliText::tr(
                "%1: the settings had reached the servo whole (their echo came back) "
                "before the stop: written, not acknowledged nor verified; it may hold "
                "them now (kestrune-cli read shows what it holds)")
                .arg(o_.port.text);
        report_.Error(line);
        result.message = Joined(result.message, line);
    }

    // A termination request that came while the write was acknowledged ends the
    // command there, the write reported as done.
    bool StoppedAfterTheWrite(TResult& result) const {
        if (!TDeviceRun::StopRequested())
            return false;
        result.outcome = TOutcome::Stopped;
        result.json.insert(QStringLiteral("acknowledged"), true);
        result.message = CliText::tr(
                             "%1: stopped by a termination request (Ctrl-C, SIGTERM or SIGHUP) "
                             "after the servo acknowledged the settings: written, not verified; "
                             "nothing more was sent")
                             .arg(o_.port.text);
        report_.Error(result.message);
        return true;
    }

    // A termination request that came while a file was written: the stop is the
    // outcome, and the line says whether the file is whole.
    bool StoppedWhileSaving(TResult& result, const std::string& path, bool saved) const {
        if (!TDeviceRun::StopRequested())
            return false;
        result.outcome = TOutcome::Stopped;
        const QString shown = ReadablePath(path);
        result.message = saved ? CliText::tr(
                                     "stopped by a termination request (Ctrl-C, SIGTERM or SIGHUP) "
                                     "while %1 was written; it was written whole")
                                     .arg(shown)
                               : CliText::tr(
                                     "stopped by a termination request (Ctrl-C, SIGTERM or SIGHUP) "
                                     "while %1 was written; it was not written and is as it was")
                                     .arg(shown);
        report_.Error(result.message);
        return true;
    }

    // What --backup would have saved, for a dry run that saves nothing.
    void TellDryRunBackup(const TDeviceRun& run, TResult& result) const {
        const std::string path = IsFolderName(o_.backup) ? BackupInFolder(run) : o_.backup;
        result.json.insert(QStringLiteral("dryRunBackup"), UniquePathText(path));
        report_.Note(CliText::tr("dry run: the real run would first save the servo's settings "
                                 "to %1")
                         .arg(ReadablePath(path)));
    }

    // The summary's error of a batch that a termination request ended.
    static QString StoppedBatchLine(int servos, int programmed, int failed, bool atPrompt) {
        return atPrompt ? CliText::tr(
                              "stopped before the next servo, after %n servo(s): %1 "
                              "programmed, %2 failed",
                              nullptr, servos)
                              .arg(programmed)
                              .arg(failed)
                        : CliText::tr(
                              "stopped during servo %1: %n servo(s) programmed, %2 "
                              "failed or not finished",
                              nullptr, programmed)
                              .arg(servos)
                              .arg(failed);
    }

    // Reads the settings back and compares them all with what the servo was given.
    void Verify(TDeviceRun& run, const TExServo& written, TResult& result) {
        TReading back;
        TResult check;
        if (!ReadInto(run, back, check)) {
            result.json.insert(QStringLiteral("verified"), false);
            if (check.outcome == TOutcome::Stopped) {
                result.outcome = TOutcome::Stopped;
                result.message = check.message;
                return;
            }
            result.outcome = TOutcome::WrittenNotVerified;
            result.message = CliText::tr(
                                 "%1: written and acknowledged, but the settings could not be "
                                 "read back, so the write is unconfirmed (%2); kestrune-cli "
                                 "read shows what the servo holds")
                                 .arg(o_.port.text, check.message);
            report_.Error(result.message);
            return;
        }
        const TSettingsValues want = SettingsValuesOf(written);
        QStringList differ;
        QJsonArray differences;
        for (int i = 0; i < kSettingNameCount; ++i) {
            const auto name = static_cast<TSettingName>(i);
            const std::optional<int> got = HeldValue(back.held, name);
            const int expected = SettingValue(written, name);
            const bool same = name == kLimitSetting ? back.held.LimitHigh == want.LimitHigh &&
                                                          back.held.LimitLow == want.LimitLow
                                                    : got == expected;
            if (same)
                continue;
            const QString gotText =
                name == kLimitSetting
                    ? QStringLiteral("%1/%2").arg(back.held.LimitHigh).arg(back.held.LimitLow)
                    : QString::number(got.value_or(0));
            const QString wantText =
                name == kLimitSetting
                    ? QStringLiteral("%1/%2").arg(want.LimitHigh).arg(want.LimitLow)
                    : QString::number(expected);
            differ << CliText::tr("%1 %2 (written %3)").arg(SettingName(name), gotText, wantText);
            differences.append(
                QJsonObject{{QStringLiteral("setting"), SettingName(name)},
                            {QStringLiteral("written"), expected},
                            {QStringLiteral("read"), got ? QJsonValue(*got) : QJsonValue()}});
        }
        result.json.insert(QStringLiteral("verified"), differ.isEmpty());
        if (differ.isEmpty()) {
            report_.Out(CliText::tr("verified: the servo holds all seven settings as written\n"));
            return;
        }
        result.outcome = TOutcome::VerifyMismatch;
        result.message = CliText::tr(
                             "%1: verify failed: the servo holds other settings: %2; "
                             "the new settings did not take effect, program it again")
                             .arg(o_.port.text, ListText(differ));
        report_.Error(result.message);
        result.json.insert(QStringLiteral("differences"), differences);
        result.json.insert(QStringLiteral("readBack"), HeldSettingsObject(back.held));
    }

    TResult Read() {
        TDeviceRun run(o_, report_);
        TResult result{TOutcome::Done, Head(run), {}};
        if (const TOutcome outcome = run.Open(); outcome != TOutcome::Done) {
            Fail(result, outcome, run);
            return result;
        }
        if (o_.adapter)
            TellAdapter();
        TReading reading;
        if (!ReadInto(run, reading, result))
            return result;
        run.Close();
        result.json.insert(QStringLiteral("settings"), HeldSettingsObject(reading.held));
        result.json.insert(QStringLiteral("limits"), LimitsObject(reading.held));
        result.json.insert(QStringLiteral("outOfRange"), SettingNames(reading.outside));
        if (!reading.outside.empty()) {
            // What came from the servo, as it came: nothing invented, nothing saved.
            report_.Out(HeldSettingsText(reading.held, reading.outside));
            result.outcome = TOutcome::OutOfRange;
            result.message = CliText::tr(
                                 "%1: the servo's settings are outside the ranges: %2; nothing "
                                 "was saved (give them values with program --set)")
                                 .arg(o_.port.text, SettingsWithRanges(reading.outside));
            if (Contains(reading.outside, kLimitSetting))
                result.message += CliText::tr(
                                      " (upper %1 and lower %2 are not one Limit; "
                                      "give both with program --set Limit=N)")
                                      .arg(reading.held.LimitHigh)
                                      .arg(reading.held.LimitLow);
            report_.Error(result.message);
            ResultText(result, reading.record, run);
            return result;
        }
        // The file first, so that nothing printed can stand in its way.
        if (o_.output == kStandardStream) {
            report_.Raw(SettingsFileText(reading.held));
        } else if (!o_.output.empty()) {
            const bool saved = SaveFile(o_.output, reading.held, result);
            if (saved)
                result.json.insert(QStringLiteral("output"), UniquePathText(o_.output));
            if (StoppedWhileSaving(result, o_.output, saved) || !saved)
                return result;
        }
        report_.Out(SettingsText(reading.record));
        ResultText(result, reading.record, run);
        return result;
    }

    // The settings a program command starts from: the file's, refused unless every
    // line stands as the window's Load would take it.
    bool ProgramBase(std::optional<TExServo>& base, TResult& failure) {
        if (o_.files.empty())
            return true;
        const std::optional<TLoadedFile> file = Load(o_.files[0], failure);
        if (!file)
            return false;
        if (!file->replaced.empty()) {
            QStringList lines;
            for (const TReplacedLine& line : file->replaced)
                lines << CliText::tr("%1: %2").arg(Shown(o_.files[0]), line.text);
            for (const QString& line : lines)
                report_.Error(line + CliText::tr("; nothing was sent, fix the file"));
            failure = {TOutcome::File,
                       {{QStringLiteral("command"), QStringLiteral("program")},
                        {QStringLiteral("replaced"), ReplacedArray(*file)}},
                       std::accumulate(lines.begin(), lines.end(), QString(), Joined) +
                           CliText::tr("; nothing was sent")};
            return false;
        }
        base = file->record;
        return true;
    }

    // Programs one servo with base (or, without one, the settings read from it)
    // changed by the --set values.
    TResult ProgramOne(const std::optional<TExServo>& base) {
        TDeviceRun run(o_, report_);
        TResult result{TOutcome::Done, Head(run), {}};
        if (const TOutcome outcome = run.Open(); outcome != TOutcome::Done) {
            Fail(result, outcome, run);
            return result;
        }
        if (o_.adapter)
            TellAdapter();
        const bool readFirst = !base || !o_.backup.empty() || o_.verify || o_.dryRun;
        TReading current;
        if (readFirst && !o_.adapter) {
            if (!ReadInto(run, current, result))
                return result;
            result.json.insert(QStringLiteral("old"), HeldSettingsObject(current.held));
            result.json.insert(QStringLiteral("outOfRange"), SettingNames(current.outside));
            if (!o_.backup.empty() && !o_.dryRun && !Backup(run, current, result))
                return result;
            if (!o_.backup.empty() && o_.dryRun)
                TellDryRunBackup(run, result);
        }
        TExServo record = base ? *base : current.record;
        for (const TSetValue& set : o_.sets) ApplySetting(record, set.name, set.value);
        record.StatusText.clear();
        result.json.insert(QStringLiteral("settings"), SettingsObject(record));
        result.json.insert(QStringLiteral("limits"), LimitsObject(record));
        if (readFirst)
            report_.Out(ChangeLines(current, record));
        if (!base) {
            // A value the servo did not hold and the user did not give is never sent.
            std::vector<TSettingName> missing;
            for (TSettingName name : current.outside)
                if (!GivesWhole(name))
                    missing.push_back(name);
            if (!missing.empty()) {
                result.outcome = TOutcome::OutOfRange;
                result.message = CliText::tr(
                                     "%1: the servo's settings are outside the ranges: %2; "
                                     "nothing was written: give each with --set")
                                     .arg(o_.port.text, SettingsWithRanges(missing));
                if (Contains(missing, kLimitSetting))
                    result.message += CliText::tr(
                                          " (the servo holds upper %1, lower %2: give "
                                          "Limit, or both LimitHigh and LimitLow)")
                                          .arg(current.held.LimitHigh)
                                          .arg(current.held.LimitLow);
                report_.Error(result.message);
                return result;
            }
        }
        if (o_.dryRun) {
            result.json.insert(QStringLiteral("dryRun"), true);
            report_.Note(CliText::tr("dry run: nothing was sent to the servo"));
            return result;
        }
        const TOutcome outcome = run.Exchange(
            [&](TCustomCommX& comm) {
                return o_.adapter ? ProgramAdapter(comm, record) : ProgramServo(comm, record);
            },
            record.StatusText, CliText::tr("programming the settings"));
        if (outcome != TOutcome::Done) {
            Fail(result, outcome, run);
            ResultText(result, record, run);
            if (outcome == TOutcome::Stopped)
                TellWhatReachedTheServo(run, result);
            return result;
        }
        result.json.insert(QStringLiteral("written"), true);
        if (!readFirst)
            report_.Out(SettingsText(record));
        ResultText(result, record, run);
        if (StoppedAfterTheWrite(result))
            return result;
        if (o_.verify)
            Verify(run, record, result);
        return result;
    }

    // Whether the --set values give a setting whole: for Limit, both limits.
    bool GivesWhole(TSettingName name) const {
        return std::any_of(o_.sets.begin(), o_.sets.end(), [&](const TSetValue& set) {
            return set.name == name && set.givesHigh && set.givesLow;
        });
    }

    TResult Program() {
        std::optional<TExServo> base;
        TResult failure;
        if (!ProgramBase(base, failure))
            return failure;
        return ProgramOne(base);
    }

    TOutcome ProgramEach() {
        std::optional<TExServo> base;
        TResult failure;
        if (!ProgramBase(base, failure))
            return Finish(std::move(failure));
        int servos = 0, programmed = 0, verified = 0;
        TOutcome firstFailure = TOutcome::Done;
        bool stopped = false;
        bool atPrompt = false;  // stopped at "connect the next servo", not during one
        for (;;) {
            ++servos;
            TResult result = ProgramOne(base);
            result.json.insert(QStringLiteral("servo"), servos);
            // Written is written, whatever the check after it gave.
            const bool written = result.json.value(QStringLiteral("written")).toBool();
            const bool checked = result.json.value(QStringLiteral("verified")).toBool();
            programmed += written ? 1 : 0;
            verified += checked ? 1 : 0;
            if (result.outcome != TOutcome::Done && firstFailure == TOutcome::Done)
                firstFailure = result.outcome;
            if (report_.Json())
                report_.Object(result.json, result.outcome, result.message);
            else
                report_.Out(EachLine(servos, result, written, checked));
            if (result.outcome == TOutcome::Stopped) {
                stopped = true;
                break;
            }
            report_.Note(CliText::tr(kNextServo));
            const TInputWait next = report_.ReadLine();
            if (next == TInputWait::Terminated) {
                stopped = true;
                atPrompt = true;
                report_.Error(CliText::tr(
                    "stopped by a termination request (Ctrl-C, SIGTERM or SIGHUP) before the "
                    "next servo"));
            }
            if (next != TInputWait::Line)
                break;
        }
        const int failed = servos - (o_.verify ? verified : programmed);
        const TOutcome outcome = stopped ? TOutcome::Stopped : firstFailure;
        const QString summary =
            stopped ? StoppedBatchLine(servos, programmed, failed, atPrompt)
            : IsSuccess(outcome)
                ? QString()
                : CliText::tr("%1 of %n servo(s) failed", nullptr, servos).arg(failed);
        if (report_.Json())
            report_.Object(
                {{QStringLiteral("command"), QStringLiteral("program")},
                 {QStringLiteral("summary"), QJsonObject{{QStringLiteral("servos"), servos},
                                                         {QStringLiteral("programmed"), programmed},
                                                         {QStringLiteral("verified"), verified},
                                                         {QStringLiteral("failed"), failed},
                                                         {QStringLiteral("stopped"), stopped}}}},
                outcome, summary);
        else
            report_.Out(
                o_.verify ? CliText::tr("%n servo(s): %1 programmed, %2 verified, %3 failed\n",
                                        nullptr, servos)
                                .arg(programmed)
                                .arg(verified)
                                .arg(failed)
                          : CliText::tr("%n servo(s): %1 programmed, %2 failed\n", nullptr, servos)
                                .arg(programmed)
                                .arg(failed));
        return outcome;
    }

    QString EachLine(int servo, const TResult& result, bool written, bool checked) const {
        QString verifiedText = CliText::tr("not verified");
        if (o_.verify && checked)
            verifiedText = CliText::tr("verified");
        else if (o_.verify && result.outcome == TOutcome::WrittenNotVerified)
            verifiedText = CliText::tr("unconfirmed: the read-back failed");
        else if (o_.verify && written && result.outcome != TOutcome::Stopped)
            verifiedText = CliText::tr("verify failed");
        QString line = CliText::tr("servo %1: ").arg(servo);
        const int code = ExitCodeOf(result.outcome);
        const TLinkOutcome programmed{TLinkCommand::Program,
                                      o_.adapter ? TLinkPeer::Adapter : TLinkPeer::Servo};
        if (written && result.outcome == TOutcome::Stopped)
            line += CliText::tr("written, then stopped (exit %1), %2").arg(code).arg(verifiedText);
        else if (result.outcome == TOutcome::Done || written)
            line += ListText({::ResultText(programmed), verifiedText});
        else if (result.outcome == TOutcome::Stopped)
            line += CliText::tr("stopped (exit %1), %2").arg(code).arg(verifiedText);
        else
            line += CliText::tr("failed (exit %1), %2").arg(code).arg(verifiedText);
        return line + QLatin1Char('\n');
    }

    TResult Reset() {
        if (o_.adapter) {
            return Refuse(TOutcome::Usage,
                          CliText::tr("reset: %1; wire the servo straight to the port")
                              .arg(CommandText(kAdapterCannotReset)));
        }
        TDeviceRun run(o_, report_);
        TResult result{TOutcome::Done, Head(run), {}};
        if (const TOutcome outcome = run.Open(); outcome != TOutcome::Done) {
            Fail(result, outcome, run);
            return result;
        }
        if (!o_.backup.empty()) {
            TReading current;
            if (!ReadInto(run, current, result) || !Backup(run, current, result))
                return result;
        }
        TExServo record;
        TRecordSetters setters(record);
        const TOutcome outcome =
            run.Exchange([&](TCustomCommX& comm) { return ResetServo(comm, record, setters); },
                         record.StatusText, CliText::tr("resetting to the factory settings"));
        if (outcome != TOutcome::Done) {
            Fail(result, outcome, run);
            ResultText(result, record, run);
            if (outcome == TOutcome::Stopped)
                TellWhatReachedTheServo(run, result);
            return result;
        }
        result.json.insert(QStringLiteral("written"), true);
        result.json.insert(QStringLiteral("settings"), SettingsObject(record));
        result.json.insert(QStringLiteral("limits"), LimitsObject(record));
        report_.Out(SettingsText(record));
        ResultText(result, record, run);
        if (StoppedAfterTheWrite(result))
            return result;
        if (o_.verify)
            Verify(run, record, result);
        return result;
    }

    const TCliOptions& o_;
    TCliReport report_;
};

QString VersionText() {
    return QStringLiteral(
               "kestrune-cli %1\nCopyright (c) 2026 the Kestrune developers\nLicense: MIT "
               "<https://opensource.org/licenses/MIT>\n")
        .arg(QStringLiteral(KESTRUNE_VERSION));
}

// Ends the run: what could not be written to the streams is a failure of its own.
int Ended(const TCliReport& report, TOutcome outcome) {
    const QString failure = report.Finish();
    if (failure.isEmpty())
        return ExitCodeOf(outcome);
    report.Error(failure);
    report.Finish();
    return ExitCodeOf(TOutcome::OutputFailed);
}

}  // namespace

int RunCli(const std::vector<std::string>& args, const TCliStreams& streams) {
    const TParsedCommandLine parsed = ParseCommandLine(args);
    if (!parsed.options) {
        const TCliReport report(streams, parsed.json);
        report.Error(parsed.error);
        // The command as named, so that a script can tell whose error it is;
        // null when the line names none.
        if (parsed.json)
            report.Object(
                {{QStringLiteral("command"), parsed.command == TCliCommand::None
                                                 ? QJsonValue()
                                                 : QJsonValue(CommandName(parsed.command))}},
                TOutcome::Usage, parsed.error);
        return Ended(report, TOutcome::Usage);
    }
    const TCliOptions& options = *parsed.options;
    if (options.help || options.version) {
        const TCliReport report(streams, false);
        if (options.help)
            report.Out(options.helpSettings ? SettingsHelp(HelpWidth())
                                            : CommandHelp(options.command, HelpWidth()));
        else
            report.Out(VersionText());
        return Ended(report, TOutcome::Done);
    }
    TCli cli(options, streams);
    const TOutcome outcome = cli.Run();
    return Ended(cli.Report(), outcome);
}

int RunCli(const QStringList& args, const TCliStreams& streams) {
    std::vector<std::string> bytes;
    for (const QString& arg : args) bytes.push_back(PathBytes(arg));
    return RunCli(bytes, streams);
}
