#include "engine/Json.h"

namespace eng {
std::optional<Json> ParseJson(std::string_view text, std::size_t maxBytes, int maxDepth) {
    if (text.size() > maxBytes) return std::nullopt;
    bool tooDeep = false;
    auto cb = [&](int depth, Json::parse_event_t, Json&) {
        if (depth > maxDepth) tooDeep = true;
        return !tooDeep;
    };
    Json j = Json::parse(text.begin(), text.end(), cb, /*allow_exceptions=*/false);
    if (tooDeep || j.is_discarded()) return std::nullopt;
    return j;
}

int JsonInt(const Json& j, const char* key, int def) {
    if (!j.is_object()) return def;
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return def;
    // Out-of-range numbers (1e300, 2^40) are bad input, not something to wrap or truncate.
    if (it->is_number_float()) {
        double d = it->get<double>();
        if (!(d >= -2147483648.0 && d < 2147483648.0)) return def;
        return static_cast<int>(d);
    }
    if (it->is_number_unsigned()) {
        auto u = it->get<unsigned long long>();
        return u <= 2147483647ULL ? static_cast<int>(u) : def;
    }
    long long v = it->get<long long>();
    return v >= -2147483648LL && v <= 2147483647LL ? static_cast<int>(v) : def;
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
