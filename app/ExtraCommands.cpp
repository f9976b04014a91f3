#include <CLI/CLI.hpp>

#include "app/AppModes.h"

void AddExtraCommands(CLI::App&) {}
int RunExtraCommands(CLI::App&) { return -1; }
