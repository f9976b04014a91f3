#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The parsing behind BuildSettings.h, apart from the file it reads, so that it can be tried on any text.
namespace eng::platform {
struct BuildSettingsFile {
    // Text of each scalar member (strings as they stand, numbers and booleans as their JSON text).
    std::map<std::string, std::string, std::less<>> values;
    // Members that were numbers in the file.
    std::map<std::string, double, std::less<>> numbers;

    // Nothing when the text is not a JSON object (or is over the size cap); members that are not
    // scalars are left out with a log line naming them. `source` names the file in log lines.
    static std::optional<BuildSettingsFile> Parse(std::string_view text, std::string_view source);
    static constexpr std::size_t kMaxBytes = 64 * 1024;
};
}  // namespace eng::platform
