#include "platform/core/ConsoleText.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <algorithm>
#endif

namespace {

void WriteBytes(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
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
        if (!WriteConsoleW(handle, reinterpret_cast<const wchar_t*>(text.utf16()) + done,
                           DWORD(n), &written, nullptr) ||
            written == 0)
            break;
        done += qsizetype(written);
    }
    return done;
}
#endif

}  // namespace

void WriteText(std::FILE* stream, const QString& text) {
#ifdef _WIN32
    std::fflush(stream);
    // What the console did not take still goes out, as bytes.
    const qsizetype done = WriteToConsole(stream, text);
    if (done == text.size())
        return;
    WriteBytes(stream, text.mid(done));
#else
    WriteBytes(stream, text);
#endif
}
