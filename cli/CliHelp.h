#pragma once
#include <QString>

#include "cli/CliOptions.h"

// The texts of --help: the whole program, and one command.
QString MainHelp();
QString CommandHelp(TCliCommand command);
// The table of the seven settings: meaning, range, factory value, which end is which.
QString SettingsHelp();
