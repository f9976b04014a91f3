#pragma once
#include <nlohmann/json.hpp>
#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {
using Json = nlohmann::json;

// Parses outside text (stored values, templates, messages) with a size cap and a nesting limit.
// Returns nothing for malformed, oversized or too deeply nested input; never throws.
std::optional<Json> ParseJson(std::string_view text, std::size_t maxBytes = 4u << 20, int maxDepth = 64);

// The one rule for a stored whole number: an integer within the target's range, or a float whose value lies
// within it (the fraction dropped), is that number. Anything else (out of range, not a number) is bad input:
// nothing, and the caller logs it and uses its default. Never wrapped, never clamped.
std::optional<std::int64_t> JsonToInt64(const Json& v);
std::optional<int> JsonToInt(const Json& v);
std::optional<int> NarrowToInt(std::int64_t v);

// Typed member reads that fall back to the default on a missing member or a wrong kind.
int JsonInt(const Json& j, const char* key, int def = 0);
double JsonNumber(const Json& j, const char* key, double def = 0);
std::string JsonString(const Json& j, const char* key, const std::string& def = "");
bool JsonBool(const Json& j, const char* key, bool def = false);
}  // namespace eng
