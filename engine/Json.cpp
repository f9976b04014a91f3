#include "engine/Json.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace eng {
namespace {
// The depth of the deepest thing in a JSON text, counted as the parser's callbacks count it: a container's
// start by the containers around it, a key or a plain value by the containers it sits in (so a container
// with anything in it reaches one deeper than its start). Exact for valid JSON (anything else the parser
// refuses anyway). One quick pass that looks only at brackets and quotes, instead of a callback for every
// part.
int DeepestPart(std::string_view text) {
    static constexpr auto kMarks = [] {
        std::array<bool, 256> m{};
        for (unsigned char c : {'{', '[', '}', ']', '"'}) m[c] = true;
        return m;
    }();
    const char* p = text.data();
    const char* const end = p + text.size();
    int open = 0, deepest = 0;
    while (p < end) {
        const char c = *p++;
        if (!kMarks[static_cast<unsigned char>(c)]) continue;
        if (c == '"') {
            for (; p < end && *p != '"'; ++p)
                if (*p == '\\') ++p;
            ++p;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, open++);
            const char* q = p;
            while (q < end && (*q == ' ' || *q == '\n' || *q == '\r' || *q == '\t')) ++q;
            if (q < end && *q != '}' && *q != ']') deepest = std::max(deepest, open);
        } else {
            --open;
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
