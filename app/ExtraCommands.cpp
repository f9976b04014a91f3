/*
 * Adds the simulator and bot subcommands to the command line and runs whichever was chosen, asking
 * for the simulator's options first.
 */
#include <CLI/CLI.hpp>

#include "app/AppModes.h"
#include "app/LoopBot.h"
#include "app/Simulator.h"

void AddExtraCommands(CLI::App& app) {
    AddSimulateCommand(app);
    AddBotCommand(app);
}

int RunExtraCommands(CLI::App& app) {
    if (auto options = SimulateOptionsFrom(app)) return RunSimulateCommand(*options);
    if (auto options = BotOptionsFrom(app)) return RunBotCommand(*options);
    return -1;
}
