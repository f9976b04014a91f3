#pragma once
#include <string>

// What differs between the systems the game runs on. Nothing outside engine/platform names a system
// path or asks which system it is on; it asks here.
namespace eng::platform {
// The folder of the running program, or "." when the system cannot tell.
std::string ExecutableDir();
// The system's own bold sans font, used when the packaged font is missing. May not exist.
std::string SystemFontPath();
// Phones (Android, iOS) cap the frame rate lower than the desktop.
bool IsPhone();
}  // namespace eng::platform
