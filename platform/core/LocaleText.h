#pragma once
#include <QByteArray>
#include <QString>

// Text in the character set of the user's locale (LC_CTYPE) for a program whose
// own texts are UTF-8: a terminal set to EUC-JP, or to plain ASCII, shows only
// what its set has.

// Whether the locale's set is UTF-8, so that text goes out as it is: also in
// the C and POSIX locales, which a system falls back to when the locale named
// is missing (on Windows always: files and pipes get UTF-8, the console its
// characters).
bool LocaleIsUtf8();

// UTF-8 text in the locale's set: every character the set has, and for one it
// has not a plain stand-in (a look-alike such as "->" where the system knows
// one, else "?"). Unchanged where the set is UTF-8 or unknown to the system.
QByteArray ToLocaleText(const QByteArray& utf8);

// Text the system wrote in the locale's set (its error texts), as characters.
QString FromLocaleText(const char* text);
