#pragma once
#include <QCoreApplication>
#include <QString>

#include "platform/core/Language.h"

// The command line's own texts: written in English, with their Japanese in
// translations/kestrune-cli_ja.ts (context "CliText").
struct CliText {
    Q_DECLARE_TR_FUNCTIONS(CliText)
};

// A text of the commands (Japanese source, context "CommandTexts") in the run's
// language, on one line for a terminal: its lines joined by `joint`.
inline QString CommandText(const char* text, const QString& joint = QStringLiteral(" ")) {
    return QCoreApplication::translate("CommandTexts", text).replace(QLatin1String("\r\n"), joint);
}

// The command line's Japanese, built into kestrune-cli.
extern const char kCliJapaneseTranslation[];

// Installs what the run's language needs: for English the program's English
// texts, for Japanese the command line's Japanese. False when that file cannot
// be loaded; every text then stays as written (English for the command line's,
// Japanese for the system's), never empty.
bool InstallCliTranslation(
    QCoreApplication& app, TLanguage language,
    const QString& englishFile = QString::fromLatin1(kEnglishTranslation),
    const QString& japaneseFile = QString::fromLatin1(kCliJapaneseTranslation));
