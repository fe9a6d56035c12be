/*
 * Takes a command line from its arguments to an exit code: parse errors, help and version are
 * answered at once, and other commands run in TCli. A command that talks to the servo opens the
 * port with a TDeviceRun, does its exchanges through it and gathers outcome, message and JSON
 * fields in one TResult, reported when the command ends. A step that fails has filled that result
 * already, so its caller just returns it. Backups come before a write and verification after it,
 * with a look for termination requests in between. Ended picks the exit code last, because failed
 * output can still change it.
 */
#include "cli/CliCommands.h"

#include <algorithm>
#include <numeric>

#include "cli/CliBatch.h"
#include "cli/CliDevice.h"
#include "cli/CliFileCommands.h"
#include "cli/CliFiles.h"
#include "cli/CliHelp.h"
#include "cli/CliOptions.h"
#include "cli/CliPorts.h"
#include "cli/CliResult.h"
#include "cli/CliSettingsFiles.h"
#include "cli/CliText.h"
#include "cli/ExitCodes.h"
#include "cli/Outcome.h"
#include "cli/SettingsCheck.h"
#include "cli/TerminalText.h"
#include "link/AdapterLink.h"
#include "link/CommandTexts.h"
#include "link/ServoLink.h"

namespace {

// What a read of the servo gave: the record as the setters took it, and what
// the servo held.
struct TReading {
    // StatusText in here is also where the exchange leaves its result text.
    TExServo record;
    // The values unaltered, even those outside the ranges. Backups, comparisons and the JSON use
    // these rather than the record. Filled only when the read succeeds.
    TSettingsValues held;
    // Worked out from held; empty when the servo's settings are all within their ranges.
    std::vector<TSettingName> outside;
};

class TCli {
  public:
    // With the settings file going to standard output, the text output moves to the error stream,
    // so that a script reading standard output gets the file and nothing else.
    TCli(const TCliOptions& options, const TCliStreams& streams)
        : o_(options), report_(streams, options.json) {
        report_.SetQuiet(options.quiet);
        report_.SetVerbose(options.verbose);
        report_.SetTextToErrorStream(options.output == kStandardStream);
    }

    const TCliReport& Report() const { return report_; }

    // Most commands hand a TResult to Finish. The list of ports and the batch of --each do their
    // own reporting and give back a bare outcome, so they bypass it.
    TOutcome Run() {
        // Files to be written must have a place to go before the servo is asked.
        if (const QString refused = TargetRefusal(o_, report_.InputStream()); !refused.isEmpty())
            return Finish(Refused(report_, o_.command, TOutcome::File, refused));
        switch (o_.command) {
            case TCliCommand::Show:
                return Finish(ShowCommand(o_, report_));
            case TCliCommand::Diff:
                return Finish(DiffCommand(o_, report_));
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
        // Reached only for None; the other cases return from within the switch.
        return TOutcome::Usage;
    }

  private:
    // ---- against the port ----

    // The start of every device result.
    QJsonObject Head(const TDeviceRun& run) const {
        // Usable before the port is open, because TDeviceRun works out the device path in its
        // constructor. A result for a port that failed to open therefore still names the device.
        return {{QStringLiteral("command"), CommandName(o_.command)},
                {QStringLiteral("port"), o_.port.text},
                {QStringLiteral("device"), UniquePathText(run.DevicePath())},
                {QStringLiteral("adapter"), o_.adapter}};
    }

    // Prints nothing: TDeviceRun has reported the error by the time it returns the outcome, and a
    // second Error here would show the line twice.
    static void Fail(TResult& result, TOutcome outcome, const TDeviceRun& run) {
        result.outcome = outcome;
        result.message = run.Error();
    }

    // Opens the port of a command with the servo; on failure the result holds why.
    bool Opened(TDeviceRun& run, TResult& result) const {
        // Replaces whatever the result held, so this has to come before any other field is
        // inserted.
        result = {TOutcome::Done, Head(run), {}};
        if (const TOutcome outcome = run.Open(); outcome != TOutcome::Done) {
            Fail(result, outcome, run);
            return false;
        }
        // Told only once the port is open, since the transfer started on the other side has to
        // find someone listening.
        if (o_.adapter)
            TellAdapter();
        return true;
    }

    // Sends the record with `exchange`; false when it did not get there, the
    // result saying why and what had reached the servo by a stop.
    bool Write(TDeviceRun& run, TExServo& record, TResult& result,
               const std::function<TLinkOutcome(TCustomCommX&)>& exchange, const QString& step) {
        // StatusText is passed by reference and receives the text of each attempt. Exchange may
        // run the callable several times, so it has to be able to start over with the same record.
        const TOutcome outcome = run.Exchange(exchange, record.StatusText, step);
        if (outcome == TOutcome::Done) {
            result.written = true;
            return true;
        }
        Fail(result, outcome, run);
        // The outcome is no longer Done here, so this adds the text to the JSON but prints no
        // success line. After a stop the text is empty and nothing is added at all.
        ResultText(result, record, run);
        if (outcome == TOutcome::Stopped)
            TellWhatReachedTheServo(run, result);
        return false;
    }

    // After a write the servo acknowledged: the result text, then, unless a stop
    // came meanwhile, the check that --verify asks for.
    void AfterTheWrite(TDeviceRun& run, const TExServo& record, TResult& result) {
        // Must come before the check for a stop: that check may turn the outcome into Stopped, and
        // ResultText prints its line only while the outcome is Done.
        ResultText(result, record, run);
        if (!StoppedAfterTheWrite(result) && o_.verify)
            Verify(run, record, result);
    }

    // Puts the result text of the last exchange into the result and, on success,
    // the text output.
    void ResultText(TResult& result, const TExServo& record, const TDeviceRun& run) const {
        if (record.StatusText.isEmpty())  // stopped before the exchange gave one
            return;
        result.json.insert(QStringLiteral("result"), record.StatusText);
        if (result.outcome != TOutcome::Done)
            return;
        // Names the device only when it says more than the port does. A port given as COM3 that
        // leads to /dev/ttyUSB0 ends in "(COM3, /dev/ttyUSB0)"; one given as /dev/ttyUSB0 shows
        // that path once.
        const QString line =
            run.Device() == o_.port.text || run.Device().isEmpty()
                ? CliText::tr("%1 (%2)").arg(record.StatusText, o_.port.text)
                : CliText::tr("%1 (%2, %3)").arg(record.StatusText, o_.port.text, run.Device());
        report_.Out(line + QLatin1Char('\n'));
    }

    TOutcome Finish(const TResult& result) const { return Finished(report_, result); }

    void TellAdapter() const {
        report_.Note(
            CliText::tr("get Ombrivax ready and start its transfer now (waiting up to %1 ms)")
                .arg(o_.timeoutMs));
    }

    // Reads the servo's settings; on failure the result holds the outcome.
    bool ReadInto(TDeviceRun& run, TReading& reading, TResult& result) {
        // Tied to reading.record: the setters fill it during the exchange and keep beside it what
        // the servo really held. The record must therefore outlive them.
        TRecordSetters setters(reading.record);
        const TOutcome outcome = run.Exchange(
            [&](TCustomCommX& comm) {
                return o_.adapter ? ReadFromAdapter(comm, reading.record, setters)
                                  : ReadFromServo(comm, reading.record, setters);
            },
            reading.record.StatusText, CliText::tr("reading the settings"));
        if (outcome != TOutcome::Done) {
            // Fail goes first, so that ResultText sees the failed outcome and keeps the text out
            // of the normal output.
            Fail(result, outcome, run);
            ResultText(result, reading.record, run);
            return false;
        }
        reading.held = setters.Held();
        // Values outside the ranges do not make the read fail. Each caller decides: Read reports
        // them, ProgramOne may replace them, and Reset overwrites them anyway.
        reading.outside = OutsideRanges(reading.held);
        return true;
    }

    // Reports its own error and sets the outcome to File, so callers only pass the false on.
    bool SaveFile(const std::string& path, const TSettingsValues& values, TResult& result) {
        const QString error = SaveSettingsFile(path, values);
        if (error.isEmpty())
            return true;
        result.outcome = TOutcome::File;
        result.message = error;
        report_.Error(error);
        return false;
    }

    // Saves what the servo held, as it held it, for --backup.
    bool Backup(const TDeviceRun& run, const TReading& current, TResult& result) {
        // The path depends on the device as well as the options, so it is worked out per run.
        const std::string path = BackupPath(o_, run.Device());
        // Found free before the servo was asked; a file that appeared since stays.
        if (!o_.force && KindOfPath(path) != TPathKind::Missing) {
            result.outcome = TOutcome::File;
            result.message = CliText::tr("--backup %1 exists; give another name or --force")
                                 .arg(ReadablePath(path));
            report_.Error(result.message);
            return false;
        }
        // The held values are saved, not the record, so odd values survive in the backup. The stop
        // is checked even after a failed save, because Stopped then has to replace the File
        // outcome.
        const bool saved = SaveFile(path, current.held, result);
        if (saved) {
            result.json.insert(QStringLiteral("backup"), UniquePathText(path));
            report_.Note(CliText::tr("saved the servo's settings to %1").arg(ReadablePath(path)));
        }
        // A stop while the backup was written: nothing is written to the servo.
        return !StoppedWhileSaving(result, path, saved) && saved;
    }

    // ---- termination requests beside what was done ----

    // A write that a termination request cut short: what had reached the servo
    // by then is said beside the stop.
    void TellWhatReachedTheServo(const TDeviceRun& run, TResult& result) const {
        // Covers the latest attempt only, as Exchange forgets the bytes before each one. An echo
        // counts when the received bytes begin with all the sent ones: with 10 sent, 9 received
        // are no echo and 10 matching ones are. A stop before anything was sent gives no echo
        // either.
        const TDelivery delivery = run.LastDelivery();
        if (!delivery.echoed)
            return;
        // Set although the outcome is Stopped: the two are independent, and a script needs to know
        // that the servo may have changed.
        result.written = true;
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
        // StopRequested processes waiting events before it answers, so a request that arrived
        // during the last step is seen here.
        if (!TDeviceRun::StopRequested())
            return false;
        // Replaces Done, while result.written stays true from the write.
        result.outcome = TOutcome::Stopped;
        result.json.insert(QStringLiteral("acknowledged"), true);
        result.message =
            WithSystemWords(CliText::tr("%1: stopped by a termination request ({stop}) after "
                                        "the servo acknowledged the settings: written, not "
                                        "verified; nothing more was sent"))
                .arg(o_.port.text);
        report_.Error(result.message);
        return true;
    }

    // A termination request that came while a file was written: the stop is the
    // outcome, and the line says whether the file is whole.
    bool StoppedWhileSaving(TResult& result, const std::string& path, bool saved) const {
        if (!TDeviceRun::StopRequested())
            return false;
        // Overrides the File outcome and message that a failed save may have left; the line of
        // that failure has been printed by then.
        result.outcome = TOutcome::Stopped;
        const QString shown = ReadablePath(path);
        result.message =
            WithSystemWords(saved
                                ? CliText::tr("stopped by a termination request ({stop}) while %1 "
                                              "was written; it was written whole")
                                : CliText::tr("stopped by a termination request ({stop}) while %1 "
                                              "was written; it was not written and is as it was"))
                .arg(shown);
        report_.Error(result.message);
        return true;
    }

    // What --backup would have saved, for a dry run that saves nothing.
    void TellDryRunBackup(const TDeviceRun& run, TResult& result) const {
        const std::string path = BackupPath(o_, run.Device());
        result.json.insert(QStringLiteral("dryRunBackup"), UniquePathText(path));
        report_.Note(CliText::tr("dry run: the real run would first save the servo's settings "
                                 "to %1")
                         .arg(ReadablePath(path)));
    }

    // Reads the settings back and compares them all with what the servo was given.
    void Verify(TDeviceRun& run, const TExServo& written, TResult& result) {
        // The read-back gets a result of its own. A failure in it would otherwise overwrite the
        // outcome of a write that did succeed, and put its result text in place of the write's.
        TReading back;
        TResult check;
        if (!ReadInto(run, back, check)) {
            result.verified = false;
            // No Error here, because Exchange printed the stop. The other failures get a further
            // line, since "no answer" alone would not tell that the write was acknowledged.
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
        // Compares the held values with the record that was sent, so a value the servo holds
        // outside its range shows up as a difference too.
        const auto [differ, differences] = Mismatches(back.held, written);
        result.verified = differ.isEmpty();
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
        // The whole read-back is added only on a mismatch; after a match it would repeat the
        // settings already in the result.
        result.json.insert(QStringLiteral("readBack"), HeldSettingsObject(back.held));
    }

    TResult Read() {
        TDeviceRun run(o_, report_);
        TResult result;
        if (!Opened(run, result))
            return result;
        TReading reading;
        if (!ReadInto(run, reading, result))
            return result;
        // The port is no longer needed, so it is released before any file is written or text
        // printed. Requests to stop are still noticed afterwards, as StopRequested does not depend
        // on an open port.
        run.Close();
        // Filled in before the ranges are checked, so that a result with OutOfRange still carries
        // what was read.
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
            // Limit is held as an upper and a lower value. When the two do not make one Limit,
            // naming the setting alone would not show what is wrong, so both numbers are given.
            if (Includes(reading.outside, kLimitSetting))
                result.message += CliText::tr(
                                      " (upper %1 and lower %2 are not one Limit; "
                                      "give both with program --set Limit=N)")
                                      .arg(reading.held.LimitHigh)
                                      .arg(reading.held.LimitLow);
            report_.Error(result.message);
            // With the outcome at OutOfRange this only adds the text to the JSON; no success line
            // is printed.
            ResultText(result, reading.record, run);
            return result;
        }
        // The file first, so that nothing printed can stand in its way.
        if (o_.output == kStandardStream) {
            // Raw writes the file's text to standard output; the settings printed below go to the
            // error stream, as the constructor arranged.
            report_.Raw(SettingsFileText(reading.held));
        } else if (!o_.output.empty()) {
            const bool saved = SaveFile(o_.output, reading.held, result);
            if (saved)
                result.json.insert(QStringLiteral("output"), UniquePathText(o_.output));
            // The stop is checked first on purpose: it has to replace the outcome of a failed
            // save. Either way the settings are not printed as a success.
            if (StoppedWhileSaving(result, o_.output, saved) || !saved)
                return result;
        }
        // The record can be shown here because values outside the ranges have returned above.
        report_.Out(SettingsText(reading.record));
        ResultText(result, reading.record, run);
        return result;
    }

    // The settings a program command starts from: the file's, refused unless every
    // line stands as the window's Load would take it.
    bool ProgramBase(std::optional<TExServo>& base, TResult& failure) {
        // Without a file, base stays empty and true is returned: ProgramOne takes that as the
        // order to start from the servo's own settings.
        if (o_.files.empty())
            return true;
        const std::optional<TLoadedFile> file = LoadForCommand(o_, report_, o_.files[0], failure);
        if (!file)
            return false;
        // A line whose value had to be replaced would send something the user did not write. All
        // such lines are reported, not just the first, and this happens before a port is opened.
        if (!file->replaced.empty()) {
            QStringList lines;
            for (const TReplacedLine& line : file->replaced)
                lines << CliText::tr("%1: %2").arg(ShownFile(o_.files[0]), line.text);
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
        TResult result;
        if (!Opened(run, result))
            return result;
        // The old settings are needed as a starting point, for the backup, or to show what
        // changes. A file with none of --backup, --verify and --dry-run makes this false, and the
        // write is then the first exchange.
        const bool readFirst = !base || !o_.backup.empty() || o_.verify || o_.dryRun;
        TReading current;
        // Nothing is read beforehand through an adapter; there, current keeps its default values.
        if (readFirst && !o_.adapter) {
            if (!ReadInto(run, current, result))
                return result;
            result.json.insert(QStringLiteral("old"), HeldSettingsObject(current.held));
            result.json.insert(QStringLiteral("outOfRange"), SettingNames(current.outside));
            // A backup that fails or is cut short by a stop ends the command while the servo is
            // still untouched.
            if (!o_.backup.empty() && !o_.dryRun && !Backup(run, current, result))
                return result;
            if (!o_.backup.empty() && o_.dryRun)
                TellDryRunBackup(run, result);
        }
        // A copy, so that the --set values change neither base, which --each uses again for the
        // next servo, nor the settings just read.
        TExServo record = base ? *base : current.record;
        for (const TSetValue& set : o_.sets) ApplySetting(record, set.name, set.value);
        // A record copied from the read carries that exchange's result text, which must not pass
        // for the result of the write.
        record.StatusText.clear();
        result.json.insert(QStringLiteral("settings"), SettingsObject(record));
        result.json.insert(QStringLiteral("limits"), LimitsObject(record));
        if (readFirst)
            report_.Out(ChangeLines(current.held, current.outside, record));
        if (!base) {
            // A value the servo did not hold and the user did not give is never sent.
            std::vector<TSettingName> missing;
            // A value outside its range is acceptable if the user replaces it. With Limit outside
            // and only its upper half given, Limit stays in the list and the write is refused.
            // With a file as base this check is not needed, as no value comes from the servo.
            for (TSettingName name : current.outside)
                if (!GivesWhole(name))
                    missing.push_back(name);
            if (!missing.empty()) {
                result.outcome = TOutcome::OutOfRange;
                result.message = CliText::tr(
                                     "%1: the servo's settings are outside the ranges: %2; "
                                     "nothing was written: give each with --set")
                                     .arg(o_.port.text, SettingsWithRanges(missing));
                if (Includes(missing, kLimitSetting))
                    result.message += CliText::tr(
                                          " (the servo holds upper %1, lower %2: give "
                                          "Limit, or both LimitHigh and LimitLow)")
                                          .arg(current.held.LimitHigh)
                                          .arg(current.held.LimitLow);
                report_.Error(result.message);
                return result;
            }
        }
        // Placed after the range check, so that a dry run fails for the same missing values as the
        // real run would.
        if (o_.dryRun) {
            result.json.insert(QStringLiteral("dryRun"), true);
            report_.Note(CliText::tr("dry run: nothing was sent to the servo"));
            return result;
        }
        const bool written = Write(
            run, record, result,
            [&](TCustomCommX& comm) {
                return o_.adapter ? ProgramAdapter(comm, record) : ProgramServo(comm, record);
            },
            CliText::tr("programming the settings"));
        if (!written)
            return result;
        // When the servo was read first, the change lines have already shown the new settings.
        if (!readFirst)
            report_.Out(SettingsText(record));
        AfterTheWrite(run, record, result);
        return result;
    }

    // Whether the --set values give a setting whole: for Limit, both limits.
    bool GivesWhole(TSettingName name) const {
        // A matching name is not enough: both flags must be set in the same entry, so one that
        // gives just the upper limit does not count as giving Limit.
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
        // The file is loaded once, ahead of the batch, so a bad one ends the command before the
        // first servo and is reported like any single result.
        if (!ProgramBase(base, failure))
            return Finish(failure);
        TBatch batch(o_, report_);
        // The work is done in the condition. One servo is programmed before Next is asked for
        // another, and Next is not called once Add says the batch is over. Every ProgramOne opens
        // the port anew with its own TDeviceRun.
        while (batch.Add(ProgramOne(base)) && batch.Next()) {
        }
        return batch.Finish();
    }

    TResult Reset() {
        // Refused before the port is opened, so nobody is asked to start a transfer that could not
        // be used.
        if (o_.adapter) {
            return Refused(report_, o_.command, TOutcome::Usage,
                           CliText::tr("reset: %1; wire the servo straight to the port")
                               .arg(OnOneLine(CommandText(kAdapterCannotReset))));
        }
        TDeviceRun run(o_, report_);
        TResult result;
        if (!Opened(run, result))
            return result;
        // The servo is read only if a backup is wanted. Values outside the ranges do not hold up
        // the reset; they are saved as they are.
        if (!o_.backup.empty()) {
            TReading current;
            if (!ReadInto(run, current, result) || !Backup(run, current, result))
                return result;
        }
        // Starts out with defaults and is filled through the setters by ResetServo. It is shown
        // only after the write succeeded, and --verify then compares the servo with it.
        TExServo record;
        TRecordSetters setters(record);
        if (!Write(
                run, record, result,
                [&](TCustomCommX& comm) { return ResetServo(comm, record, setters); },
                CliText::tr("resetting to the factory settings")))
            return result;
        result.json.insert(QStringLiteral("settings"), SettingsObject(record));
        result.json.insert(QStringLiteral("limits"), LimitsObject(record));
        report_.Out(SettingsText(record));
        AfterTheWrite(run, record, result);
        return result;
    }

    // A reference, so the options must outlive this object; in RunCli they live in the parsed
    // command line until the return.
    const TCliOptions& o_;
    TCliReport report_;
};

// KESTRUNE_VERSION has to be a string literal, since QStringLiteral builds its text at compile
// time.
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
    // Finishes again for the error line just added. Its answer is not needed, as the exit code is
    // that of OutputFailed in any case.
    report.Finish();
    return ExitCodeOf(TOutcome::OutputFailed);
}

}  // namespace

int RunCli(const std::vector<std::string>& args, const TCliStreams& streams) {
    const TParsedCommandLine parsed = ParseCommandLine(args);
    // No options means that parsing failed; parsed.json and parsed.command are still read, so that
    // the error takes the form the user asked for.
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
    // Answered as plain text even with --json, and without touching a port. When both are given,
    // help wins.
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
    // The report is taken after Run, so that output which failed during the command counts towards
    // the exit code.
    return Ended(cli.Report(), outcome);
}

// Turns each argument into bytes and joins the path above, so both forms are parsed by the same
// code.
int RunCli(const QStringList& args, const TCliStreams& streams) {
    std::vector<std::string> bytes;
    for (const QString& arg : args) bytes.push_back(PathBytes(arg));
    return RunCli(bytes, streams);
}
