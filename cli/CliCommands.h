#pragma once
#include <QStringList>

#include "cli/CliReport.h"

// Runs kestrune-cli with the arguments after the program's name and returns its
// exit code (cli/ExitCodes.h). Needs a QCoreApplication.
int RunCli(const QStringList& args, const TCliStreams& streams);
