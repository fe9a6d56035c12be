// The Windows form of the executable's folder.
#include <windows.h>

#include <QCoreApplication>
#include <QDir>
#include <vector>

#include "platform/core/ProgramFolder.h"

QString ExecutableFolder() {
    // Wide characters, so that any folder name survives; the buffer grows until
    // the whole path fits.
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0)
            return QCoreApplication::applicationDirPath();
        if (n < path.size()) {
            const QString file =
                QDir::fromNativeSeparators(QString::fromWCharArray(path.data(), int(n)));
            return file.left(file.lastIndexOf(QLatin1Char('/')));
        }
        path.resize(path.size() * 2);
    }
}
