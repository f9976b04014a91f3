#pragma once
#include <iosfwd>
#include <string>

#include "app/AppModes.h"

class GameDriver;

// A script drives the game one command a line:
//   wait SECONDS | tap PATH | back | expect PATH [TEXT] | shot FILE.png
// Blank lines and lines starting with '#' are skipped; a PATH or TEXT with spaces goes in double quotes.
// Runs every command in order; the first failure is reported as "FILE:LINE: ..." and stops the run.
// Returns 0 when every command passed.
int RunScriptText(GameDriver& driver, const std::string& text, const std::string& name, std::ostream& err);
// The game headless, driven by the script file opt.script.
int RunScript(const AppOptions& opt);
