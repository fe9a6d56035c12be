#pragma once
#include <QString>

#include "cli/CliOptions.h"

// The texts of --help: the whole program, and one command.
QString MainHelp();
QString CommandHelp(TCliCommand command);
