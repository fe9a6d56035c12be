/*
 * Passes Send and Receive on to TCommX and reports each call as a hex line through trace_ and in
 * words through steps_, either one skipped when unset. Copies of the bytes stay in lastSent_ and
 * lastReceived_ until the next call or ForgetLast. OpenAndStartClock sets the zero of the time
 * stamps, which otherwise count from construction.
 */
#include "cli/TracingCommX.h"

#include <QByteArray>
#include <algorithm>

#include "cli/CliText.h"

void TTracingCommX::OpenAndStartClock() {
    Open();
    opened_ = std::chrono::steady_clock::now();
}

bool TTracingCommX::Send(const void* data, int count) {
    // Kept and traced before the write, so a Send that fails still shows what it was given.
    lastSent_ = count > 0 ? QByteArray(static_cast<const char*>(data), count) : QByteArray();
    Line('>', data, count, count);
    if (steps_)
        steps_(CliText::tr("sending %n byte(s)", nullptr, count));
    return TCommX::Send(data, count);
}

int TTracingCommX::Receive(void* buffer, int count) {
    if (steps_)
        steps_(CliText::tr("waiting up to %1 ms for %n byte(s)", nullptr, count)
                   .arg(TimeOutReceive()));
    const auto started = std::chrono::steady_clock::now();
    // A read that ends early (a termination request aborts it) returns -1; what
    // had come by then is in the buffer, counted by the read's record.
    ReadOverlapped.done = 0;
    const int n = TCommX::Receive(buffer, count);
    // After a failed read the record's count is capped at the requested one, so the copy stays
    // inside the buffer.
    const int got = n >= 0 ? n : std::min(count, static_cast<int>(ReadOverlapped.done));
    lastReceived_ = got > 0 ? QByteArray(static_cast<const char*>(buffer), got) : QByteArray();
    Line('<', buffer, n, count);
    if (steps_) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count();
        steps_(
            n < 0
                ? CliText::tr("the read failed after %1 ms").arg(ms)
                : CliText::tr("received %1 of %n byte(s) in %2 ms", nullptr, count).arg(n).arg(ms));
    }
    return n;
}

void TTracingCommX::Line(char direction, const void* data, int count, int asked) {
    if (!trace_)
        return;
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const long long ms =
        duration_cast<milliseconds>(std::chrono::steady_clock::now() - opened_).count();
    QByteArray line = QByteArray::number(ms).rightJustified(6) + " ms " + direction;
    if (count > 0)
        line += ' ' + QByteArray(static_cast<const char*>(data), count).toHex(' ').toUpper();
    // A read that got 3 of 8 bytes ends in "(3 of 8 bytes)". A failed read arrives with a negative
    // count, so its line shows no bytes even when lastReceived_ holds some.
    if (direction == '<') {
        if (count < 0)
            line += " (read failed)";
        else if (count < asked)
            line += QStringLiteral(" (%1 of %2 bytes)").arg(count).arg(asked).toLatin1();
    }
    line += '\n';
    trace_(line);
}
