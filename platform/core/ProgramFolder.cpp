#include "platform/core/ProgramFolder.h"

#include <QCoreApplication>

namespace {

QString& ProgramFolderOverride() {
    static QString folder;
    return folder;
}

}  // namespace

void SetProgramFolder(const QString& folder) {
    ProgramFolderOverride() = folder;
}

QString ProgramFolder() {
    QString folder = ProgramFolderOverride().isEmpty() ? QCoreApplication::applicationDirPath()
                                                       : ProgramFolderOverride();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
