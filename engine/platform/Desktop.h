#pragma once
#include <string>

// Details of the desktop systems that the program's modes need.
namespace eng::platform {
// Stops the system's sound library from printing complaints of its own (on Linux, ALSA writes a screenful
// when there is no sound card); the game reports a missing sound device itself. Call before audio opens.
void QuietSystemSoundLog();
// Where the saved game lives when no folder is named, in words for the help text.
std::string DefaultSaveFolderText();
}  // namespace eng::platform
