#include "platform/core/ConsoleText.h"

#include <QString>

#include "platform/core/LocaleText.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <utility>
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

// The code page of what goes to a file or a pipe: the console's, which cmd's
// type and more and PowerShell decode it with, else the system's OEM code page.
// The process's own code pages are UTF-8 (its manifest): the system's is asked
// of its locale. UTF-8 where the console uses it (chcp 65001).
UINT RedirectedCodePage() {
    if (const UINT console = GetConsoleOutputCP(); console != 0)
        return console;
    DWORD system = 0;
    if (GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTCODEPAGE | LOCALE_RETURN_NUMBER,
                       reinterpret_cast<LPWSTR>(&system), sizeof system / sizeof(wchar_t)) > 0 &&
        system != 0)
        return system;
    return CP_UTF8;
}

// Code page 932 holds these as Windows' own forms of them (the dash as ―),
// which not every system's conversion finds by itself.
constexpr UINT kJapaneseCodePage = 932;
const std::pair<QChar, QChar> kJapaneseForms[] = {
    {QChar(0x2014), QChar(0x2015)}, {QChar(0x2212), QChar(0xFF0D)}, {QChar(0x301C), QChar(0xFF5E)},
    {QChar(0x2016), QChar(0x2225)}, {QChar(0x00A2), QChar(0xFFE0)}, {QChar(0x00A3), QChar(0xFFE1)},
    {QChar(0x00AC), QChar(0xFFE2)}};

// The text in that code page, with the system's nearest characters where it
// has them (the dash — as ―). ASCII is the same in every one; bytes that are
// no UTF-8 (a file's own content) go out as they are, and so does a text the
// code page cannot carry (→ in code page 437, whose nearest is a control
// character): as UTF-8, as before.
QByteArray ForRedirection(const QByteArray& utf8) {
    const auto isControl = [](auto c) { return c >= 0 && c < 0x20; };
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; }))
        return utf8;
    QString text = QString::fromUtf8(utf8);
    const UINT codePage = RedirectedCodePage();
    if (codePage == CP_UTF8 || text.toUtf8() != utf8)
        return utf8;
    if (codePage == kJapaneseCodePage)
        for (const auto& [unicode, windows] : kJapaneseForms) text.replace(unicode, windows);
    const auto wide = reinterpret_cast<const wchar_t*>(text.utf16());
    BOOL lost = FALSE;
    const int size =
        WideCharToMultiByte(codePage, 0, wide, int(text.size()), nullptr, 0, nullptr, &lost);
    if (size <= 0 || lost)
        return utf8;
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(codePage, 0, wide, int(text.size()), bytes.data(), size, nullptr, nullptr);
    const auto controls = [&](const auto& range) {
        return std::count_if(range.begin(), range.end(), [&](auto c) { return isControl(int(c)); });
    };
    if (controls(bytes) != controls(QByteArray(utf8)))
        return utf8;
    return bytes;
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
        return WriteBytes(stream, ForRedirection(utf8));
    return done == text.size() || WriteBytes(stream, text.mid(done).toUtf8());
#else
    return WriteBytes(stream, ToLocaleText(utf8));
#endif
}
