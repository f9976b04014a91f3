#pragma once
#include <string>
#include <vector>

// Handing an address to the system (a mailto: link, a web page) and naming this process.
namespace eng::platform {
// The argument vector that opens uri with the system's opener ({"xdg-open", uri} on Linux desktops).
std::vector<std::string> OpenerCommand(const std::string& uri);
// Starts argv[0] with its arguments as they stand; no shell ever sees them. True when it started.
// Where programs cannot be started (phones), the last argument is handed to SDL's URL opener instead.
bool RunProgram(const std::vector<std::string>& argv);
// A number that tells this process from others running at the same time.
unsigned long ProcessId();
}  // namespace eng::platform
