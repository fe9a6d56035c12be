#pragma once
#include <gtest/gtest.h>

#include "tools/servo-sim/ServoSim.h"

using servosim::ServoSim;
using servosim::SimOptions;
using servosim::SimSettings;
using Role = SimOptions::Role;
using Fault = SimOptions::Fault;

// A simulated device linked as ports/COM<port> in a program folder.
inline SimOptions SimOn(const QString& folder, Role role, Fault fault, int port = 1) {
    SimOptions o;
    o.role = role;
    o.fault = fault;
    o.folder = folder;
    o.port = port;
    return o;
}

// Starts it; when it cannot start, the failure carries the simulator's reason.
inline ::testing::AssertionResult Started(ServoSim& sim, const SimOptions& options) {
    QString error;
    if (sim.Start(options, &error))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << error.toStdString();
}
