#pragma once
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "platform/core/ProgramFolder.h"
#include "tools/servo-sim/ServoSim.h"

// Starts a simulated servo on COM1 of folder and makes folder the program's; a
// benchmark that cannot have one says why and ends.
inline void StartServoOnCom1(servosim::ServoSim& sim, const QString& folder, const char* bench) {
    servosim::SimOptions options;
    options.folder = folder;
    options.port = 1;
    QString error;
    if (!sim.Start(options, &error)) {
        std::fprintf(stderr, "%s: %s\n", bench, qPrintable(error));
        std::exit(1);
    }
    SetProgramFolder(folder + QLatin1Char('/'));
}
