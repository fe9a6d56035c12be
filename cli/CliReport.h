#pragma once
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/Outcome.h"
#include "platform/core/Termination.h"
#include "settings/ExServo.h"
#include "settings/SettingsFile.h"

// Where kestrune-cli writes: results on the output stream (text, or one JSON
// object a result), errors and prompts on the error stream, answers from input.
struct TCliStreams {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    std::FILE* in = stdin;
};

// Every write is checked: a stream that cannot take what it is given (a full
// disk, a closed pipe) is remembered, and the run ends as a failure.
class TCliReport {
  public:
    TCliReport(const TCliStreams& streams, bool json) : streams_(streams), json_(json) {}

    bool Json() const { return json_; }
    void SetQuiet(bool quiet) { quiet_ = quiet; }
    void SetVerbose(bool verbose) { verbose_ = verbose; }
    bool IsVerbose() const { return verbose_; }
    // The text results go to the error stream (read -o - has the output stream).
    void SetTextToErrorStream(bool toError) { textToError_ = toError; }
    std::FILE* ErrorStream() const { return streams_.err; }
    std::FILE* InputStream() const { return streams_.in; }

    // Text for the output stream; nothing in JSON mode.
    void Out(const QString& text) const;
    // Bytes for the output stream as they are (a settings file on standard output).
    void Raw(const QByteArray& bytes) const;
    // One JSON object on one line of the output stream, with the schema, "ok"
    // and, unless the outcome is a success, the error's code and message. Once
    // a stream could not be written the run is that failure, and so is the
    // object, so that it always tells the exit code the run ends with.
    void Object(QJsonObject object, TOutcome outcome, const QString& message = {}) const;
    // One error line, naming the program.
    void Error(const QString& line) const;
    // One line of the --hex trace, as it is, on the error stream.
    void Trace(const QByteArray& line) const;
    // A line for the person at the terminal: prompts, progress. Not with -q.
    void Note(const QString& line) const;
    // A step of the exchange, with -v.
    void Step(const QString& line) const;
    // Text on the error stream as it is, for progress on a terminal.
    void ErrorText(const QString& text) const;
    // Waits for one line of input (Enter), the end of input or a termination
    // request.
    TInputWait ReadLine() const;

    // Flushes both streams; the line that says what could not be written, empty
    // when everything was.
    QString Finish() const;

  private:
    void Write(std::FILE* stream, const QByteArray& bytes) const;
    // The line that says which stream could not be written; empty when both could.
    QString StreamFailure() const;

    TCliStreams streams_;
    bool json_;
    bool quiet_ = false;
    bool verbose_ = false;
    bool textToError_ = false;
    mutable int outError_ = 0;  // errno of the first failed write to the output stream
    mutable bool outFailed_ = false;
    mutable bool errFailed_ = false;
};

// The error's message for the user, with the system's own text after it where a
// call of the system's failed: "File not found: a.txt (No such file or directory)".
QString MessageWithSystemText(const std::exception& error);

// The width of a setting's name, as the settings are listed.
inline constexpr int kSettingNameWidth = 17;

// Whether `name` is among `names`.
bool Includes(const std::vector<TSettingName>& names, TSettingName name);

// The seven settings as the window shows them, one a line, and the limit pair.
QString SettingsText(const TExServo& record);
// The settings as held (by a servo, or a file), each of `outside` marked as
// outside its range, each of `kept` shown as what Load keeps.
QString HeldSettingsText(const TSettingsValues& held, const std::vector<TSettingName>& outside,
                         const std::vector<TSettingName>& kept = {});
// Each setting as old → new, old as held (each of `outside` marked as such).
QString ChangeLines(const TSettingsValues& old, const std::vector<TSettingName>& outside,
                    const TExServo& record);
// The settings a servo holds otherwise than they were written: a line each, and
// their JSON.
struct TMismatches {
    QStringList lines;
    QJsonArray json;
};
TMismatches Mismatches(const TSettingsValues& held, const TExServo& written);
// {"PulseStretch": 3, ..., "Limit": 50}
QJsonObject SettingsObject(const TExServo& record);
// As held: a Limit that no limit stands for, and a kept setting, are null.
QJsonObject HeldSettingsObject(const TSettingsValues& held,
                               const std::vector<TSettingName>& kept = {});
// {"high": 2200, "low": 800}
QJsonObject LimitsObject(const TExServo& record);
QJsonObject LimitsObject(const TSettingsValues& held);
// ["Punch", "Limit"]
QJsonArray SettingNames(const std::vector<TSettingName>& names);
// "Punch (1 to 10), Limit (0 to 50)"
QString SettingsWithRanges(const std::vector<TSettingName>& names);
