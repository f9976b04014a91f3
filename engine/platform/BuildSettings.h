#pragma once
#include <string>
#include <string_view>

// Settings fixed per build (store addresses, service hosts, flags), read once from the flat JSON object
// "assets/BuildSettings.json". A missing or broken file logs one line and every read gives its fallback.
namespace eng::platform {
// A text value; numbers and true/false read as their JSON text. The fallback when the key is missing.
std::string BuildSetting(std::string_view key, std::string_view fallback = {});
// A number value (a JSON number, or a text that is wholly a finite number); otherwise the fallback.
double BuildSettingNumber(std::string_view key, double fallback);
}  // namespace eng::platform
