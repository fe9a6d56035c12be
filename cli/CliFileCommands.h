#pragma once
#include <optional>
#include <string>

#include "cli/CliOptions.h"
#include "cli/CliReport.h"
#include "cli/CliResult.h"
#include "cli/SettingsCheck.h"

// The commands over settings files alone, which open no port.

// Reads a settings file for the command; nothing when it cannot be read, the
// error reported and the command's result in `failure`.
std::optional<TLoadedFile> LoadForCommand(const TCliOptions& options, const TCliReport& report,
                                          const std::string& path, TResult& failure);

// show FILE: the settings as Load would take them, and the lines it would replace.
TResult ShowCommand(const TCliOptions& options, const TCliReport& report);
// diff A B: the settings in which two files differ.
TResult DiffCommand(const TCliOptions& options, const TCliReport& report);
