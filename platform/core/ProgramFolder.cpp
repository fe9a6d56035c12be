#include "platform/core/ProgramFolder.h"

#include <QCoreApplication>

namespace {

QString& ProgramFolderOverride() {
    static QString folder;
    return folder;
}

}  // namespace

#ifndef _WIN32
QString ExecutableFolder() {
    return QCoreApplication::applicationDirPath();
}
#endif

void SetProgramFolder(const QString& folder) {
    ProgramFolderOverride() = folder;
}

QString ProgramFolder() {
    QString folder =
        ProgramFolderOverride().isEmpty() ? ExecutableFolder() : ProgramFolderOverride();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
