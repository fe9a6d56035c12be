/*
 * Reports serial traffic as it passes, leaving the bytes and results of TCommX unchanged. Send and
 * Receive hand their bytes to Line for the hex trace and, when a callback is set, describe the
 * step in words. Trace times count from opened_, which OpenAndStartClock resets.
 */
#include "cli/TracingCommX.h"

#include <QByteArray>

void TTracingCommX::OpenAndStartClock() {
    Open();
    // Read after Open returns, so opening time is not counted.
    opened_ = std::chrono::steady_clock::now();
}

bool TTracingCommX::Send(const void* data, int count) {
    // Traced before sending, so a failed send still leaves its line.
    Line('>', data, count, count);
    if (steps_)
        steps_(QStringLiteral("sending %1 byte(s)").arg(count));
    return TCommX::Send(data, count);
}

int TTracingCommX::Receive(void* buffer, int count) {
    if (steps_)
        steps_(
            QStringLiteral("waiting up to %1 ms for %2 byte(s)").arg(TimeOutReceive()).arg(count));
    const auto started = std::chrono::steady_clock::now();
    const int n = TCommX::Receive(buffer, count);
    Line('<', buffer, n, count);
    if (steps_) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count();
        steps_(
            n < 0 ? QStringLiteral("the read failed after %1 ms").arg(ms)
                  : QStringLiteral("received %1 of %2 byte(s) in %3 ms").arg(n).arg(count).arg(ms));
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
    // A failed read has a negative count, which QByteArray would take as a request to measure the
    // data up to a zero byte.
    if (count > 0)
        line += ' ' + QByteArray(static_cast<const char*>(data), count).toHex(' ').toUpper();
    if (direction == '<') {
        if (count < 0)
            line += " (read failed)";
        else if (count < asked)
            line += QStringLiteral(" (%1 of %2 bytes)").arg(count).arg(asked).toLatin1();
    }
    line += '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), trace_);
    // Flushed per line, so the trace is current even if the run ends abruptly.
    std::fflush(trace_);
}
