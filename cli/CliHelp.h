#pragma once
#include <QString>

#include "cli/CliOptions.h"

// The texts of --help in the run's language, wrapped to lines of at most
// `width` columns: the whole program, and one command.
QString MainHelp(int width);
QString CommandHelp(TCliCommand command, int width);
// The table of the seven settings: meaning, range, factory value, which end is which.
QString SettingsHelp(int width);

// A message's text with this system's own words put in for {device}, {folder},
// {eof} and {stop}, as the help has them.
QString WithSystemWords(const QString& text);
// What to do when the port (COMn) names no serial device, in this system's terms.
QString NotSerialPortHint(const QString& port);
