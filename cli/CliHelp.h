#pragma once
#include <QString>

#include "cli/CliOptions.h"

// The texts of --help in the run's language, wrapped to lines of at most
// `width` columns: the whole program, and one command.
QString MainHelp(int width);
QString CommandHelp(TCliCommand command, int width);
// The table of the seven settings: meaning, range, factory value, which end is which.
QString SettingsHelp(int width);
