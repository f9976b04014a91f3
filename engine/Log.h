#pragma once
#include <string>
#include <string_view>

namespace eng {
// Free-text log: stderr plus the current runtime's capture (tests read it back).
void Log(std::string_view line);
}  // namespace eng
