#pragma once
#include "cli/CliOptions.h"
#include "cli/CliReport.h"
#include "cli/CliResult.h"

// program --each: servo after servo, each one's result as it comes, and the
// tally at the end.
class TBatch {
  public:
    TBatch(const TCliOptions& options, const TCliReport& report)
        : options_(options), report_(report) {}

    // Counts and reports the next servo's result; false when a termination
    // request stopped it.
    bool Add(TResult result);
    // Asks for the next servo; false when the batch ends there (the end of
    // input, or a termination request).
    bool Next();
    // Reports the tally; what the batch came to.
    TOutcome Finish() const;

  private:
    // "servo 2: written, verified", for the text output.
    QString EachLine(const TResult& result) const;

    const TCliOptions& options_;
    const TCliReport& report_;
    int servos_ = 0;
    int programmed_ = 0;
    int verified_ = 0;
    TOutcome firstFailure_ = TOutcome::Done;
    bool stopped_ = false;
    bool atPrompt_ = false;  // stopped at "connect the next servo", not during one
};
