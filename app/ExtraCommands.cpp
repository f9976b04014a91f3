#include <CLI/CLI.hpp>

#include "app/AppModes.h"
#include "app/Simulator.h"

void AddExtraCommands(CLI::App& app) { AddSimulateCommand(app); }

int RunExtraCommands(CLI::App& app) {
    if (auto options = SimulateOptionsFrom(app)) return RunSimulateCommand(*options);
    return -1;
}
