#pragma once
#include <nlohmann/json_fwd.hpp>

// The JSON type by name only, for headers that pass it by reference; sources that read or build JSON
// include engine/Json.h.
namespace eng {
using Json = nlohmann::json;
}  // namespace eng
