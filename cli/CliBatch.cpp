/*
 * Keeps the running tally of a batch of servos and turns it into one report per servo and a
 * closing one, as JSON objects or text lines. Add counts a result before reporting it, because the
 * text line takes its servo number from the counter. Next asks for another servo and notes whether
 * a termination request ended the wait. Finish derives the failures from the counters and lets a
 * stop outrank the first failure as the batch's outcome.
 */
#include "cli/CliBatch.h"

#include "cli/CliHelp.h"
#include "cli/CliText.h"
#include "cli/ExitCodes.h"
#include "link/LinkTexts.h"

namespace {

// Only marked for translation here; the lookup happens when Next passes it to tr.
const char kNextServo[] =
    QT_TRANSLATE_NOOP("CliText", "connect the next servo and press Enter ({eof} to stop)");

// The summary's error of a batch that a termination request ended.
QString StoppedBatchLine(int servos, int programmed, int failed, bool atPrompt) {
    // The two texts number their arguments differently: %n is the servos begun in the first but
    // the servos programmed in the second, where %1 is the servo in progress. With 3 begun, 2
    // programmed and 1 failed, the second says stopped during servo 3, 2 programmed, 1 failed or
    // not finished.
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

}  // namespace

bool TBatch::Add(TResult result) {
    ++servos_;
    result.json.insert(QStringLiteral("servo"), servos_);
    // Written is written, whatever the check after it gave.
    programmed_ += result.written ? 1 : 0;
    // A result without a verification value counts as not verified.
    verified_ += result.verified.value_or(false) ? 1 : 0;
    // Later failures do not replace the first, which becomes the outcome of a batch that is not
    // stopped.
    if (result.outcome != TOutcome::Done && firstFailure_ == TOutcome::Done)
        firstFailure_ = result.outcome;
    if (report_.Json())
        report_.Object(result.Json(), result.outcome, result.message);
    else
        report_.Out(EachLine(result));
    stopped_ = result.outcome == TOutcome::Stopped;
    return !stopped_;
}

bool TBatch::Next() {
    report_.Note(WithSystemWords(CliText::tr(kNextServo)));
    // End of input also ends the batch but leaves stopped_ unset, so Finish then gives the
    // ordinary tally and outcome.
    const TInputWait next = report_.ReadLine();
    if (next == TInputWait::Terminated) {
        stopped_ = true;
        atPrompt_ = true;
        report_.Error(
            WithSystemWords(CliText::tr("stopped by a termination request ({stop}) before the "
                                        "next servo")));
    }
    return next == TInputWait::Line;
}

TOutcome TBatch::Finish() const {
    // When verifying, a servo that was written but not confirmed counts as failed. Of 5 servos
    // with 4 programmed and 3 verified, that makes 2 failed; without verifying it would be 1.
    const int failed = servos_ - (options_.verify ? verified_ : programmed_);
    const TOutcome outcome = stopped_ ? TOutcome::Stopped : firstFailure_;
    // Goes only into the JSON object, and is empty on success; the text output prints its tally
    // line either way.
    const QString summary =
        stopped_ ? StoppedBatchLine(servos_, programmed_, failed, atPrompt_)
        : IsSuccess(outcome)
            ? QString()
            : CliText::tr("%1 of %n servo(s) failed", nullptr, servos_).arg(failed);
    if (report_.Json())
        report_.Object(
            {{QStringLiteral("command"), QStringLiteral("program")},
             {QStringLiteral("summary"), QJsonObject{{QStringLiteral("servos"), servos_},
                                                     {QStringLiteral("programmed"), programmed_},
                                                     {QStringLiteral("verified"), verified_},
                                                     {QStringLiteral("failed"), failed},
                                                     {QStringLiteral("stopped"), stopped_}}}},
            outcome, summary);
    else
        report_.Out(options_.verify
                        ? CliText::tr("%n servo(s): %1 programmed, %2 verified, %3 failed\n",
                                      nullptr, servos_)
                              .arg(programmed_)
                              .arg(verified_)
                              .arg(failed)
                        : CliText::tr("%n servo(s): %1 programmed, %2 failed\n", nullptr, servos_)
                              .arg(programmed_)
                              .arg(failed));
    return outcome;
}

// Add must have counted the servo already. The default "not verified" stays when no check was
// asked for, and when the servo was not written or the run was stopped before a check succeeded.
QString TBatch::EachLine(const TResult& result) const {
    const bool written = result.written;
    const bool checked = result.verified.value_or(false);
    QString verifiedText = CliText::tr("not verified");
    if (options_.verify && checked)
        verifiedText = CliText::tr("verified");
    else if (options_.verify && result.outcome == TOutcome::WrittenNotVerified)
        verifiedText = CliText::tr("unconfirmed: the read-back failed");
    else if (options_.verify && written && result.outcome != TOutcome::Stopped)
        verifiedText = CliText::tr("verify failed");
    QString line = CliText::tr("servo %1: ").arg(servos_);
    const int code = ExitCodeOf(result.outcome);
    const TLinkOutcome programmed{TLinkCommand::Program,
                                  options_.adapter ? TLinkPeer::Adapter : TLinkPeer::Servo};
    // Must come before the next branch, which accepts any written result and would hide the stop.
    // A servo written but failing its check does take that branch, so its line carries the
    // verification text and no exit code.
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
