#pragma once
#include <QStringList>
#include <string>
#include <vector>

#include "cli/CliReport.h"

// Runs kestrune-cli with the arguments after the program's name, as the bytes
// the system gave, and returns its exit code (cli/ExitCodes.h). Needs a
// QCoreApplication.
int RunCli(const std::vector<std::string>& args, const TCliStreams& streams);
// The same with the arguments as text (file names encoded as the file layer takes them).
int RunCli(const QStringList& args, const TCliStreams& streams);
