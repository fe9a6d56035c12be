#pragma once
#include "cli/CliReport.h"

// kestrune-cli ports: COM1 to COM8, the device each stands for and its state,
// then the machine's serial devices.
TOutcome ListPorts(const TCliReport& report);
