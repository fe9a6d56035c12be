/*
 * Looks up the C library's text for an errno value, converts it from the locale's character set,
 * and falls back to a text holding the number when none is found.
 */
#include "platform/core/SystemError.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

#include "platform/core/LocaleText.h"

namespace {

// strerror_r comes in two forms; both end up as the text.
[[maybe_unused]] const char* TextOf(int result, const char* buffer) {
    // This form returns a status and writes the text into the buffer.
    return result == 0 ? buffer : nullptr;
}
// This form returns the text itself, which need not lie in the buffer; overload resolution picks
// the match at compile time.
[[maybe_unused]] const char* TextOf(const char* result, const char*) {
    return result;
}

}  // namespace

TSystemError SystemErrorOf(std::int64_t code) {
    if (code == 0)
        return {};
    char buffer[256] = {};
    const char* text = TextOf(::strerror_r(static_cast<int>(code), buffer, sizeof buffer), buffer);
    TSystemError error{code, text && *text ? FromLocaleText(text).trimmed() : QString()};
    if (error.text.isEmpty())
        error.text = QCoreApplication::translate("SystemError", "エラー %1").arg(code);
    return error;
}

bool IsNotFound(const TSystemError& error) {
    return error.code == ENOENT || error.code == ENODEV || error.code == ENXIO;
}
