/*
 * Loads the texts a run needs: English through InstallProgramTranslation with its own file,
 * otherwise the Japanese file directly through InstallTranslationFile.
 */
#include "cli/CliText.h"

const char kCliJapaneseTranslation[] = ":/translations/kestrune-cli_ja.qm";

bool InstallCliTranslation(QCoreApplication& app, TLanguage language, const QString& englishFile,
                           const QString& japaneseFile) {
    return language == TLanguage::English ? InstallProgramTranslation(app, language, englishFile)
                                          : InstallTranslationFile(app, japaneseFile);
}
