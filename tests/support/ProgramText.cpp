/*
 * Decodes captured output. On Windows, bytes that are valid UTF-8 are taken as such and only
 * others go through the code page; if that fails too, and on Linux from the start, malformed bytes
 * become replacement characters.
 */
#include "support/ProgramText.h"

#include <QStringDecoder>

#ifdef _WIN32
#include <windows.h>

#include <string>
#endif

QString ProgramText(const QByteArray& bytes) {
#ifdef _WIN32
    UINT codePage = GetConsoleOutputCP();
    // LOCALE_RETURN_NUMBER writes a DWORD into the buffer, whose size is still given in wide
    // characters: 4 / 2 = 2.
    DWORD system = 0;
    if (codePage == 0 &&
        GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTCODEPAGE | LOCALE_RETURN_NUMBER,
                       reinterpret_cast<LPWSTR>(&system), sizeof system / sizeof(wchar_t)) > 0)
        codePage = system;
    // UTF-8 where the code page could not carry the text.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString asUtf8 = utf8(bytes);
    if (!utf8.hasError())
        return asUtf8;
    if (codePage != 0 && codePage != CP_UTF8 && !bytes.isEmpty()) {
        const int size =
            MultiByteToWideChar(codePage, 0, bytes.constData(), int(bytes.size()), nullptr, 0);
        std::wstring wide(std::size_t(size > 0 ? size : 0), L'\0');
        if (size > 0 && MultiByteToWideChar(codePage, 0, bytes.constData(), int(bytes.size()),
                                            wide.data(), size) == size)
            return QString::fromStdWString(wide);
    }
#endif
    return QString::fromUtf8(bytes);
}
