#pragma once
#include <gtest/gtest.h>

#include "tools/servo-sim/ServoSim.h"

// A simulated device linked as ports/COM<port> in a program folder.
inline servosim::SimOptions SimOn(const QString& folder, servosim::SimOptions::Role role,
                                  servosim::SimOptions::Fault fault, int port = 1) {
    servosim::SimOptions o;
    o.role = role;
    o.fault = fault;
    o.folder = folder;
    o.port = port;
    return o;
}

// Starts it; when it cannot start, the failure carries the simulator's reason.
inline ::testing::AssertionResult Started(servosim::ServoSim& sim,
                                          const servosim::SimOptions& options) {
    QString error;
    if (sim.Start(options, &error))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << error.toStdString();
}
