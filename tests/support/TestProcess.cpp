#include "support/TestProcess.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef _WIN32
#include "platform/comm/PortResolver.h"

const TDeviceTree kNoDeviceTree{"/nonexistent/kestrune-test/sys", "/nonexistent/kestrune-test/dev"};
#endif

void PrepareTestProcess() {
    // The tests see the program as these machines run it (C.UTF-8: Japanese),
    // whatever language the developer's own shell has; the language tests name
    // the language they expect and keep the environment they were given.
    if (!qEnvironmentVariableIsSet("KESTRUNE_TEST_LANGUAGE")) {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) qunsetenv(name);
        qputenv("LANG", "C.UTF-8");
    }
#ifndef _WIN32
    // No test finds the machine's own serial devices: a port is what a test links.
    SetMachineDeviceTree(kNoDeviceTree);
#endif
}

bool CopyProgram(const QString& from, const QString& to) {
#ifdef KESTRUNE_TEST_EMULATOR
    const QFileInfo at(to);
    if (!QFile::copy(from, at.dir().filePath(QLatin1Char('.') + at.fileName())))
        return false;
    QFile script(to);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text =
        "#!/bin/sh\nexec " KESTRUNE_TEST_EMULATOR " -0 \"$0\" \"${0%/*}/.${0##*/}\" \"$@\"\n";
    return script.write(text) == text.size() && script.flush() &&
           // As the program it stands for: others may run it too (a test may run it as nobody).
           script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                 QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                 QFile::ExeOther);
#else
    return QFile::copy(from, to);
#endif
}
