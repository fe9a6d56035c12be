#pragma once
#include <QJsonObject>
#include <QString>
#include <optional>

#include "cli/CliOptions.h"
#include "cli/CliReport.h"
#include "cli/Outcome.h"

// The outcome of one command (one servo of a batch): what it came to, its JSON
// fields, whether the settings reached the servo and what their check found,
// and, for a failure, the error line.
struct TResult {
    TResult() = default;
    TResult(TOutcome outcome, QJsonObject json, QString message = {})
        : outcome(outcome), json(std::move(json)), message(std::move(message)) {}

    TOutcome outcome = TOutcome::Done;
    QJsonObject json;
    QString message;
    bool written = false;
    std::optional<bool> verified;  // none when no check ran

    // The JSON fields, "written" among them once it is so and "verified" once
    // a check ran.
    QJsonObject Json() const {
        QJsonObject object = json;
        if (written)
            object.insert(QStringLiteral("written"), true);
        if (verified)
            object.insert(QStringLiteral("verified"), *verified);
        return object;
    }
};

// A command refused before it began, the error line reported.
inline TResult Refused(const TCliReport& report, TCliCommand command, TOutcome outcome,
                       const QString& line) {
    report.Error(line);
    return {outcome, {{QStringLiteral("command"), CommandName(command)}}, line};
}

// Ends a command: its JSON object, in JSON mode, and its outcome.
inline TOutcome Finished(const TCliReport& report, const TResult& result) {
    if (report.Json())
        report.Object(result.Json(), result.outcome, result.message);
    return result.outcome;
}
