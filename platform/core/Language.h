#pragma once
#include <QString>
#include <QStringList>

class QCoreApplication;

// The language a program speaks: Japanese, as the program was designed, or
// English. Chosen from the user's interface languages in the order
// QLocale::system().uiLanguages() gives them (on Linux from LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG; on Windows the display language); the first decides.
enum class TLanguage { Japanese, English };

// The window: Japanese when Japanese comes first, and also with no language at
// all or the C or POSIX locale (the program unchanged); English otherwise, an
// unknown or malformed language included.
TLanguage WindowLanguage(const QStringList& uiLanguages);

// The command line: Japanese only when Japanese comes first; English otherwise,
// C and POSIX included, as shell tools do.
TLanguage CommandLineLanguage(const QStringList& uiLanguages);

// The program's English texts, built into both programs.
extern const char kEnglishTranslation[];

// Installs the program's own translation of its Japanese texts for the
// language: none for Japanese, `file` for English. False when that file cannot
// be loaded (missing or damaged); the texts then stay Japanese, never empty.
bool InstallProgramTranslation(QCoreApplication& app, TLanguage language,
                               const QString& file = QString::fromLatin1(kEnglishTranslation));
