#include "platform/core/ConsoleText.h"

#include <QString>

#include "platform/core/LocaleText.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <algorithm>
#endif

namespace {

bool WriteBytes(std::FILE* stream, const QByteArray& bytes) {
    const std::size_t n = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    return std::fflush(stream) == 0 && n == std::size_t(bytes.size());
}

#ifdef _WIN32
// Writes to the console the stream writes to, if it is one; returns how much
// of the text went there (none for a file or a pipe).
qsizetype WriteToConsole(std::FILE* stream, const QString& text) {
    const int fd = _fileno(stream);
    if (fd < 0)
        return 0;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return 0;
    // Older consoles refuse very long writes: a few thousand characters a call.
    constexpr qsizetype kChunk = 8192;
    qsizetype done = 0;
    while (done < text.size()) {
        DWORD written = 0;
        qsizetype n = std::min(kChunk, text.size() - done);
        // A character outside the basic plane stays in one piece.
        if (n < text.size() - done && text.at(done + n - 1).isHighSurrogate())
            --n;
        if (!WriteConsoleW(handle, reinterpret_cast<const wchar_t*>(text.utf16()) + done, DWORD(n),
                           &written, nullptr) ||
            written == 0)
            break;
        done += qsizetype(written);
    }
    return done;
}
#endif

}  // namespace

bool WriteText(std::FILE* stream, const QByteArray& utf8) {
#ifdef _WIN32
    if (std::fflush(stream) != 0)
        return false;
    // What the console did not take still goes out, as bytes.
    const QString text = QString::fromUtf8(utf8);
    const qsizetype done = WriteToConsole(stream, text);
    if (done == 0)
        return WriteBytes(stream, utf8);
    return done == text.size() || WriteBytes(stream, text.mid(done).toUtf8());
#else
    return WriteBytes(stream, ToLocaleText(utf8));
#endif
}
