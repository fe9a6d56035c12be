// The Windows form: the programs write UTF-8 to files and pipes and characters
// to the console, whatever the code page; the system's texts come as wide
// characters and never pass through here but for the C library's own.
#include "platform/core/LocaleText.h"

bool LocaleIsUtf8() {
    return true;
}

QByteArray ToLocaleText(const QByteArray& utf8) {
    return utf8;
}

QString FromLocaleText(const char* text) {
    return QString::fromLocal8Bit(text);
}
