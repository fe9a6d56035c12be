#pragma once
#include <QJsonObject>
#include <QString>
#include <cstdio>

#include "platform/core/Termination.h"
#include "settings/ExServo.h"

// Where kestrune-cli writes: results on the output stream (text, or one JSON
// object a result), errors and prompts on the error stream, answers from input.
struct TCliStreams {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    std::FILE* in = stdin;
};

class TCliReport {
  public:
    TCliReport(const TCliStreams& streams, bool json) : streams_(streams), json_(json) {}

    bool Json() const { return json_; }
    // The error stream itself, for the --hex trace.
    std::FILE* ErrorStream() const { return streams_.err; }
    // Text for the output stream; nothing in JSON mode.
    void Out(const QString& text) const;
    // One JSON object on one line of the output stream.
    void Object(const QJsonObject& object) const;
    // One error line, naming the program.
    void Error(const QString& line) const;
    // A line for the person at the terminal: prompts, progress.
    void Note(const QString& line) const;
    // Waits for one line of input (Enter), the end of input or a termination
    // request.
    TInputWait ReadLine() const;

  private:
    static void Write(std::FILE* stream, const QString& text);

    TCliStreams streams_;
    bool json_;
};

// The seven settings as the window shows them, one a line, and the limit pair.
QString SettingsText(const TExServo& record);
// {"PulseStretch": 3, ..., "Limit": 50}
QJsonObject SettingsObject(const TExServo& record);
// {"high": 2200, "low": 800}
QJsonObject LimitsObject(const TExServo& record);

// The English line that says what a result text of an exchange says.
QString EnglishOfResult(const QString& resultText);
