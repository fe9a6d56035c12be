#include <windows.h>

#include <QCoreApplication>

#include "platform/core/SystemError.h"

TSystemError SystemErrorOf(std::int64_t code) {
    if (code == 0)
        return {};
    wchar_t* text = nullptr;
    // The system's own table, in the user's language, without inserts: a text
    // that expects arguments is shown with its placeholders rather than garbage.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    TSystemError error{code, {}};
    if (length > 0 && text)
        error.text = QString::fromWCharArray(text, static_cast<qsizetype>(length)).trimmed();
    if (text)
        LocalFree(text);
    if (error.text.isEmpty())
        error.text = QCoreApplication::translate("SystemError", "エラー %1").arg(code);
    return error;
}

bool IsNotFound(const TSystemError& error) {
    return error.code == ERROR_FILE_NOT_FOUND || error.code == ERROR_PATH_NOT_FOUND ||
           error.code == ERROR_INVALID_NAME;
}
