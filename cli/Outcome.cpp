/*
 * Classifies how a command ended as one TOutcome and looks up that outcome's process exit code and
 * JSON error code. The OutcomeOf overloads translate link results and port-opening failures;
 * ExitCodeOf and ErrorCodeOf then read the same table row through Info. Outcomes may share an exit
 * code and differ in the error code: a missing and a busy port both exit with 3.
 */
#include "cli/Outcome.h"

#include <array>

#include "cli/ExitCodes.h"

namespace {

struct TOutcomeInfo {
    TOutcome outcome;
    int exitCode;
    const char* errorCode;
};

// In the order of TOutcome.
constexpr std::array<TOutcomeInfo, 16> kOutcomes = {{
    {TOutcome::Done, kExitDone, ""},
    {TOutcome::Different, kExitDifferent, ""},
    {TOutcome::Usage, kExitUsage, "usage"},
    {TOutcome::PortMissing, kExitPort, "port-missing"},
    {TOutcome::PortBusy, kExitPort, "port-busy"},
    {TOutcome::PortDenied, kExitPort, "port-denied"},
    {TOutcome::PortFailed, kExitPort, "port-failed"},
    {TOutcome::PortRemoved, kExitPort, "port-removed"},
    {TOutcome::NoAnswer, kExitNoAnswer, "no-answer"},
    {TOutcome::BadReply, kExitExchange, "bad-reply"},
    {TOutcome::VerifyMismatch, kExitVerify, "verify-mismatch"},
    {TOutcome::WrittenNotVerified, kExitNotVerified, "written-not-verified"},
    {TOutcome::OutOfRange, kExitOutOfRange, "out-of-range"},
    {TOutcome::File, kExitFile, "file"},
    {TOutcome::OutputFailed, kExitFile, "output-failed"},
    {TOutcome::Stopped, kExitStopped, "stopped"},
}};

// The outcome's number is the row's index, so a new TOutcome needs its row at the same position
// and a larger array size. The assertion catches a misplaced row in debug builds.
const TOutcomeInfo& Info(TOutcome outcome) {
    const TOutcomeInfo& info = kOutcomes[static_cast<std::size_t>(outcome)];
    Q_ASSERT(info.outcome == outcome);
    return info;
}

}  // namespace

int ExitCodeOf(TOutcome outcome) {
    return Info(outcome).exitCode;
}

QString ErrorCodeOf(TOutcome outcome) {
    return QLatin1String(Info(outcome).errorCode);
}

bool IsSuccess(TOutcome outcome) {
    return outcome == TOutcome::Done || outcome == TOutcome::Different;
}

TOutcome OutcomeOf(const TLinkOutcome& outcome) {
    // Removal outranks the result: NoAnswer with removed set gives PortRemoved, exit code 3
    // instead of 4.
    if (outcome.removed)
        return TOutcome::PortRemoved;
    switch (outcome.result) {
        case TLinkResult::Done:
            return TOutcome::Done;
        case TLinkResult::NoAnswer:
            return TOutcome::NoAnswer;
        case TLinkResult::BadReply:
            break;
    }
    return TOutcome::BadReply;
}

TOutcome OutcomeOf(TOpenFailure cause) {
    switch (cause) {
        case ofMissing:
            return TOutcome::PortMissing;
        case ofInUse:
            return TOutcome::PortBusy;
        case ofNoPermission:
            return TOutcome::PortDenied;
        case ofOther:
            break;
    }
    return TOutcome::PortFailed;
}
