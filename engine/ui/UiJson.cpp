/*
 * Turns loosely written JSON values into colours, vectors and bounded numbers, and offers small
 * colour helpers. The Json readers return the caller's default when a key is missing or its value
 * has the wrong form, so a bad entry does not stop loading. The variants ending in In also pass
 * the result through HoldTo, which logs and corrects values outside the range.
 */
#include "engine/ui/UiJson.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/Json.h"
#include "engine/Log.h"

namespace eng {
namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool ParseHex(std::string_view s, Color& out) {
    if (s.empty() || s[0] != '#') return false;
    s.remove_prefix(1);
    int v[8];
    // Reads at most eight digits to stay inside v; longer strings are refused by the size check
    // below. The output is written only on success.
    for (std::size_t i = 0; i < s.size() && i < 8; ++i)
        if ((v[i] = Hex(s[i])) < 0) return false;
    if (s.size() == 3) {
        // Multiplying by 17 doubles the digit, as in the short web form: f is 15 * 17 = 255, and 8
        // is 136, the same as 88.
        out = {v[0] * 17 / 255.f, v[1] * 17 / 255.f, v[2] * 17 / 255.f, 1};
        return true;
    }
    if (s.size() != 6 && s.size() != 8) return false;
    // Joins two digits into one channel: "80" is 8 * 16 + 0 = 128, about 0.502.
    auto byte = [&](int i) { return (v[2 * i] * 16 + v[2 * i + 1]) / 255.f; };
    out = {byte(0), byte(1), byte(2), s.size() == 8 ? byte(3) : 1.f};
    return true;
}

bool ParseName(const std::string& n, Color& out) {
    struct Named {
        const char* name;
        Color c;
    };
    static constexpr Named kNames[] = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},       {"clear", {1, 1, 1, 0}},
        {"transparent", {1, 1, 1, 0}},   {"red", {1, 0, 0, 1}},         {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}}, {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},       {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"gold", {1, 0.84f, 0, 1}},
    };
    for (auto& k : kNames)
        if (n == k.name) {
            out = k.c;
            return true;
        }
    return false;
}
}  // namespace

std::string LowerAscii(std::string_view s) {
    std::string r(s);
    // The unsigned char parameter matters because std::tolower is undefined for negative values,
    // which a plain char can hold.
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::tolower(c); });
    return r;
}

bool ParseColor(const Json& value, Color& out) {
    if (value.is_string()) {
        auto s = value.get<std::string>();
        // Only the name needs lowering; the hex parser accepts both cases itself.
        return ParseHex(s, out) || ParseName(LowerAscii(s), out);
    }
    if (!value.is_array() || value.size() < 3 || value.size() > 4) return false;
    float c[4] = {1, 1, 1, 1};
    bool bytes = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return false;
        c[i] = value[i].get<float>();
        // One number above 1 makes the whole array count as 0..255, alpha included: [255, 128, 0]
        // becomes 1, 0.502, 0, while [1, 1, 1] is plain white. A missing alpha stays 1.
        if (c[i] > 1) bytes = true;
    }
    if (bytes) {
        for (std::size_t i = 0; i < value.size(); ++i) c[i] /= 255.f;
    }
    for (float& f : c) f = std::clamp(f, 0.f, 1.f);
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

Color JsonColor(const Json& obj, const char* key, Color def) {
    if (!obj.is_object()) return def;
    auto it = obj.find(key);
    Color c;
    return it != obj.end() && ParseColor(*it, c) ? c : def;
}

Vec2 JsonVec2(const Json& obj, const char* key, Vec2 def) {
    if (!obj.is_object()) return def;
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    // A single number fills both axes, so 4 means 4, 4.
    if (it->is_number()) return {it->get<float>(), it->get<float>()};
    if (!it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return def;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

float JsonFloat(const Json& obj, const char* key, float def) {
    return static_cast<float>(JsonNumber(obj, key, def));
}

float HoldTo(float v, float lo, float hi, const char* what) {
    // NaN fails both comparisons and therefore goes on to the correction below.
    if (v >= lo && v <= hi) return v;
    float held = v < lo ? lo : v > hi ? hi : lo;  // NaN takes the low end
    Log(std::string("template: ") + what + " " + std::to_string(v) + " is out of range; held to " +
        std::to_string(held));
    return held;
}

float JsonFloatIn(const Json& obj, const char* key, float def, float lo, float hi) {
    // The default is held to the range too, so the result lies within lo..hi even when the key is
    // missing.
    return HoldTo(JsonFloat(obj, key, def), lo, hi, key);
}

Vec2 JsonVec2In(const Json& obj, const char* key, Vec2 def, float lo, float hi) {
    Vec2 v = JsonVec2(obj, key, def);
    return {HoldTo(v.x, lo, hi, key), HoldTo(v.y, lo, hi, key)};
}

std::uint32_t PackRgba(Color c) {
    // Clamped first so that no channel spills into its neighbour, then rounded: 0.5 becomes 128.
    auto b = [](float f) { return static_cast<std::uint32_t>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); };
    // Red is in the highest byte and alpha in the lowest, so opaque red is 0xFF0000FF.
    return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color Lerp(Color a, Color b, float t) {
    // t is not limited, so values outside 0..1 continue past a or b.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace eng
