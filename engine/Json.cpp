#include "engine/Json.h"

#include <algorithm>
#include <cstdint>

namespace eng {
namespace {
// The depth of the deepest thing in a JSON text, counted as the parser's callbacks count it: a container's
// start by the containers around it, a key or a plain value by the containers it sits in. Exact for valid
// JSON (anything else the parser refuses anyway). One quick pass, instead of a callback for every part.
int DeepestPart(std::string_view text) {
    int open = 0, deepest = 0;
    for (std::size_t i = 0, n = text.size(); i < n; ++i) {
        switch (text[i]) {
            case ' ': case '\t': case '\n': case '\r': case ',': case ':': break;
            case '{': case '[':
                deepest = std::max(deepest, open);
                ++open;
                break;
            case '}': case ']': --open; break;
            case '"':
                deepest = std::max(deepest, open);
                for (++i; i < n && text[i] != '"'; ++i)
                    if (text[i] == '\\') ++i;
                break;
            default: deepest = std::max(deepest, open); break;
        }
    }
    return deepest;
}
}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::size_t maxBytes, int maxDepth) {
    if (text.size() > maxBytes || DeepestPart(text) > maxDepth) return std::nullopt;
    Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

std::optional<std::int64_t> JsonToInt64(const Json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // -2^63 <= d < 2^63, and NaN fails both.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

std::optional<int> NarrowToInt(std::int64_t v) {
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<int> JsonToInt(const Json& v) {
    const auto wide = JsonToInt64(v);
    return wide ? NarrowToInt(*wide) : std::nullopt;
}

int JsonInt(const Json& j, const char* key, int def) {
    if (!j.is_object()) return def;
    auto it = j.find(key);
    if (it == j.end()) return def;
    return JsonToInt(*it).value_or(def);
}
double JsonNumber(const Json& j, const char* key, double def) {
    if (!j.is_object()) return def;
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : def;
}
std::string JsonString(const Json& j, const char* key, const std::string& def) {
    if (!j.is_object()) return def;
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}
bool JsonBool(const Json& j, const char* key, bool def) {
    if (!j.is_object()) return def;
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : def;
}
}  // namespace eng
