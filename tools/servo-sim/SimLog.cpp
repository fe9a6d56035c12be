/*
 * Writes optional time-stamped lines through one pointer, out_, which is null while logging is
 * off. Open picks the target and restarts the clock; WriteBytes turns bytes into a hex line and
 * hands it to Write. file_ is filled only for a named file, so closing the log leaves stderr open.
 */
#include "tools/servo-sim/SimLog.h"

#include <cerrno>
#include <cstring>

namespace servosim {

void SimLog::FileCloser::operator()(std::FILE* file) const {
    std::fclose(file);
}

bool SimLog::Open(const QString& path, QString* error) {
    Close();
    start_ = std::chrono::steady_clock::now();
    if (path.isEmpty())
        return true;
    if (path == QLatin1String("-")) {
        out_ = stderr;
        return true;
    }
    file_.reset(std::fopen(path.toLocal8Bit().constData(), "a"));
    if (!file_) {
        if (error)
            *error = QStringLiteral("cannot open log file %1: %2")
                         .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Line-buffered, so that a log being followed shows each line as it comes.
    std::setvbuf(file_.get(), nullptr, _IOLBF, BUFSIZ);
    out_ = file_.get();
    return true;
}

void SimLog::Close() {
    out_ = nullptr;
    file_.reset();
}

void SimLog::Write(const QString& line) {
    if (!out_)
        return;
    // Seconds count from the last Open, so 12.3456 s prints as 12.346, padded to ten columns to
    // keep the lines aligned.
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_);
    std::fprintf(out_, "[%10.3f] %s\n", elapsed.count(), line.toLocal8Bit().constData());
}

void SimLog::WriteBytes(const char* direction, const std::uint8_t* bytes, std::size_t count) {
    if (!out_)
        return;
    QString line = QString::fromLatin1(direction);
    for (std::size_t i = 0; i < count; ++i)
        line += QStringLiteral(" %1").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper();
    Write(line);
}

}  // namespace servosim
